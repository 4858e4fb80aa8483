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
  constexpr int kWidth = 225 - 24 - 8;
  CarNumber_Checkbox =
      OptionCheckBox(box, "CarNumber_Checkbox", QStringLiteral("Car Number"), 24, 56, kWidth);
  CarName_Checkbox =
      OptionCheckBox(box, "CarName_Checkbox", QStringLiteral("Car Name"), 24, 73, kWidth);
  RacerName_Checkbox =
      OptionCheckBox(box, "RacerName_Checkbox", QStringLiteral("Racer Name"), 24, 90, kWidth);
  HeatTimes_Checkbox =
      OptionCheckBox(box, "HeatTimes_Checkbox", QStringLiteral("Heat Times"), 24, 107, kWidth);
  Color_CheckBox = OptionCheckBox(box, "Color_CheckBox", QStringLiteral("Color"), 24, 124, kWidth);
  AverageTimes_CheckBox = OptionCheckBox(box, "AverageTimes_CheckBox",
                                         QStringLiteral("Average Times"), 24, 168, kWidth);

  ExitButton = PlacedButton(this, "ExitButton", QStringLiteral("Exit"), 96, 216, 75, 25);

  connect(Generate_Colorful_Race_Results, &QPushButton::clicked, this,
          &Traceresults_form::Generate_Colorful_Race_ResultsClick);
  connect(ExitButton, &QPushButton::clicked, this, &Traceresults_form::ExitButtonClick);
}

RaceResultsOptions Traceresults_form::Options() const {
  RaceResultsOptions options;
  options.ShowCarNumber = CarNumber_Checkbox->isChecked();
  options.ShowCarName = CarName_Checkbox->isChecked();
  options.ShowRacerName = RacerName_Checkbox->isChecked();
  options.ShowHeatTimes = HeatTimes_Checkbox->isChecked();
  options.UseColor = Color_CheckBox->isChecked();
  options.ShowAverageTimes = AverageTimes_CheckBox->isChecked();
  return options;
}

void Traceresults_form::Generate_Colorful_Race_ResultsClick() {
  RunGuarded(prompter_, [this] {
    const RaceResultsOptions options = Options();
    GenerateHtmlReport(prompter_, opener_, [&](const std::string& path) {
      return WriteRaceResults(race_, path, options, date_());
    });
  });
}

void Traceresults_form::ExitButtonClick() {
  RunGuarded(prompter_, [this] { close(); });
}

}  // namespace velmora
