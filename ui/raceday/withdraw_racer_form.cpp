/*
 * Lists the race's racers, filters them by the search text and withdraws the selected one after a
 * question. Fill rebuilds racers_ and the table from the race, with row i being car i, so row + 1
 * is the 1-based position that WithdrawRacer takes. SelectedPosition turns the selection into that
 * position, checked against the live race; it enables the button and is asked again before acting.
 * User actions run under RunGuarded with the main window's prompter. A success tells the main
 * window and closes the form; a failure refills the list.
 */
#include "withdraw_racer_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "main_unit.h"
#include "prompter_notifier.h"
#include "race_types.h"
#include "roster_changes.h"
#include "roster_widgets.h"
#include "wizard_page.h"

namespace velmora {

TWithdrawRacer_Form::TWithdrawRacer_Form(TMainForm& main, RaceRandom& random, QWidget* parent)
    : ChildWindow(parent), main_(main), random_(random) {
  setObjectName(QStringLiteral("Withdraw_Racer_Form"));
  setWindowTitle(tr("Withdraw a racer"));
  resize(520, 440);

  auto* layout = new QVBoxLayout(this);
  Search_Label = PlainLabel("Search_Label", this);
  Search_Label->setText(tr("Find the racer who leaves the race by name or car number:"));
  Search_Edit = new QLineEdit(this);
  Search_Edit->setObjectName(QStringLiteral("Search_Edit"));
  Search_Edit->setPlaceholderText(tr("Name or car number"));
  Search_Edit->setClearButtonEnabled(true);
  Search_Label->setBuddy(Search_Edit);
  Racers_Table =
      RosterTable("Racers_Table", {tr("#"), tr("Car Name"), tr("Racer Name"), tr("Group")}, this);
  Withdraw_Button = new QPushButton(tr("Withdraw"), this);
  Withdraw_Button->setObjectName(QStringLiteral("Withdraw_Button"));
  Withdraw_Button->setAutoDefault(false);
  Close_Button = new QPushButton(tr("Close"), this);
  Close_Button->setObjectName(QStringLiteral("Close_Button"));
  Close_Button->setAutoDefault(false);

  layout->addWidget(Search_Label);
  layout->addWidget(Search_Edit);
  layout->addWidget(Racers_Table, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Withdraw_Button);
  buttons->addWidget(Close_Button);
  layout->addLayout(buttons);

  Prompter& prompter = main_.Prompts();
  connect(Search_Edit, &QLineEdit::textChanged, this,
          [this, &prompter] { RunGuarded(prompter, [this] { Search_EditChange(); }); });
  connect(Search_Edit, &QLineEdit::returnPressed, this,
          [this, &prompter] { RunGuarded(prompter, [this] { Search_EditReturn(); }); });
  connect(Racers_Table, &QTableWidget::itemSelectionChanged, this,
          &TWithdrawRacer_Form::ShowButtons);
  // A double-click withdraws only if the clicked row is the valid selection; a withdrawn or hidden
  // row gives 0 from SelectedPosition, so nothing happens.
  connect(Racers_Table, &QTableWidget::cellDoubleClicked, this, [this, &prompter](int row) {
    if (SelectedPosition() == row + 1)
      RunGuarded(prompter, [this] { Withdraw_ButtonClick(); });
  });
  connect(Withdraw_Button, &QPushButton::clicked, this,
          [this, &prompter] { RunGuarded(prompter, [this] { Withdraw_ButtonClick(); }); });
  connect(Close_Button, &QPushButton::clicked, this, &QWidget::close);
}

void TWithdrawRacer_Form::Open() {
  {
    // Blocking signals stops the clear from running Search_EditChange against a racers_ that may
    // be stale from an earlier opening; Fill rebuilds it next.
    const QSignalBlocker quiet(Search_Edit);
    Search_Edit->clear();
  }
  Fill();
  // The first opening ties the window to the main window; opening again while visible only
  // refreshes it and brings it forward.
  if (!isVisible()) {
    SetMainWindow(&main_);
    OpenFromMainWindow();
  } else {
    raise();
    activateWindow();
  }
  Search_Edit->setFocus();
}

void TWithdrawRacer_Form::Fill() {
  const RaceState& race = main_.Race();
  // The row count stays within the car list, e.g. a RacerCount of 12 with 10 cars gives 10 rows,
  // and a negative count gives none.
  const int count = std::clamp<int>(race.RacerCount, 0, static_cast<int>(race.Cars.Items.size()));
  racers_.clear();
  Racers_Table->clearSelection();
  Racers_Table->setRowCount(count);
  for (int row = 0; row < count; ++row) {
    const TCar& car = race.Cars.Items[static_cast<size_t>(row)];
    QString group;
    // A group index outside GroupNames leaves the Group cell empty.
    if (car.Group >= 0 && static_cast<size_t>(car.Group) < race.GroupNames.size())
      group = FromRaceText(race.GroupNames[static_cast<size_t>(car.Group)]);
    racers_.push_back({FromRaceText(car.CarName), FromRaceText(car.RacerName),
                       FromRaceText(car.CarNumber), group});
    const CheckInList::Racer& racer = racers_.back();
    // racers_ keeps the plain car name, so search matches it; only the table cell gets the
    // "(withdrawn)" mark.
    QString carName = racer.CarName;
    if (car.Withdrawn)
      carName += tr(" (withdrawn)");
    const QStringList cells{racer.CarNumber, carName, racer.RacerName, racer.Group};
    for (int column = 0; column < cells.size(); ++column) {
      QTableWidgetItem* item = TextItem(cells[column]);
      // A racer already withdrawn is shown but cannot be chosen again.
      if (car.Withdrawn)
        item->setFlags(Qt::NoItemFlags);
      Racers_Table->setItem(row, column, item);
    }
    // Fill shows every row; hiding rows is left to Search_EditChange.
    Racers_Table->setRowHidden(row, false);
  }
  ShowButtons();
}

void TWithdrawRacer_Form::Search_EditChange() {
  // Shown holds indexes into racers_, which share the table's row order. Only, when present, is a
  // single match; it is selected so that Return can withdraw it at once.
  const CheckInList::Found found = FindRacers(racers_, Search_Edit->text());
  std::vector<bool> shown(racers_.size(), false);
  for (size_t index : found.Shown)
    shown[index] = true;
  for (size_t i = 0; i < shown.size(); ++i)
    Racers_Table->setRowHidden(static_cast<int>(i), !shown[i]);
  Racers_Table->clearSelection();
  if (found.Only)
    Racers_Table->selectRow(static_cast<int>(*found.Only));
  ShowButtons();
}

void TWithdrawRacer_Form::Search_EditReturn() {
  // Return withdraws only when a valid racer is selected, as after a search narrows the list to
  // one.
  if (SelectedPosition() > 0)
    Withdraw_ButtonClick();
}

int TWithdrawRacer_Form::SelectedPosition() const {
  const QList<QTableWidgetItem*> selected = Racers_Table->selectedItems();
  if (selected.isEmpty())
    return 0;
  const int row = selected.front()->row();
  const RaceState& race = main_.Race();
  // The check uses the live race rather than racers_, so a racer withdrawn since Fill is refused.
  // A hidden row is refused as well, even if it is still selected.
  if (row < 0 || row >= race.RacerCount || static_cast<size_t>(row) >= race.Cars.Items.size() ||
      race.Cars.Items[static_cast<size_t>(row)].Withdrawn || Racers_Table->isRowHidden(row))
    return 0;
  return row + 1;
}

void TWithdrawRacer_Form::ShowButtons() {
  Withdraw_Button->setEnabled(SelectedPosition() > 0);
}

void TWithdrawRacer_Form::Withdraw_ButtonClick() {
  // Recomputed because the double-click and Return paths reach this method as well as the button.
  const int position = SelectedPosition();
  if (position <= 0)
    return;
  Prompter& prompter = main_.Prompts();
  // Nothing changes while a heat is being timed.
  if (main_.TimerRunning()) {
    prompter.Information(QLatin1String(kHeatRunningMessage));
    return;
  }
  const QString who = RacerText(racers_[static_cast<size_t>(position - 1)]);
  if (!prompter.WarningQuestion(tr("Withdraw %1 from the race?\n\nThe racer's lanes in the heats "
                                   "not yet raced become empty; the results already raced stay.")
                                    .arg(who)))
    return;
  RosterChange change;
  {
    // The completion check may show messages; timer lines wait meanwhile.
    const RaceChangeScope scope(&main_);
    PrompterNotifier notifier(prompter);
    // WithdrawRacer takes the 1-based position; its messages go to the prompter through the
    // notifier.
    change = WithdrawRacer(main_.Race(), position, random_, notifier);
  }
  if (!change.Done) {
    prompter.Error(FromRaceText(change.Message));
    // After a failure the list is rebuilt to show the race as it now stands.
    Fill();
    return;
  }
  // The main window learns of the change before this form closes, and the summary appears only
  // after the form has closed.
  main_.NoteRaceChanged();
  close();
  prompter.Information(FromRaceText(change.Message));
}

}  // namespace velmora
