#include "detailed_reports_form.h"

#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "option_controls.h"
#include "report_dates.h"

namespace velmora {
namespace {

// The window's outer size, title bar and borders included.
constexpr QSize kOuterSize(246, 286);

}  // namespace

TDetailed_Reports_Form::TDetailed_Reports_Form(RaceState& race, Prompter& prompter,
                                               DocumentOpener& opener, QWidget* parent)
    : ChildWindow(parent),
      race_(race),
      prompter_(prompter),
      opener_(opener),
      date_(&TodayShortDateText) {
  setObjectName(QStringLiteral("Detailed_Reports_Form"));
  setWindowTitle(QStringLiteral("Detailed_Reports_Form"));
  // Without a window manager's frame the window is all client area; once a
  // frame is known, the first showing takes it off (FitToFrame).
  resize(kOuterSize);

  DetailedResults_GroupBox = new QGroupBox(QStringLiteral("Detailed Race Results"), this);
  DetailedResults_GroupBox->setObjectName(QStringLiteral("DetailedResults_GroupBox"));
  DetailedResults_GroupBox->setGeometry(19, 3, 201, 201);
  QWidget* box = DetailedResults_GroupBox;
  Generate_Detailed_Results_Button =
      PlacedButton(box, "Generate_Detailed_Results_Button",
                   QStringLiteral("Generate detailed results"), 16, 24, 161, 25);
  // The left column shares its first two rows with Wins and Losses at 120.
  constexpr int kBesideWide = 120 - 16 - 4;
  constexpr int kWide = 201 - 16 - 6;
  CarName_CheckBox_Detailed = OptionCheckBox(box, "CarName_CheckBox_Detailed",
                                             QStringLiteral("Car Name"), 16, 56, kBesideWide);
  RacerName_CheckBox_Detailed = OptionCheckBox(box, "RacerName_CheckBox_Detailed",
                                               QStringLiteral("Racer Name"), 16, 73, kBesideWide);
  CarNumber_CheckBox_Detailed = OptionCheckBox(box, "CarNumber_CheckBox_Detailed",
                                               QStringLiteral("Car Number"), 16, 90, kWide);
  AverageTime_CheckBox_Detailed = OptionCheckBox(box, "AverageTime_CheckBox_Detailed",
                                                 QStringLiteral("Average Time"), 16, 107, kWide);
  CumulativeTime_CheckBox_Detailed = OptionCheckBox(
      box, "CumulativeTime_CheckBox_Detailed", QStringLiteral("Cumulative Time"), 16, 124, kWide);
  AveragePoints_CheckBox_Detailed = OptionCheckBox(
      box, "AveragePoints_CheckBox_Detailed", QStringLiteral("Average Points"), 16, 141, kWide);
  CumulativePoints_CheckBox_Detailed =
      OptionCheckBox(box, "CumulativePoints_CheckBox_Detailed", QStringLiteral("Cumulative Points"),
                     16, 158, kWide);
  // The report has no such column: the box stays ticked and cannot change.
  CumulativePoints_CheckBox_Detailed->setEnabled(false);
  CumulativePoints_CheckBox_Detailed->setToolTip(
      QStringLiteral("The detailed results have no cumulative points column."));
  constexpr int kRightWide = 201 - 120 - 6;
  Wins_CheckBox_Detailed =
      OptionCheckBox(box, "Wins_CheckBox_Detailed", QStringLiteral("Wins"), 120, 56, kRightWide);
  Losses_CheckBox_Detailed = OptionCheckBox(box, "Losses_CheckBox_Detailed",
                                            QStringLiteral("Losses"), 120, 73, kRightWide);

  ExitButton = PlacedButton(this, "ExitButton", QStringLiteral("Exit"), 80, 216, 75, 25);

  // Keyboard order: the button, the left column, then the right column.
  QWidget::setTabOrder(Generate_Detailed_Results_Button, CarName_CheckBox_Detailed);
  QWidget::setTabOrder(CarName_CheckBox_Detailed, RacerName_CheckBox_Detailed);
  QWidget::setTabOrder(RacerName_CheckBox_Detailed, CarNumber_CheckBox_Detailed);
  QWidget::setTabOrder(CarNumber_CheckBox_Detailed, AverageTime_CheckBox_Detailed);
  QWidget::setTabOrder(AverageTime_CheckBox_Detailed, CumulativeTime_CheckBox_Detailed);
  QWidget::setTabOrder(CumulativeTime_CheckBox_Detailed, AveragePoints_CheckBox_Detailed);
  QWidget::setTabOrder(AveragePoints_CheckBox_Detailed, Wins_CheckBox_Detailed);
  QWidget::setTabOrder(Wins_CheckBox_Detailed, Losses_CheckBox_Detailed);
  QWidget::setTabOrder(Losses_CheckBox_Detailed, ExitButton);

  connect(Generate_Detailed_Results_Button, &QPushButton::clicked, this,
          &TDetailed_Reports_Form::Generate_Detailed_Results_ButtonClick);
  connect(ExitButton, &QPushButton::clicked, this, &TDetailed_Reports_Form::ExitButtonClick);
}

DetailedResultsOptions TDetailed_Reports_Form::Options() const {
  DetailedResultsOptions options;
  options.ShowCarName = CarName_CheckBox_Detailed->isChecked();
  options.ShowRacerName = RacerName_CheckBox_Detailed->isChecked();
  options.ShowCarNumber = CarNumber_CheckBox_Detailed->isChecked();
  options.ShowAverageTime = AverageTime_CheckBox_Detailed->isChecked();
  options.ShowCumulativeTime = CumulativeTime_CheckBox_Detailed->isChecked();
  options.ShowAveragePoints = AveragePoints_CheckBox_Detailed->isChecked();
  options.ShowWins = Wins_CheckBox_Detailed->isChecked();
  options.ShowLosses = Losses_CheckBox_Detailed->isChecked();
  return options;
}

void TDetailed_Reports_Form::Generate_Detailed_Results_ButtonClick() {
  RunGuarded(prompter_, [this] {
    const DetailedResultsOptions options = Options();
    GenerateHtmlReport(prompter_, opener_, [&](const std::string& path) {
      return WriteDetailedResults(race_, path, options, date_());
    });
  });
}

void TDetailed_Reports_Form::showEvent(QShowEvent* event) {
  ChildWindow::showEvent(event);
  if (fitted_)
    return;
  FitToFrame();
  // A window manager adds its frame a moment after the window is mapped.
  QTimer::singleShot(100, this, &TDetailed_Reports_Form::FitToFrame);
}

void TDetailed_Reports_Form::FitToFrame() {
  if (fitted_ || !windowHandle())
    return;
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull())
    return;
  fitted_ = true;
  resize(kOuterSize.width() - frame.left() - frame.right(),
         kOuterSize.height() - frame.top() - frame.bottom());
}

void TDetailed_Reports_Form::ExitButtonClick() {
  RunGuarded(prompter_, [this] { close(); });
}

}  // namespace velmora
