/*
 * A child window that adds a racer to a race already under way. Open refills its boxes from the
 * main window's race, with a suggested car number and the race's groups, and shows or raises the
 * window. Add_ButtonClick refuses while the timer runs, asks before reusing a car number, then
 * calls AddLateRacer inside a RaceChangeScope so timer lines wait while its messages are open. On
 * success the main window is told through NoteRaceChanged, the form closes and the change's
 * message is shown; on failure the typed text stays for correction.
 */
#include "add_late_racer_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "check_in_list.h"
#include "main_unit.h"
#include "prompter_notifier.h"
#include "race_types.h"
#include "roster_changes.h"
#include "roster_widgets.h"
#include "wizard_page.h"

namespace velmora {
namespace {

QLineEdit* Edit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  return edit;
}

QLabel* Label(const char* name, const QString& text, QWidget* buddy, QWidget* parent) {
  QLabel* label = PlainLabel(name, parent);
  label->setText(text);
  label->setWordWrap(false);
  label->setBuddy(buddy);
  return label;
}

// Positions (1-based) of the race's racers whose car number is `number`.
QStringList SameNumber(const RaceState& race, const QString& number) {
  QStringList racers;
  // Only the first RacerCount cars are racers; clamping to the list's size keeps a negative count
  // or one larger than the list from indexing outside it.
  const int count = std::clamp<int>(race.RacerCount, 0, static_cast<int>(race.Cars.Items.size()));
  for (int i = 0; i < count; ++i) {
    const TCar& car = race.Cars.Items[static_cast<size_t>(i)];
    // An empty typed number matches no racer; the stored number is trimmed here, and the caller
    // trims the typed one.
    if (!number.isEmpty() && FromRaceText(car.CarNumber).trimmed() == number)
      racers << RacerText({FromRaceText(car.CarName), FromRaceText(car.RacerName),
                           FromRaceText(car.CarNumber), QString()});
  }
  return racers;
}

}  // namespace

// The highest plain numeric car number among the racers, plus one: numbers "3", "12" and "A7" give
// "13".
QString NextCarNumber(const RaceState& race) {
  const int count = std::clamp<int>(race.RacerCount, 0, static_cast<int>(race.Cars.Items.size()));
  long long highest = 0;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    bool number = false;
    const long long value = FromRaceText(race.Cars.Items[static_cast<size_t>(i)].CarNumber)
                                .trimmed()
                                .toLongLong(&number);
    // Only whole numbers from 0 to 999999999 count, so highest + 1 cannot overflow; negative,
    // lettered or larger numbers are ignored.
    if (number && value >= 0 && value < 1000000000) {
      highest = std::max(highest, value);
      any = true;
    }
  }
  // With no numeric car number at all, the racer count plus one: four racers numbered only with
  // letters give "5", and no racers give "1".
  return QString::number(any ? highest + 1 : static_cast<long long>(count) + 1);
}

TAddLateRacer_Form::TAddLateRacer_Form(TMainForm& main, RaceRandom& random, QWidget* parent)
    : ChildWindow(parent), main_(main), random_(random) {
  setObjectName(QStringLiteral("Add_Late_Racer_Form"));
  setWindowTitle(tr("Add a late racer"));

  Car_Name_Edit = Edit("Car_Name_Edit", this);
  Racer_Name_Edit = Edit("Racer_Name_Edit", this);
  Car_Number_Edit = Edit("Car_Number_Edit", this);
  Group_ComboBox = new QComboBox(this);
  Group_ComboBox->setObjectName(QStringLiteral("Group_ComboBox"));
  Car_Name_Label = Label("Car_Name_Label", tr("Car name"), Car_Name_Edit, this);
  Racer_Name_Label = Label("Racer_Name_Label", tr("Racer name"), Racer_Name_Edit, this);
  Car_Number_Label = Label("Car_Number_Label", tr("Car number"), Car_Number_Edit, this);
  Group_Label = Label("Group_Label", tr("Group"), Group_ComboBox, this);
  Add_Button = new QPushButton(tr("Add"), this);
  Add_Button->setObjectName(QStringLiteral("Add_Button"));
  Add_Button->setDefault(true);
  Cancel_Button = new QPushButton(tr("Cancel"), this);
  Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
  Cancel_Button->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(Car_Name_Label, Car_Name_Edit);
  form->addRow(Racer_Name_Label, Racer_Name_Edit);
  form->addRow(Car_Number_Label, Car_Number_Edit);
  form->addRow(Group_Label, Group_ComboBox);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Add_Button);
  buttons->addWidget(Cancel_Button);
  layout->addLayout(buttons);
  resize(360, sizeHint().height());

  Prompter& prompter = main_.Prompts();
  connect(Add_Button, &QPushButton::clicked, this,
          [this, &prompter] { RunGuarded(prompter, [this] { Add_ButtonClick(); }); });
  // Enter in a box adds, as the default button would in a dialog.
  for (QLineEdit* edit : {Car_Name_Edit, Racer_Name_Edit, Car_Number_Edit})
    connect(edit, &QLineEdit::returnPressed, Add_Button, &QPushButton::click);
  connect(Cancel_Button, &QPushButton::clicked, this, &QWidget::close);
}

