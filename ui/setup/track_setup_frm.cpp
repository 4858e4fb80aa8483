/*
 * Builds the wizard's track page: a lane count that sizes the lane grid, name and colour boxes
 * that edit the selected lane row, a timer list, a scrollable list of serial ports as radio
 * buttons, and a Find Timer button. Find Timer searches on a worker thread whose results reach the
 * window's thread by queued calls; TimersFound then joins the thread and selects the timer kind
 * and port. The port list is rebuilt from ports_ only on Refresh Ports, for a loaded race's port,
 * or for a found port it lacks.
 */
#include "track_setup_frm.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <algorithm>

#include "color_picture_button.h"
#include "display_paint.h"
#include "race_creation.h"
#include "race_file.h"
#include "serial_ports.h"
#include "serial_ports_posix.h"
#include "string_grid.h"
#include "timer_kinds.h"

namespace velmora {
namespace {

// A port entry: a framed pale yellow strip with the radio button on it.
constexpr int kStripLeft = 4;
constexpr int kStripWidth = 170;
constexpr int kStripHeight = 20;
constexpr int kButtonLeft = 8;
// Entry i's strip starts at y 23*i+2 and its button 2 pixels lower, 17 high, so the button sits
// inside the 20-pixel strip; the third entry's strip is at y 48.
constexpr int kEntryStep = 23;
const char* const kPaleYellow = "#FFFF80";

// Red goes in the low byte, then green, then blue: pure red gives 255, pure blue 16711680.
int ColorOf(const QColor& color) {
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

}  // namespace

TTrack_Setup_Frm::TTrack_Setup_Frm(Prompter& prompter, QWidget* parent)
    : TWizardPage(prompter, parent), ports_(AvailableTimerPorts) {
  Track_Setup_Label = AddTitle("Track_Setup_Label", QStringLiteral("Track Setup"));

  Lane_Count_Label = AddLabel(this, "Lane_Count_Label", QStringLiteral("Lanes"), 8, 44);
  QStringList lanes;
  for (int i = 1; i <= 8; ++i)
    lanes << QString::number(i);
  Lanes_ComboBox = AddList(this, "Lanes_ComboBox", lanes, 2, {48, 40, 50, 22});

  Lanes_StringGrid = new TStringGrid(2, {QStringLiteral("Name"), QStringLiteral("Color")}, this);
  Lanes_StringGrid->setObjectName(QStringLiteral("Lanes_StringGrid"));
  Lanes_StringGrid->setGeometry(8, 68, 194, 166);
  Lanes_StringGrid->SetColumnWidths({112, 62});
  Lanes_StringGrid->SetRowHeight(18);
  Lanes_StringGrid->SetRowCount(4);

  Lane_Name_Label = AddLabel(this, "Lane_Name_Label", QStringLiteral("Lane name"), 210, 40);
  Lane_Name_Edit = AddEdit(this, "Lane_Name_Edit", {210, 56, 185, 21});
  Lane_Color_Label = AddLabel(this, "Lane_Color_Label", QStringLiteral("Lane color"), 210, 84);
  Lane_Color_Edit = AddEdit(this, "Lane_Color_Edit", {210, 100, 100, 21});
  // The colour box only shows what the colour button or a grid click puts in; its palette is kept
  // so ShowLaneColor can restore it for an empty colour.
  Lane_Color_Edit->setReadOnly(true);
  Lane_Color_Edit->setFocusPolicy(Qt::ClickFocus);
  normalColorBox_ = Lane_Color_Edit->palette();
  Choose_Color_Button = new TColorPictureButton(this);
  Choose_Color_Button->setObjectName(QStringLiteral("Choose_Color_Button"));
  Choose_Color_Button->move(316, 100);
  Choose_Color_Button->setToolTip(QStringLiteral("Choose the lane's colour"));

  Timer_Type_Label = AddLabel(this, "Timer_Type_Label", QStringLiteral("Timer"), 8, 244);
  Timer_Combo = AddList(this, "Timer_Combo", ListItems(TimerListNames()), 0, {8, 260, 194, 22});

  AddLabel(this, nullptr, QStringLiteral("Timer port"), 210, 126);
  ComPort_ScrollBox = new QScrollArea(this);
  ComPort_ScrollBox->setObjectName(QStringLiteral("ComPort_ScrollBox"));
  ComPort_ScrollBox->setGeometry(210, 142, 185, 121);
  ComPort_ScrollBox->setFocusPolicy(Qt::NoFocus);
  ComPort_ScrollBox->setWidgetResizable(false);
  portList_ = new QWidget;
  portList_->resize(0, 0);
  ComPort_ScrollBox->setWidget(portList_);
  Refresh_Ports_Button =
      AddButton(this, "Refresh_Ports_Button", QStringLiteral("Refresh Ports"), {210, 270, 100, 25});
  // Beside the timer list, in the free corner below it.
  Detect_Timer_Button =
      AddButton(this, "Detect_Timer_Button", QStringLiteral("Find Timer"), {8, 290, 100, 25});
  Detect_Timer_Button->setToolTip(
      QStringLiteral("Try every serial port with each timer model's question, then listen for a "
                     "result line, and choose the timer and port found"));
  Detect_Timer_Label = new QLabel(this);
  Detect_Timer_Label->setObjectName(QStringLiteral("Detect_Timer_Label"));
  Detect_Timer_Label->setGeometry(8, 318, 226, 38);
  Detect_Timer_Label->setWordWrap(true);
  Detect_Timer_Label->setTextFormat(Qt::PlainText);
  Detect_Timer_Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  AddStepAndFinish("Next_Button", QStringLiteral("Next"));

  // A choice of the same item again, and a change of the current item however
  // it is made, both fit the grid to the lanes; doing it twice is harmless.
  connect(Lanes_ComboBox, &QComboBox::activated, this,
          [this] { Guarded([this] { Lanes_ComboBoxChange(); }); });
  connect(Lanes_ComboBox, &QComboBox::currentIndexChanged, this,
          [this] { Guarded([this] { Lanes_ComboBoxChange(); }); });
  connect(Lanes_StringGrid, &TStringGrid::RowClicked, this,
          [this] { Guarded([this] { Lanes_StringGridClick(); }); });
  connect(Lane_Name_Edit, &QLineEdit::textChanged, this,
          [this] { Guarded([this] { Lane_Name_EditChange(); }); });
  connect(Choose_Color_Button, &TColorPictureButton::clicked, this,
          [this] { Guarded([this] { Choose_Color_ButtonClick(); }); });
  connect(Refresh_Ports_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Refresh_Ports_ButtonClick(); }); });
  connect(Detect_Timer_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Detect_Timer_ButtonClick(); }); });
}

