// What the six pages of the setup wizard share: their size, the page title,
// the Next (or Back) and Finish buttons at the bottom right, small helpers
// that place a control at its pixel position, and the guard every handler
// runs in.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "prompter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora {

class TWizardPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 403;
  static constexpr int kHeight = 360;

  TWizardPage(Prompter& prompter, QWidget* parent);

  // Gives the keyboard focus to the page's first control that Tab reaches.
  void FocusFirstControl();

 signals:
  // The page's Next (or Back) button: the wizard shows the target page.
  void StepClicked();
  void FinishClicked();

 protected:
  // The title at the top left, large and bold.
  QLabel* AddTitle(const char* name, const QString& caption);
  // Next (or Back) and Finish at the bottom right; create them last so that
  // they come last in the tab order.
  void AddStepAndFinish(const char* stepName, const QString& stepCaption);

  static QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption, int x, int y);
  static QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                                const QRect& place);
  static QLineEdit* AddEdit(QWidget* parent, const char* name, const QRect& place);
  // A fixed list: the user picks one of `items`, nothing is typed.
  static QComboBox* AddList(QWidget* parent, const char* name, const QStringList& items,
                            int selected, const QRect& place);
  // Check boxes and radio buttons are as wide as their caption (at most as
  // wide as `place`): a click on them anywhere toggles them.
  static void FitToCaption(QWidget* button, const QRect& place);
  static QCheckBox* AddCheckBox(QWidget* parent, const char* name, const QString& caption,
                                const QRect& place);
  static QRadioButton* AddRadio(QWidget* parent, const char* name, const QString& caption,
                                const QRect& place);

  template <typename Handler>
  void Guarded(Handler&& handler) {
    RunGuarded(prompter_, std::forward<Handler>(handler));
  }

  Prompter& prompter_;
};

// Texts between the race records (8-bit text in the system's code page) and
// the controls.
QString FromRaceText(const std::string& text);
std::string ToRaceText(const QString& text);
// The items of a list from one of the program's tables (plain ASCII names).
QStringList ListItems(const std::vector<std::string>& names);
// File names as the operating system takes them.
std::string ToFileName(const QString& path);
QString FromFileName(const std::string& path);

}  // namespace velmora
