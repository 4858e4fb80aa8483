/*
 * Builds a fixed-size dialog: a group box holding a generate button and one check box per
 * kRaceResultsItems entry, plus an Exit button. A click on Generate reads the boxes into
 * RaceResultsOptions and writes the race results report through GenerateHtmlReport, dated by
 * date_. Both handlers run their work through RunGuarded with the prompter.
 */
#include "raceresults_form.h"

#include "option_controls.h"
#include "report_dates.h"

namespace velmora {

Traceresults_form::Traceresults_form(RaceState& race, Prompter& prompter, DocumentOpener& opener,
                                     QWidget* parent)
    : ChildWindow(parent),
      race_(race),
      prompter_(prompter),
      opener_(opener),
      date_(&TodayShortDateText) {
  setObjectName(QStringLiteral("raceresults_form"));
  setWindowTitle(QStringLiteral("Reports"));
  setWindowFlags(DialogWindowFlags());
  setFixedSize(258, 247);

  RaceResults_GroupBox = new QGroupBox(QStringLiteral("Race Results"), this);
  RaceResults_GroupBox->setObjectName(QStringLiteral("RaceResults_GroupBox"));
  RaceResults_GroupBox->setGeometry(16, 8, 225, 201);
  QWidget* box = RaceResults_GroupBox;
  Generate_Colorful_Race_Results =
      PlacedButton(box, "Generate_Colorful_Race_Results", QStringLiteral("Generate race results"),
                   16, 24, 161, 25);
  // The items' rows in the box, in the order of kRaceResultsItems.
  constexpr int kTops[] = {56, 73, 90, 107, 124, 168};
  // Keeps the loop below from reading past kTops when an item is added or removed.
  static_assert(std::size(kTops) == kRaceResultsItems.size());
  // The box is 225 wide; the boxes start 24 in and keep an 8-pixel right margin, leaving 193.
  constexpr int kWidth = 225 - 24 - 8;
  for (size_t i = 0; i < kRaceResultsItems.size(); ++i) {
    const ReportOption<RaceResultsOptions>& item = kRaceResultsItems[i];
    OptionBoxes[i] =
        OptionCheckBox(box, item.ObjectName, QLatin1String(item.Caption), 24, kTops[i], kWidth);
  }

  ExitButton = PlacedButton(this, "ExitButton", QStringLiteral("Exit"), 96, 216, 75, 25);

  connect(Generate_Colorful_Race_Results, &QPushButton::clicked, this,
          &Traceresults_form::Generate_Colorful_Race_ResultsClick);
  connect(ExitButton, &QPushButton::clicked, this, &Traceresults_form::ExitButtonClick);
}

RaceResultsOptions Traceresults_form::Options() const {
  RaceResultsOptions options;
  for (size_t i = 0; i < kRaceResultsItems.size(); ++i)
    options.*kRaceResultsItems[i].Flag = OptionBoxes[i]->isChecked();
  return options;
}

void Traceresults_form::Generate_Colorful_Race_ResultsClick() {
  RunGuarded(prompter_, [this] {
    // The ticks are read when the button is clicked, before the save dialog opens.
    const RaceResultsOptions options = Options();
    GenerateHtmlReport(prompter_, opener_, [&](const std::string& path) {
      // The date is taken only when the report is written, after a file has been chosen.
      return WriteRaceResults(race_, path, options, date_());
    });
  });
}

void Traceresults_form::ExitButtonClick() {
  RunGuarded(prompter_, [this] { close(); });
}

}  // namespace velmora
