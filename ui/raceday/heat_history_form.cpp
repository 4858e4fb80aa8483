/*
 * Lists the heat history entries in a grid, all of them or those of one heat chosen in the combo
 * box, and refills when the keeper signals a new entry or a replaced history. A hidden window is
 * only marked stale and fills when it shows again. Each row stores the index of its entry, so
 * Reinstate can find the entry behind a filtered row and record its times into the race again
 * through ReinstateHeat, adding the outcome's entry to the history.
 */
#include "heat_history_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>
#include <utility>

#include "display_paint.h"
#include "heat_history_keeper.h"
#include "main_unit.h"
#include "prompter.h"
#include "prompter_notifier.h"

namespace velmora {
namespace {

QString HeatItemText(int32_t round, int32_t heat) {
  return QObject::tr("Round %1 heat %2").arg(round).arg(heat);
}

QString TimesText(const std::vector<Currency>& times) {
  QStringList texts;
  for (Currency t : times)
    texts << QString::fromStdString(CurrencyToText(t));
  return texts.join(QStringLiteral(", "));
}

}  // namespace

// Car values are 1-based positions in race.Cars.Items; 0, negatives or positions past the end show
// "-". Example: {2, 0} gives the second car's number, then "-".
QString CarNumbersText(const RaceState& race, const TIntArray& cars) {
  QStringList texts;
  for (int32_t car : cars) {
    if (car > 0 && static_cast<size_t>(car) <= race.Cars.Items.size())
      texts << displays::ToDisplayText(race.Cars.Items[static_cast<size_t>(car - 1)].CarNumber);
    else
      texts << QStringLiteral("-");
  }
  return texts.join(QStringLiteral(", "));
}

Heat_History_Form::Heat_History_Form(TMainForm& main, HeatHistoryKeeper& history, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), history_(history) {
  setObjectName(QStringLiteral("Heat_History_Form"));
  setWindowTitle(tr("Heat history"));
  resize(760, 400);

  History_Heat_ComboBox = new QComboBox(this);
  History_Heat_ComboBox->setObjectName(QStringLiteral("History_Heat_ComboBox"));
  History_Heat_ComboBox->setMinimumContentsLength(18);

  History_Grid = new QTableWidget(0, kColumns, this);
  History_Grid->setObjectName(QStringLiteral("History_Grid"));
  History_Grid->setHorizontalHeaderLabels(
      {tr("Time"), tr("What"), tr("Round"), tr("Heat"), tr("Cars"), tr("Times"), tr("Source")});
  History_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  History_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  History_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  History_Grid->verticalHeader()->hide();
  History_Grid->horizontalHeader()->setStretchLastSection(true);
  History_Grid->setWordWrap(false);

  Reinstate_Button = new QPushButton(tr("Reinstate"), this);
  Reinstate_Button->setObjectName(QStringLiteral("Reinstate_Button"));
  Reinstate_Button->setToolTip(tr("Record the chosen entry's times into its heat again"));

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(tr("Show:"), this));
  top->addWidget(History_Heat_ComboBox);
  top->addStretch();
  top->addWidget(Reinstate_Button);
  History_Skipped_Label = new QLabel(this);
  History_Skipped_Label->setObjectName(QStringLiteral("History_Skipped_Label"));
  History_Skipped_Label->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(History_Grid, 1);
  layout->addWidget(History_Skipped_Label);

  connect(History_Heat_ComboBox, &QComboBox::currentIndexChanged, this,
          &Heat_History_Form::FillGrid);
  connect(Reinstate_Button, &QPushButton::clicked, this, &Heat_History_Form::Reinstate_ButtonClick);
  connect(&history, &HeatHistoryKeeper::EntryAdded, this, &Heat_History_Form::Refill);
  connect(&history, &HeatHistoryKeeper::HistoryReplaced, this, &Heat_History_Form::Refill);
  Refill();
}

void Heat_History_Form::Open() {
  // Shown before Refill, because Refill only fills a visible window and otherwise just marks it
  // stale.
  show();
  Refill();
  const RaceState& race = main_.Race();
  // Each heat item carries QPoint(round, heat), so the current heat is found by its data; a heat
  // not in the history falls back to All heats.
  const int shown = History_Heat_ComboBox->findData(QPoint(race.CurrentRound, race.CurrentHeat));
  History_Heat_ComboBox->setCurrentIndex(shown >= 0 ? shown : 0);
  show();
  raise();
  activateWindow();
}

void Heat_History_Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_)
    Refill();
}

void Heat_History_Form::Refill() {
  // A hidden window is filled when it shows: a race's history grows with
  // every heat, and filling it costs the race nothing while nobody looks.
  stale_ = !isVisible();
  if (stale_)
    return;
  FillHeats();
  FillGrid();
  const size_t skipped = history_.SkippedLines();
  History_Skipped_Label->setText(
      tr("%1 damaged line(s) of the history file were skipped.").arg(skipped));
  History_Skipped_Label->setVisible(skipped > 0);
}

