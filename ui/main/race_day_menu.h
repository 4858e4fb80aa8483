// The "Race day" menu: the organiser's tools for a running race (heat
// corrections, the roster, the audience displays, results and checks). It
// sits beside the race's own controls and never replaces one of them.
#pragma once

#include <QKeySequence>
#include <QMenu>

#include <array>

namespace velmora {

class TRaceDayMenu : public QMenu {
  Q_OBJECT

 public:
  // Related tools stay together, in this order, whichever adds its actions
  // first; the menu separates the groups.
  enum class Section { Heat, Roster, Displays, Results, Settings };

  explicit TRaceDayMenu(QWidget* parent);

  // A new action of `section`, after the ones already there. Its shortcut
  // works while the menu is closed too: the action is also added to the
  // menu's window.
  QAction* AddAction(Section section, const char* objectName, const QString& text,
                     const QKeySequence& shortcut = {});

 signals:
  // Before the menu shows: the tools set their actions' enabled state.
  void Refreshing();

 private:
  static constexpr int kSections = 5;
  // The separator that ends each section; a section's actions go before it.
  std::array<QAction*, kSections> ends_{};
};

}  // namespace velmora