void TAddLateRacer_Form::Open() {
  const RaceState& race = main_.Race();
  Car_Name_Edit->clear();
  Racer_Name_Edit->clear();
  Car_Number_Edit->setText(NextCarNumber(race));
  Group_ComboBox->clear();
  // Where groups race apart the racer needs one; elsewhere it may have none.
  const bool apart = IsGroupRace(race);
  if (!apart)
    Group_ComboBox->addItem(QString());
  for (const std::string& name : race.GroupNames)
    Group_ComboBox->addItem(FromRaceText(name));
  // The first entry, or no selection when the race has no groups and the race is a group race.
  Group_ComboBox->setCurrentIndex(Group_ComboBox->count() > 0 ? 0 : -1);
  const bool groups = race.GroupsMethod != GroupsMethod::NoGroups && !race.GroupNames.empty();
  Group_Label->setVisible(groups);
  Group_ComboBox->setVisible(groups);
  // Opened for the first time or after closing, it is tied to the main window and opened from it;
  // already open, it only comes to the front with the boxes refilled.
  if (!isVisible()) {
    SetMainWindow(&main_);
    OpenFromMainWindow();
  } else {
    raise();
    activateWindow();
  }
  Car_Name_Edit->setFocus();
}

void TAddLateRacer_Form::Add_ButtonClick() {
  Prompter& prompter = main_.Prompts();
  // No racer is added while the timer runs.
  if (main_.TimerRunning()) {
    prompter.Information(QLatin1String(kHeatRunningMessage));
    return;
  }
  const QString number = Car_Number_Edit->text().trimmed();
  const QStringList same = SameNumber(main_.Race(), number);
  // A car number already in use is allowed, but only after the user answers Yes to the question
  // that names the racers using it.
  if (!same.isEmpty() &&
      !prompter.WarningQuestion(tr("Car number %1 already races: %2.\n\nAdd the late racer with "
                                   "the same number?")
                                    .arg(number, same.join(QStringLiteral(", ")))))
    return;
  const LateRacer racer{
      ToRaceText(Car_Name_Edit->text().trimmed()), ToRaceText(Racer_Name_Edit->text().trimmed()),
      ToRaceText(number),
      !Group_ComboBox->isHidden() ? ToRaceText(Group_ComboBox->currentText()) : std::string()};
  RosterChange change;
  {
    // The completion check may show messages; timer lines wait meanwhile.
    const RaceChangeScope scope(&main_);
    PrompterNotifier notifier(prompter);
    change = AddLateRacer(main_.Race(), racer, random_, notifier);
  }
  if (!change.Done) {
    // Nothing changed: the boxes keep what was typed, to be corrected.
    prompter.Error(FromRaceText(change.Message));
    return;
  }
  // Reached only when the change was done and after the scope has ended; the form closes before
  // the success message is shown.
  main_.NoteRaceChanged();
  close();
  prompter.Information(FromRaceText(change.Message));
}

}  // namespace velmora
