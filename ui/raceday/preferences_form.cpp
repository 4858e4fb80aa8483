/*
 * Builds the Preferences window in code and moves RacePreferences between its controls and the
 * stored settings. Show fills the controls from a RacePreferences, and Shown reads them back with
 * the time texts trimmed. Open reloads the stored values each time, so edits left behind by Cancel
 * are dropped. OK asks PreferencesProblem about the shown values. Only when there is no problem
 * does it store them, emit Stored and close; otherwise the problem is told and the window stays
 * open with the values as typed.
 */
#include "preferences_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "prompter.h"

namespace velmora {

Preferences_Form::Preferences_Form(Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), prompter_(prompter) {
  // Each control gets an object name, so it can be found by name with QObject::findChild.
  setObjectName(QStringLiteral("Preferences_Form"));
  setWindowTitle(tr("Preferences"));

  auto* results = new QGroupBox(tr("Unusual results"), this);
  results->setObjectName(QStringLiteral("Results_GroupBox"));
  auto* grid = new QGridLayout(results);
  Min_Time_CheckBox = new QCheckBox(tr("Minimum car time"), results);
  Min_Time_CheckBox->setObjectName(QStringLiteral("Min_Time_CheckBox"));
  Min_Time_Edit = new QLineEdit(results);
  Min_Time_Edit->setObjectName(QStringLiteral("Min_Time_Edit"));
  Max_Time_CheckBox = new QCheckBox(tr("Maximum car time"), results);
  Max_Time_CheckBox->setObjectName(QStringLiteral("Max_Time_CheckBox"));
  Max_Time_Edit = new QLineEdit(results);
  Max_Time_Edit->setObjectName(QStringLiteral("Max_Time_Edit"));
  Same_Time_CheckBox = new QCheckBox(tr("All cars the same time"), results);
  Same_Time_CheckBox->setObjectName(QStringLiteral("Same_Time_CheckBox"));
  // Both time edits get a narrow width and a placeholder, which shows only while the edit is
  // empty.
  for (QLineEdit* edit : {Min_Time_Edit, Max_Time_Edit}) {
    edit->setMaximumWidth(80);
    edit->setPlaceholderText(tr("seconds"));
  }
  grid->addWidget(Min_Time_CheckBox, 0, 0);
  grid->addWidget(Min_Time_Edit, 0, 1);
  grid->addWidget(new QLabel(tr("seconds"), results), 0, 2);
  grid->addWidget(Max_Time_CheckBox, 1, 0);
  grid->addWidget(Max_Time_Edit, 1, 1);
  grid->addWidget(new QLabel(tr("seconds"), results), 1, 2);
  // The same-time check and the note below it span all three columns: row span 1, column span 3.
  grid->addWidget(Same_Time_CheckBox, 2, 0, 1, 3);
  auto* note = new QLabel(
      tr("A result outside these is shown before anything is recorded, and recorded only "
         "when you answer Yes."),
      results);
  note->setWordWrap(true);
  grid->addWidget(note, 3, 0, 1, 3);

  auto* timer = new QGroupBox(tr("Timer"), this);
  timer->setObjectName(QStringLiteral("Timer_GroupBox"));
  auto* timerGrid = new QGridLayout(timer);
  Timer_Control_CheckBox = new QCheckBox(tr("Control the timer from Velmora"), timer);
  Timer_Control_CheckBox->setObjectName(QStringLiteral("Timer_Control_CheckBox"));
  Timer_Overdue_SpinBox = new QSpinBox(timer);
  Timer_Overdue_SpinBox->setObjectName(QStringLiteral("Timer_Overdue_SpinBox"));
  // A stored value outside kMinOverdueSeconds..kMaxOverdueSeconds is clamped by QSpinBox when
  // shown, so Shown can only return a value in this range.
  Timer_Overdue_SpinBox->setRange(kMinOverdueSeconds, kMaxOverdueSeconds);
  Timer_Overdue_SpinBox->setSuffix(tr(" s"));
  timerGrid->addWidget(Timer_Control_CheckBox, 0, 0, 1, 2);
  timerGrid->addWidget(new QLabel(tr("A started heat is overdue after"), timer), 1, 0);
  timerGrid->addWidget(Timer_Overdue_SpinBox, 1, 1);

  auto* window = new QGroupBox(tr("Main window"), this);
  window->setObjectName(QStringLiteral("Window_GroupBox"));
  auto* windowLayout = new QVBoxLayout(window);
  Title_File_CheckBox =
      new QCheckBox(tr("Show the race's file and unsaved changes (*) in the title"), window);
  Title_File_CheckBox->setObjectName(QStringLiteral("Title_File_CheckBox"));
  windowLayout->addWidget(Title_File_CheckBox);

  OK_Button = new QPushButton(tr("OK"), this);
  OK_Button->setObjectName(QStringLiteral("Preferences_OK_Button"));
  OK_Button->setDefault(true);
  Cancel_Button = new QPushButton(tr("Cancel"), this);
  Cancel_Button->setObjectName(QStringLiteral("Preferences_Cancel_Button"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OK_Button);
  buttons->addWidget(Cancel_Button);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(results);
  layout->addWidget(timer);
  layout->addWidget(window);
  layout->addLayout(buttons);

  connect(OK_Button, &QPushButton::clicked, this, &Preferences_Form::OK_ButtonClick);
  // Cancel closes without storing anything; what was typed is replaced the next time Open loads
  // the stored preferences.
  connect(Cancel_Button, &QPushButton::clicked, this, &QWidget::close);
  // Each time edit is enabled only while its check is on.
  connect(Min_Time_CheckBox, &QCheckBox::toggled, this, &Preferences_Form::FollowChecks);
  connect(Max_Time_CheckBox, &QCheckBox::toggled, this, &Preferences_Form::FollowChecks);
  // A default RacePreferences gives the controls defined values before Open loads the stored ones.
  Show(RacePreferences());
}

void Preferences_Form::Open() {
  // Reloaded on every Open, so the window shows what is stored now and not what was left after a
  // Cancel.
  Show(LoadRacePreferences());
  show();
  raise();
  activateWindow();
}

void Preferences_Form::Show(const RacePreferences& p) {
  Min_Time_CheckBox->setChecked(p.CheckMinTime);
  Min_Time_Edit->setText(p.MinTime);
  Max_Time_CheckBox->setChecked(p.CheckMaxTime);
  Max_Time_Edit->setText(p.MaxTime);
  Same_Time_CheckBox->setChecked(p.CheckSameTime);
  Timer_Control_CheckBox->setChecked(p.TimerControl);
  Timer_Overdue_SpinBox->setValue(p.TimerOverdueSeconds);
  Title_File_CheckBox->setChecked(p.TitleShowsFile);
  // setChecked emits toggled only when the state changes, so FollowChecks is called directly to
  // set the edits' enabled state in every case.
  FollowChecks();
}

void Preferences_Form::FollowChecks() {
  Min_Time_Edit->setEnabled(Min_Time_CheckBox->isChecked());
  Max_Time_Edit->setEnabled(Max_Time_CheckBox->isChecked());
}

RacePreferences Preferences_Form::Shown() const {
  RacePreferences p;
  p.CheckMinTime = Min_Time_CheckBox->isChecked();
  // The times are kept as the trimmed text; whether that text is a time is left to
  // PreferencesProblem.
  p.MinTime = Min_Time_Edit->text().trimmed();
  p.CheckMaxTime = Max_Time_CheckBox->isChecked();
  p.MaxTime = Max_Time_Edit->text().trimmed();
  p.CheckSameTime = Same_Time_CheckBox->isChecked();
  p.TimerControl = Timer_Control_CheckBox->isChecked();
  p.TimerOverdueSeconds = Timer_Overdue_SpinBox->value();
  p.TitleShowsFile = Title_File_CheckBox->isChecked();
  return p;
}

void Preferences_Form::OK_ButtonClick() {
  // Runs under RunGuarded with prompter_; a problem is only told, and neither storing nor closing
  // happens.
  RunGuarded(prompter_, [this] {
    const RacePreferences p = Shown();
    const QString problem = PreferencesProblem(p);
    if (!problem.isEmpty()) {
      prompter_.Information(problem);
      return;
    }
    StoreRacePreferences(p);
    // Stored is emitted only after StoreRacePreferences returns, so its receivers get values that
    // are already stored.
    emit Stored(p);
    close();
  });
}

}  // namespace velmora