// The worker uses cancel_ and posts calls to this page, so the search is told to stop and the
// thread joined before the page goes.
TTrack_Setup_Frm::~TTrack_Setup_Frm() {
  cancel_ = true;
  if (worker_.joinable())
    worker_.join();
}

// A search still running, or finished but not yet joined by TimersFound, makes the click do
// nothing.
void TTrack_Setup_Frm::Detect_Timer_ButtonClick() {
  if (worker_.joinable())
    return;
  const std::vector<std::string> ports = ports_ ? ports_() : std::vector<std::string>();
  if (ports.empty()) {
    Detect_Timer_Label->setText(
        QStringLiteral("No serial port found: connect the timer's cable "
                       "and try again."));
    return;
  }
  Detect_Timer_Button->setEnabled(false);
  Detect_Timer_Label->setText(QStringLiteral("Looking for a timer on %1 serial port(s)...")
                                  .arg(static_cast<int>(ports.size())));
  cancel_ = false;
  // The search waits for answers for seconds; the window goes on meanwhile.
  worker_ = std::thread([this, ports, listenMs = listenMs_] {
    const std::vector<DetectedTimer> found = FindTimers(ports, listenMs, &cancel_, [this] {
      QMetaObject::invokeMethod(
          this,
          [this] {
            Detect_Timer_Label->setText(QStringLiteral(
                "No timer answered. Run a car down the track now: some timers (FastTrack P, "
                "NewBold) only send their results."));
          },
          Qt::QueuedConnection);
    });
    // TimersFound gets its own copy of the results, and this thread has nothing left to do after
    // posting it.
    QMetaObject::invokeMethod(
        this, [this, found] { TimersFound(found); }, Qt::QueuedConnection);
  });
}

