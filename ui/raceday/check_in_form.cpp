/*
 * Shows the CheckInList's roster as a table with a checkbox per racer, hides rows that do not
 * match the search text as it changes, and toggles the one racer Enter picks. The marks live only
 * in the CheckInList: the table is rewritten from it after every change, while filling_ is true,
 * so itemChanged from those writes is not taken for a user's click. OpenFrom reloads the roster on
 * each opening, so the window shows what the racers page holds then.
 */
#include "check_in_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

#include "roster_widgets.h"

namespace velmora {

TCheckIn_Form::TCheckIn_Form(CheckInList& list, RosterSource roster, QWidget* parent)
    : ChildWindow(parent), list_(list), roster_(std::move(roster)) {
  setObjectName(QStringLiteral("Check_In_Form"));
  setWindowTitle(tr("Check-in"));
  resize(560, 520);

  auto* layout = new QVBoxLayout(this);
  Search_Label = PlainLabel("Search_Label", this);
  Search_Label->setText(
      tr("Find a racer by name or car number; Enter checks the racer found in "
         "or out (a barcode scanner does both):"));
  Search_Edit = new QLineEdit(this);
  Search_Edit->setObjectName(QStringLiteral("Search_Edit"));
  Search_Edit->setPlaceholderText(tr("Name or car number"));
  Search_Edit->setClearButtonEnabled(true);
  Search_Label->setBuddy(Search_Edit);

  CheckIn_Table = RosterTable(
      "CheckIn_Table", {tr("Here"), tr("#"), tr("Car Name"), tr("Racer Name"), tr("Group")}, this);

  Count_Label = PlainLabel("Count_Label", this);
  Status_Label = PlainLabel("Status_Label", this);
  Close_Button = new QPushButton(tr("Close"), this);
  Close_Button->setObjectName(QStringLiteral("Close_Button"));
  Close_Button->setAutoDefault(false);

  layout->addWidget(Search_Label);
  layout->addWidget(Search_Edit);
  layout->addWidget(CheckIn_Table, 1);
  layout->addWidget(Count_Label);
  layout->addWidget(Status_Label);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Close_Button);
  layout->addLayout(buttons);

  connect(Search_Edit, &QLineEdit::textChanged, this, &TCheckIn_Form::Search_EditChange);
  connect(Search_Edit, &QLineEdit::returnPressed, this, &TCheckIn_Form::Search_EditReturn);
  connect(CheckIn_Table, &QTableWidget::itemChanged, this, &TCheckIn_Form::CheckIn_TableChange);
  connect(Close_Button, &QPushButton::clicked, this, &QWidget::close);
}

void TCheckIn_Form::OpenFrom(QWidget* opener) {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  SetMainWindow(opener);
  // With no roster source the list is emptied, which also drops every mark in SetRoster.
  list_.SetRoster(roster_ ? roster_() : std::vector<CheckInList::Racer>{});
  {
    // Clearing without signals keeps Search_EditChange from running against the rows of the
    // previous roster; Fill unhides every row anyway.
    const QSignalBlocker quiet(Search_Edit);
    Search_Edit->clear();
  }
  Status_Label->clear();
  Fill();
  OpenFromMainWindow();
  Search_Edit->setFocus();
}

void TCheckIn_Form::Fill() {
  // Each setItem and setCheckState below emits itemChanged; filling_ makes CheckIn_TableChange
  // ignore them, and is put back when Fill returns.
  const QScopedValueRollback<bool> filling(filling_, true);
  const std::vector<CheckInList::Racer>& racers = list_.Roster();
  // Rows are written in roster order, so a row number is a roster index everywhere in this window.
  CheckIn_Table->setRowCount(static_cast<int>(racers.size()));
  for (size_t i = 0; i < racers.size(); ++i) {
    const int row = static_cast<int>(i);
    const CheckInList::Racer& racer = racers[i];
    auto* here = new QTableWidgetItem;
    here->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    here->setCheckState(list_.IsHere(i) ? Qt::Checked : Qt::Unchecked);
    CheckIn_Table->setItem(row, kHere, here);
    CheckIn_Table->setItem(row, kCarNumber, TextItem(racer.CarNumber));
    CheckIn_Table->setItem(row, kCarName, TextItem(racer.CarName));
    CheckIn_Table->setItem(row, kRacerName, TextItem(racer.RacerName));
    CheckIn_Table->setItem(row, kGroup, TextItem(racer.Group));
    // A search left over from an earlier opening may have hidden the row.
    CheckIn_Table->setRowHidden(row, false);
  }
  ShowCount();
}

