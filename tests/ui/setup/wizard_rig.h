// The setup wizard on its own, as the wizard tests drive it: the real window
// with a scripted prompter, a stand-in main window, the recording parallel
// port and the fake clock of the test support (one millisecond a reading);
// and the user's actions on its widgets (clicks, typing, list choices by
// keyboard).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "additional_hardware_frm.h"
#include "child_setup_form.h"
#include "color_picture_button.h"
#include "customize_frm.h"
#include "fake_hardware.h"
#include "race_random.h"
#include "race_setup_frm.h"
#include "race_types.h"
#include "racers_frm.h"
#include "schedule_setup_frm.h"
#include "scripted_prompter.h"
#include "string_grid.h"
#include "track_setup_frm.h"
#include "window_links.h"

namespace velmora::testing {

// The main window as the wizard reaches it: a plain widget to disable, and a
// record of the display calls.
class StandInMain : public MainWindowLink {
 public:
  QWidget* MainWidget() override { return &widget; }
  void SetScoreCaption(const std::string& caption) override { captions.push_back(caption); }
  void InitRaceDisplays() override { ++inits; }
  void RefreshRaceDisplays() override { ++refreshes; }

  QWidget widget;
  std::vector<std::string> captions;
  int inits = 0;
  int refreshes = 0;
};

struct WizardRig {
  explicit WizardRig(std::vector<std::string> ports = {}) {
    form = std::make_unique<TSetup_Form>(race, random, prompter, port, clock);
    form->SetMainWindowLink(&main);
    form->Track_Setup_Frm1->SetPortSource([ports] { return ports; });
    main.widget.show();
  }
  // The main window's New Race.
  void OpenForNewRace() {
    main.widget.setEnabled(false);
    form->OpenForNewRace();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }

  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  FakeClock clock;  // one millisecond a reading
  RecordingPortOutput port{clock};
  StandInMain main;
  std::unique_ptr<TSetup_Form> form;
};

template <typename T>
T* Find(QWidget* within, const char* name) {
  T* found = within->findChild<T*>(QLatin1String(name));
  if (!found)
    qFatal("no control %s in %s", name, qPrintable(within->objectName()));
  return found;
}

inline void Click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton);
}

// Clicks into the edit, selects its text and types over it.
inline void TypeInto(QLineEdit* edit, const QString& text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, text);
  }
}

// Chooses an item of a drop-down list with the keyboard: Home, then Down.
inline void ChooseItem(QComboBox* list, int item) {
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < item; ++i)
    QTest::keyClick(list, Qt::Key_Down);
}

inline void ChooseItem(QComboBox* list, const QString& text) {
  const int item = list->findText(text);
  if (item < 0)
    qFatal("no item %s in %s", qPrintable(text), qPrintable(list->objectName()));
  ChooseItem(list, item);
}

// Clicks a grid row counted as the grid counts it (title row 0).
inline void ClickRow(TStringGrid* grid, int row) {
  const int tableRow = row - grid->FixedRows();
  const QRect cell = grid->visualRect(grid->model()->index(tableRow, 1 % grid->columnCount()));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The texts of one grid row.
inline QStringList RowTexts(const TStringGrid* grid, int row) {
  QStringList texts;
  for (int c = 0; c < grid->columnCount(); ++c)
    texts << grid->Cell(c, row);
  return texts;
}

}  // namespace velmora::testing