void TTrack_Setup_Frm::TimersFound(const std::vector<DetectedTimer>& found) {
  if (worker_.joinable())
    worker_.join();
  Detect_Timer_Button->setEnabled(true);
  if (found.empty()) {
    Detect_Timer_Label->setText(
        QStringLiteral("No timer found. Check the timer's power and cable, then try again."));
    return;
  }
  // The first one found is chosen: its kind and its port.
  const DetectedTimer& timer = found.front();
  Timer_Combo->setCurrentIndex(TimerListItem(timer.Kind));
  // A found port missing from the shown list, e.g. one plugged in after the last refresh, rebuilds
  // the list and is looked for again; if still absent, no port is checked.
  if (!SelectPort(timer.Port)) {
    RefreshPortList();
    SelectPort(timer.Port);
  }
  QString text = QString::fromStdString(FoundTimerMessage(timer));
  // With three timers found, the label shows the first one's message and " (and 2 more)".
  if (found.size() > 1)
    text += QStringLiteral(" (and %1 more)").arg(static_cast<int>(found.size() - 1));
  Detect_Timer_Label->setText(text);
}

// Item 3 (four lanes) gives 5 grid rows; names and colours of lanes dropped earlier come back when
// the count grows again.
void TTrack_Setup_Frm::Lanes_ComboBoxChange() {
  // The title row and one row per lane.
  Lanes_StringGrid->SetRowCount(Lanes_ComboBox->currentIndex() + 2);
}

// Setting the name box's text fires its change handler, which writes the same name back into the
// row.
void TTrack_Setup_Frm::Lanes_StringGridClick() {
  const int row = Lanes_StringGrid->Row();
  Lane_Name_Edit->setText(Lanes_StringGrid->Cell(0, row));
  const QString color = Lanes_StringGrid->Cell(1, row);
  Lane_Color_Edit->setText(color);
  ShowLaneColor(color);
}

void TTrack_Setup_Frm::Lane_Name_EditChange() {
  Lanes_StringGrid->SetCell(0, Lanes_StringGrid->Row(), Lane_Name_Edit->text());
}

// An empty colour starts the picker at white; a cancelled picker changes nothing, and a chosen
// colour is stored as ColorToText writes it.
void TTrack_Setup_Frm::Choose_Color_ButtonClick() {
  const int row = Lanes_StringGrid->Row();
  const QString current = Lanes_StringGrid->Cell(1, row);
  QColor initial = Qt::white;
  if (!current.isEmpty())
    initial = displays::LaneColor(TextToColor(ToRaceText(current)));
  const std::optional<QColor> chosen = prompter_.ChooseColor(initial);
  if (!chosen)
    return;
  const QString text = FromRaceText(ColorToText(ColorOf(*chosen)));
  Lanes_StringGrid->SetCell(1, row, text);
  Lane_Color_Edit->setText(text);
  ShowLaneColor(text);
}

// An empty text restores the box's normal colours; a colour whose gray level is below 128 gets
// white text.
void TTrack_Setup_Frm::ShowLaneColor(const QString& text) {
  QPalette palette = normalColorBox_;
  if (!text.isEmpty()) {
    const QColor color = displays::LaneColor(TextToColor(ToRaceText(text)));
    palette.setColor(QPalette::Base, color);
    // The colour's text stays readable on a dark colour.
    palette.setColor(QPalette::Text, qGray(color.rgb()) < 128 ? Qt::white : Qt::black);
  }
  Lane_Color_Edit->setPalette(palette);
}

void TTrack_Setup_Frm::Refresh_Ports_ButtonClick() {
  RefreshPortList();
}