void TCheckIn_Form::ShowCount() {
  // Example: "3 of 12 racers checked in".
  Count_Label->setText(
      tr("%1 of %2 racers checked in").arg(list_.HereCount()).arg(list_.Roster().size()));
}

void TCheckIn_Form::Search_EditChange() {
  const CheckInList::Found found = list_.Find(Search_Edit->text());
  // Hidden by default: only rows whose roster index is in found.Shown are shown.
  std::vector<bool> shown(list_.Roster().size(), false);
  for (size_t index : found.Shown)
    shown[index] = true;
  for (size_t i = 0; i < shown.size(); ++i)
    CheckIn_Table->setRowHidden(static_cast<int>(i), !shown[i]);
  // Example: typing "12" with cars 12, 112 and 120 shows all three and selects car 12, the exact
  // number.
  if (found.Only)
    CheckIn_Table->selectRow(static_cast<int>(*found.Only));
  else
    CheckIn_Table->clearSelection();
}

void TCheckIn_Form::Search_EditReturn() {
  const QString text = Search_Edit->text().trimmed();
  // Enter on an empty or blank box does nothing, so a stray Enter never toggles anyone.
  if (text.isEmpty())
    return;
  const CheckInList::Found found = list_.Find(text);
  if (!found.Only) {
    if (found.Shown.empty())
      Status_Label->setText(tr("No racer has the name or car number \"%1\".").arg(text));
    else
      Status_Label->setText(tr("%1 racers match \"%2\": type more, or tick the racer in the list.")
                                .arg(found.Shown.size())
                                .arg(text));
    // The next scan replaces the text instead of adding to it.
    Search_Edit->selectAll();
    return;
  }
  const size_t index = *found.Only;
  // Enter toggles: a racer already here is checked out by a second scan.
  const bool here = !list_.IsHere(index);
  SetHere(index, here);
  const QString racer = RacerText(list_.Roster()[index]);
  Status_Label->setText(here ? tr("Checked in: %1.").arg(racer)
                             : tr("No longer checked in: %1.").arg(racer));
  // Ready for the next car: the whole roster again, the racer just marked
  // selected so the eye finds it.
  Search_Edit->clear();
  CheckIn_Table->selectRow(static_cast<int>(index));
  CheckIn_Table->scrollToItem(CheckIn_Table->item(static_cast<int>(index), kHere));
}

void TCheckIn_Form::CheckIn_TableChange(QTableWidgetItem* item) {
  // Writes made while filling and changes to columns other than Here are not the user ticking a
  // box.
  if (filling_ || item == nullptr || item->column() != kHere)
    return;
  // The row number is taken as the roster index, as Fill wrote the rows in roster order.
  const size_t index = static_cast<size_t>(item->row());
  SetHere(index, item->checkState() == Qt::Checked);
  Status_Label->clear();
}

void TCheckIn_Form::SetHere(size_t index, bool here) {
  list_.SetHere(index, here);
  // The marks rewritten below must not come back through CheckIn_TableChange as clicks.
  const QScopedValueRollback<bool> filling(filling_, true);
  // Racers that share their names and number follow one another's marks.
  for (size_t i = 0; i < list_.Roster().size(); ++i) {
    // The whole column is rewritten because one tick can move another row's mark: with two racers
    // sharing a key and both here, unticking the first leaves one mark, which stays with the
    // first, so the second row loses its tick instead.
    if (QTableWidgetItem* mark = CheckIn_Table->item(static_cast<int>(i), kHere))
      mark->setCheckState(list_.IsHere(i) ? Qt::Checked : Qt::Unchecked);
  }
  ShowCount();
}

}  // namespace velmora
