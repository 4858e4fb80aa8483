#include "race_day_menu.h"

namespace velmora {

TRaceDayMenu::TRaceDayMenu(QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("RaceDay_Menu"));
  setTitle(tr("Race day"));
  // Empty sections leave no double lines: the menu collapses separators
  // that follow one another or end it.
  setSeparatorsCollapsible(true);
  for (QAction*& end : ends_)
    end = addSeparator();
  connect(this, &QMenu::aboutToShow, this, &TRaceDayMenu::Refreshing);
}

QAction* TRaceDayMenu::AddAction(Section section, const char* objectName, const QString& text,
                                 const QKeySequence& shortcut) {
  auto* action = new QAction(text, this);
  action->setObjectName(QLatin1String(objectName));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    if (parentWidget() != nullptr)
      parentWidget()->addAction(action);
  }
  insertAction(ends_[static_cast<size_t>(section)], action);
  return action;
}

}  // namespace velmora
