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
  CreateOptionBoxes(box);
  ExitButton = PlacedButton(this, "ExitButton", QStringLiteral("Exit"), 80, 216, 75, 25);

  // Keyboard order: the button, the left column, then the right column.
  QWidget* previous = Generate_Detailed_Results_Button;
  for (QCheckBox* option : OptionBoxes) {
    QWidget::setTabOrder(previous, option);
    previous = option;
  }
  QWidget::setTabOrder(previous, ExitButton);

  connect(Generate_Detailed_Results_Button, &QPushButton::clicked, this,
          &TDetailed_Reports_Form::Generate_Detailed_Results_ButtonClick);
  connect(ExitButton, &QPushButton::clicked, this, &TDetailed_Reports_Form::ExitButtonClick);
}

void TDetailed_Reports_Form::CreateOptionBoxes(QWidget* box) {
  // The left column shares its first two rows with Wins and Losses at 120.
  constexpr int kBesideWide = 120 - 16 - 4;
  constexpr int kWide = 201 - 16 - 6;
  constexpr int kRightWide = 201 - 120 - 6;
  // Each box's place, in the order the boxes are made: the items of
  // kDetailedResultsItems, and the Cumulative Points box (no item) before
  // Wins.
  struct Place {
    int Item;  // -1: the Cumulative Points box
    int X;
    int Y;
    int MaxWidth;
  };
  constexpr Place kPlaces[] = {
      {0, 16, 56, kBesideWide}, {1, 16, 73, kBesideWide}, {2, 16, 90, kWide},
      {3, 16, 107, kWide},      {4, 16, 124, kWide},      {5, 16, 141, kWide},
      {-1, 16, 158, kWide},     {6, 120, 56, kRightWide}, {7, 120, 73, kRightWide}};
  static_assert(std::size(kPlaces) == kDetailedResultsItems.size() + 1);
  for (const Place& place : kPlaces) {
    if (place.Item < 0) {
      CumulativePoints_CheckBox_Detailed =
          OptionCheckBox(box, "CumulativePoints_CheckBox_Detailed",
                         QStringLiteral("Cumulative Points"), place.X, place.Y, place.MaxWidth);
      CumulativePoints_CheckBox_Detailed->setEnabled(false);
      CumulativePoints_CheckBox_Detailed->setToolTip(
          QStringLiteral("The detailed results have no cumulative points column."));
      continue;
    }
    const ReportOption<DetailedResultsOptions>& item =
        kDetailedResultsItems[static_cast<size_t>(place.Item)];
    OptionBoxes[static_cast<size_t>(place.Item)] = OptionCheckBox(
        box, item.ObjectName, QLatin1String(item.Caption), place.X, place.Y, place.MaxWidth);
  }
}

DetailedResultsOptions TDetailed_Reports_Form::Options() const {
  DetailedResultsOptions options;
  for (size_t i = 0; i < kDetailedResultsItems.size(); ++i)
    options.*kDetailedResultsItems[i].Flag = OptionBoxes[i]->isChecked();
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