// Rebuilding deletes every old strip and button, so no port stays checked until SelectPort or the
// user checks one.
void TTrack_Setup_Frm::RefreshPortList() {
  const std::vector<std::string> names = ports_ ? ports_() : std::vector<std::string>();
  qDeleteAll(portButtons_);
  qDeleteAll(portStrips_);
  portButtons_.clear();
  portStrips_.clear();
  const QString yellow = QLatin1String(kPaleYellow);
  for (size_t n = 0; n < names.size(); ++n) {
    const int i = static_cast<int>(n);
    auto* strip = new QFrame(portList_);
    strip->setGeometry(kStripLeft, kEntryStep * i + 2, kStripWidth, kStripHeight);
    strip->setStyleSheet(
        QStringLiteral("QFrame { background: %1; border: 1px solid black; }").arg(yellow));
    auto* button = new QRadioButton(FromFileName(names[n]), portList_);
    // What the system says about the port: the USB adapter and its stable
    // name, which stay the same when it is plugged in elsewhere.
    const SerialPortListing listing = DescribeSerialPort(names[n]);
    button->setToolTip(FromFileName(PortListingText(listing)));
    button->setStyleSheet(
        QStringLiteral("QRadioButton { background: %1; color: black; }").arg(yellow));
    // As wide as its caption, within the strip, so a click on it selects it.
    const int width = std::min(button->sizeHint().width(), kStripWidth - 2 * kStripLeft);
    button->setGeometry(kButtonLeft, kEntryStep * i + 4, width, 17);
    button->setChecked(false);
    strip->show();
    button->show();
    portStrips_.append(strip);
    portButtons_.append(button);
  }
  // The list is as tall as its entries, e.g. three ports give 71 pixels, so the scroll area
  // scrolls only once they outgrow it.
  portList_->resize(kStripLeft + kStripWidth + 2,
                    names.empty() ? 0 : kEntryStep * static_cast<int>(names.size()) + 2);
}

std::optional<std::string> TTrack_Setup_Frm::CheckedPort() const {
  for (const QRadioButton* button : portButtons_) {
    if (button->isChecked())
      return ToFileName(button->text());
  }
  return std::nullopt;
}

bool TTrack_Setup_Frm::SelectPort(const std::string& caption) {
  const QString wanted = FromFileName(caption);
  for (QRadioButton* button : portButtons_) {
    if (button->text() == wanted) {
      button->setChecked(true);
      return true;
    }
  }
  return false;
}

// Lane list item i means i + 1 lanes, read from grid rows 1 to i + 1; texts kept in rows beyond
// are not read.
void TTrack_Setup_Frm::FillSetup(RaceSetup& setup) const {
  setup.LanesItem = Lanes_ComboBox->currentIndex();
  setup.LaneRows.clear();
  for (int row = 1; row <= setup.LanesItem + 1; ++row) {
    setup.LaneRows.push_back(LaneRow{ToRaceText(Lanes_StringGrid->Cell(0, row)),
                                     ToRaceText(Lanes_StringGrid->Cell(1, row))});
  }
  setup.Timer = TimerKindOfListItem(Timer_Combo->currentIndex());
  setup.CheckedPort = CheckedPort();
}

// The port list is rebuilt only when the race names a port; a lane list index that changes also
// refits the grid to LanesItem + 2 rows through its handler.
void TTrack_Setup_Frm::ShowLoaded(const LoadedRaceView& view) {
  if (view.Timer)
    Timer_Combo->setCurrentIndex(TimerListItem(*view.Timer));
  if (view.TimerPort) {
    RefreshPortList();
    SelectPort(*view.TimerPort);
  }
  const int lanes = static_cast<int>(view.LaneRows.size());
  Lanes_StringGrid->SetRowCount(lanes + 1);
  for (int i = 0; i < lanes; ++i) {
    Lanes_StringGrid->SetCell(0, i + 1, FromRaceText(view.LaneRows[i].first));
    Lanes_StringGrid->SetCell(1, i + 1, FromRaceText(view.LaneRows[i].second));
  }
  Lanes_ComboBox->setCurrentIndex(view.LanesItem);
}

}  // namespace velmora
