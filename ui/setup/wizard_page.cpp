/*
 * Builds the frame every setup wizard page shares, plus small factories that pages use to place
 * controls. The constructor fixes each page at kWidth by kHeight pixels. Each Add helper creates a
 * control as a child of the given parent, gives it its object name and pixel place, and returns it
 * so the page can keep the pointer. Qt's default tab order follows creation order, which is why
 * AddStepAndFinish must run after the page's other controls. The free functions at the end convert
 * texts between QString and the race records' 8-bit text, the program's table names, and the
 * operating system's file names.
 */
#include "wizard_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace velmora {

TWizardPage::TWizardPage(Prompter& prompter, QWidget* parent)
    : QWidget(parent), prompter_(prompter) {
  setFixedSize(kWidth, kHeight);
}

void TWizardPage::FocusFirstControl() {
  // Walks the focus chain from the page until it wraps back to the page. The first widget inside
  // the page that is visible relative to it, enabled and reachable by Tab gets the focus. If no
  // widget qualifies, the focus stays where it was.
  for (QWidget* next = nextInFocusChain(); next && next != this; next = next->nextInFocusChain()) {
    if (isAncestorOf(next) && next->isVisibleTo(this) && next->isEnabled() &&
        (next->focusPolicy() & Qt::TabFocus)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

QLabel* TWizardPage::AddTitle(const char* name, const QString& caption) {
  // The title goes at 8,6. The font is enlarged after AddLabel has already sized the label, so
  // adjustSize runs again to fit the larger bold text.
  QLabel* title = AddLabel(this, name, caption, 8, 6);
  QFont large = title->font();
  large.setPixelSize(20);
  large.setBold(true);
  title->setFont(large);
  title->adjustSize();
  return title;
}

void TWizardPage::AddStepAndFinish(const char* stepName, const QString& stepCaption) {
  // Step is at x 240 and Finish at x 320, each 75 wide, so there are 5 pixels between them. Both
  // sit at y 328 and are 25 high, so they end at 353, inside the 360-pixel page.
  QPushButton* step = AddButton(this, stepName, stepCaption, {240, 328, 75, 25});
  QPushButton* finish =
      AddButton(this, "Finish_Button", QStringLiteral("Finish"), {320, 328, 75, 25});
  connect(step, &QPushButton::clicked, this, &TWizardPage::StepClicked);
  connect(finish, &QPushButton::clicked, this, &TWizardPage::FinishClicked);
}

QLabel* TWizardPage::AddLabel(QWidget* parent, const char* name, const QString& caption, int x,
                              int y) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QLatin1String(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

QPushButton* TWizardPage::AddButton(QWidget* parent, const char* name, const QString& caption,
                                    const QRect& place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  // The button does not turn into the default button when it takes the focus.
  button->setAutoDefault(false);
  return button;
}

QLineEdit* TWizardPage::AddEdit(QWidget* parent, const char* name, const QRect& place) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(place);
  return edit;
}

QComboBox* TWizardPage::AddList(QWidget* parent, const char* name, const QStringList& items,
                                int selected, const QRect& place) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  list->addItems(items);
  list->setCurrentIndex(selected);
  list->setGeometry(place);
  // The popup shows up to ten items before it scrolls.
  list->setMaxVisibleItems(10);
  return list;
}

void TWizardPage::FitToCaption(QWidget* button, const QRect& place) {
  // The width is the smaller of the place's width and the caption's size hint. For example, a
  // place 200 wide with a hint of 90 gives 90, so a click to the right of the caption does not
  // toggle the control.
  button->setGeometry(place.x(), place.y(), std::min(place.width(), button->sizeHint().width()),
                      place.height());
}

QCheckBox* TWizardPage::AddCheckBox(QWidget* parent, const char* name, const QString& caption,
                                    const QRect& place) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  FitToCaption(box, place);
  return box;
}

QRadioButton* TWizardPage::AddRadio(QWidget* parent, const char* name, const QString& caption,
                                    const QRect& place) {
  auto* radio = new QRadioButton(caption, parent);
  // Here the name is optional, unlike in the other helpers; a null name leaves the object name
  // unset.
  if (name)
    radio->setObjectName(QLatin1String(name));
  FitToCaption(radio, place);
  return radio;
}

QString FromRaceText(const std::string& text) {
  // The byte count is passed explicitly, so the whole string is decoded, even past a zero byte,
  // with the same local 8-bit encoding that ToRaceText writes.
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToRaceText(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

QStringList ListItems(const std::vector<std::string>& names) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(names.size()));
  for (const std::string& name : names)
    items << QString::fromStdString(name);
  return items;
}

std::string ToFileName(const QString& path) {
  // encodeName uses the operating system's file-name encoding, and FromFileName's decodeName
  // reverses it.
  return QFile::encodeName(path).toStdString();
}

QString FromFileName(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace velmora