void Heat_History_Form::FillHeats() {
  // All heats has no data, so an invalid value means that item; the choice is kept across the
  // refill.
  const QVariant chosen = History_Heat_ComboBox->currentData();
  // The set drops duplicate heats and orders them by round, then heat.
  std::set<std::pair<int32_t, int32_t>> heats;
  for (const HeatHistoryEntry& entry : history_.History())
    heats.insert({entry.Round, entry.Heat});
  // Signals are blocked so clearing and refilling the box does not run FillGrid per item; Refill
  // calls it once afterwards.
  const QSignalBlocker quiet(History_Heat_ComboBox);
  History_Heat_ComboBox->clear();
  History_Heat_ComboBox->addItem(tr("All heats"));
  for (const auto& [round, heat] : heats)
    History_Heat_ComboBox->addItem(HeatItemText(round, heat), QPoint(round, heat));
  // A heat no longer in the history gives -1, and the box goes back to All heats.
  const int keep = chosen.isValid() ? History_Heat_ComboBox->findData(chosen) : 0;
  History_Heat_ComboBox->setCurrentIndex(keep >= 0 ? keep : 0);
}

void Heat_History_Form::FillGrid() {
  const QVariant chosen = History_Heat_ComboBox->currentData();
  const std::optional<QPoint> only =
      chosen.isValid() ? std::optional<QPoint>(chosen.toPoint()) : std::nullopt;
  const HeatHistory& history = history_.History();
  const RaceState& race = main_.Race();
  History_Grid->setRowCount(0);
  for (size_t i = 0; i < history.size(); ++i) {
    const HeatHistoryEntry& entry = history[i];
    if (only && (entry.Round != only->x() || entry.Heat != only->y()))
      continue;
    const int row = History_Grid->rowCount();
    History_Grid->insertRow(row);
    // The source is shown through EscapeControls, and an empty source shows "-".
    const QString source = entry.Source.empty() ? QStringLiteral("-")
                                                : QString::fromLatin1(EscapeControls(entry.Source));
    const QString texts[kColumns] = {QString::fromStdString(entry.Time),
                                     QString::fromStdString(HeatHistoryKindText(entry.Kind)),
                                     QString::number(entry.Round),
                                     QString::number(entry.Heat),
                                     CarNumbersText(race, entry.Cars),
                                     TimesText(entry.Times),
                                     source};
    for (int column = 0; column < kColumns; ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      // The entry index is stored in every cell because a filtered grid's row numbers differ from
      // history positions.
      item->setData(Qt::UserRole, static_cast<qulonglong>(i));
      History_Grid->setItem(row, column, item);
    }
  }
  History_Grid->resizeColumnsToContents();
}

std::optional<size_t> Heat_History_Form::EntryOfRow(int row) const {
  const QTableWidgetItem* item = History_Grid->item(row, kTime);
  if (item == nullptr)
    return std::nullopt;
  const size_t index = item->data(Qt::UserRole).toULongLong();
  // An index past the history, as after the history was replaced while the grid was not refilled,
  // yields no entry.
  if (index >= history_.History().size())
    return std::nullopt;
  return index;
}

void Heat_History_Form::Reinstate_ButtonClick() {
  Prompter& prompter = main_.Prompts();
  RunGuarded(prompter, [&] {
    const std::optional<size_t> index = EntryOfRow(History_Grid->currentRow());
    // A current row can exist without a selection, so both are required before anything is
    // recorded.
    if (!index || History_Grid->selectedItems().isEmpty()) {
      prompter.Information(tr("Choose the entry whose times to record again."));
      return;
    }
    if (main_.TimerRunning()) {
      prompter.Information(tr("A heat is running. Stop the timer first."));
      return;
    }
    // A copy: the history grows while the question is open.
    const HeatHistoryEntry chosen = history_.History()[*index];
    const QString question =
        tr("Record the times of round %1 heat %2 from %3 (%4) again? The heat's present "
           "result is replaced; the history keeps both.")
            .arg(chosen.Round)
            .arg(chosen.Heat)
            .arg(QString::fromStdString(chosen.Time), TimesText(chosen.Times));
    if (!prompter.WarningQuestion(question))
      return;
    const RaceChangeScope change(&main_);
    PrompterNotifier notifier(prompter);
    const ReinstateOutcome outcome =
        ReinstateHeat(main_.Race(), chosen, HistoryTimeNow(), main_.Random(), notifier);
    // A refusal with no text returns silently; an empty Refusal means nothing to tell.
    if (!outcome.Reinstated) {
      if (!outcome.Refusal.empty())
        prompter.Information(QString::fromStdString(outcome.Refusal));
      return;
    }
    // The new entry is added only after a successful reinstate, so the history keeps the old and
    // new results.
    history_.Add(outcome.Entry);
    main_.NoteRaceChanged();
  });
}

}  // namespace velmora
