/*
 * The main race window: it builds its controls, shows the race on the board, on-deck grid and
 * leader box, and turns clicks, timer lines, ticks and countdowns into calls on the race and its
 * timer control. Most handlers run their work through RunGuarded with the prompter. Work that
 * changes the race holds a RaceChangeScope, and raceChanges_ counts the changes open. While a
 * change is open or a prompter message is shown, timer lines and auto-progression steps wait in
 * pending_, and HandlePending replays them in order once nothing blocks. RaceChanged is held back
 * until the outermost change ends.
 */
#include "main_unit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <utility>

#include "child_times_form.h"
#include "display_paint.h"
#include "leader_box.h"
#include "main_layout.h"
#include "on_deck_grid.h"
#include "picture_button.h"
#include "prompter.h"
#include "race_board.h"
#include "race_buttons.h"
#include "race_day_menu.h"
#include "race_display_feed.h"
#include "race_file.h"
#include "race_navigation.h"
#include "save_dialog.h"
#include "serial_port_text.h"
#include "splash.h"
#include "timer_preferences.h"

namespace velmora {

namespace {

// Pictures larger than this are not read as a logo: a stray path must not
// stall the race on show.
constexpr qint64 kMaxLogoBytes = qint64{32} * 1024 * 1024;

// Builds a path in the Qt resource system under :/buttons/; a resource that is not there gives a
// null pixmap.
QPixmap ButtonPicture(const char* name) {
  return QPixmap(QStringLiteral(":/buttons/") + QLatin1String(name));
}

}  // namespace

// The question asked before saving over the race's own file once its stamp no longer matches the
// file; the path is shown with the platform's separators.
QString ChangedOnDiskQuestion(const QString& path) {
  return QStringLiteral(
             "The file \"%1\" was changed by another program after this race was loaded or "
             "saved.\nReplacing it loses those changes. Do you want to replace it?")
      .arg(QDir::toNativeSeparators(path));
}

// timerControl_ takes notifier_ by reference, so notifier_ must already be constructed when
// timerControl_ is.
TMainForm::TMainForm(RaceState& race, RaceRandom& random, Prompter& prompter, TimerLink& link,
                     PortOutput& port, Clock& clock, QWidget* parent)
    : QWidget(parent),
      race_(race),
      random_(random),
      prompter_(prompter),
      link_(link),
      notifier_(prompter),
      timerControl_(race, random, link, port, clock, notifier_) {
  setObjectName(QStringLiteral("MainForm"));
  resize(kWidth, kHeight);
  setMinimumSize(kWidth, kMinHeight);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(grey);
  setAutoFillBackground(true);

  CreateControls();
  TimerControl_Timer = new QTimer(this);
  TimerControl_Timer->setObjectName(QStringLiteral("TimerControl_Timer"));
  // Ticks every 50 ms while running. TimerControlTick stops this timer itself once the control no
  // longer wants ticks, and StartTimer starts it again.
  TimerControl_Timer->setInterval(50);
  connect(TimerControl_Timer, &QTimer::timeout, this, &TMainForm::TimerControlTick);

  // The link calls back into this window for every line and every port error; the destructor
  // clears both handlers.
  link_.SetLineHandler([this](const std::string& line) { TimerLineReceived(line); });
  link_.SetErrorHandler([this](const std::string& message) { TimerPortFailed(message); });
  // When a prompter message closes, the lines and steps queued behind it may now run.
  prompter_.WatchClose(this, [this] { SchedulePending(); });
}

TMainForm::~TMainForm() {
  // The link and the prompter outlive this window; they must not call into
  // it any more.
  link_.SetLineHandler(nullptr);
  link_.SetErrorHandler(nullptr);
  prompter_.UnwatchClose(this);
}

// Takes only the size from the layout table; PlaceMainFormControls sets the position later. It
// loads the picture and its "-over" variant from the resources, and it shows the shortcut's native
// text in the tool tip, e.g. "Save the race (Ctrl+S)".
TPictureButton* TMainForm::CreateButton(const char* name, const char* picture, const QString& tip,
                                        const QKeySequence& shortcut) {
  auto* button = new TPictureButton(this);
  button->setObjectName(QLatin1String(name));
  button->resize(MainFormGeometry(name).size());
  const QString base = QLatin1String(picture);
  button->SetPictures(ButtonPicture((base + QStringLiteral(".png")).toLatin1().constData()),
                      ButtonPicture((base + QStringLiteral("-over.png")).toLatin1().constData()));
  button->setShortcut(shortcut);
  button->setToolTip(tip + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) +
                     QStringLiteral(")"));
  button->setAccessibleName(tip);
  return button;
}

// The order matters. Every control must exist and carry its object name before ConnectControls
// wires them and sets the tab order, and before PlaceMainFormControls looks them up by name.
// ShowRaceButtons then applies the initial buttons_ state.
void TMainForm::CreateControls() {
  CreateDisplays();
  CreateButtons();
  CreateRoundControls();
  CreateNamedSettings();
  CreateReportsMenu();
  CreateRaceDayMenu();
  // The title stays readable over the board's top edge.
  Race_Name_Label->raise();
  Logo_Picture->raise();
  ConnectControls();
  PlaceMainFormControls(*this);
  ShowRaceButtons();
}

void TMainForm::CreateDisplays() {
  RaceBoard1 = new TRaceBoard(this);
  RaceBoard1->setObjectName(QStringLiteral("RaceBoard1"));
  OnDeckGrid1 = new TOnDeckGrid(this);
  OnDeckGrid1->setObjectName(QStringLiteral("OnDeckGrid1"));
  LeaderBox1 = new TLeaderBox(this);
  LeaderBox1->setObjectName(QStringLiteral("LeaderBox1"));

  // The title may reach a little into the board below it; it is painted
  // above the board and without a background of its own, so nothing of it
  // is cut off.
  Race_Name_Label = new QLabel(QStringLiteral("Velmora"), this);
  Race_Name_Label->setObjectName(QStringLiteral("Race_Name_Label"));
  Race_Name_Label->setTextFormat(Qt::PlainText);  // the race's name, as typed
  Race_Name_Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont title(QStringLiteral("Arial"), 32, QFont::Bold);
  Race_Name_Label->setFont(title);
  QPalette yellow = Race_Name_Label->palette();
  yellow.setColor(QPalette::WindowText, Qt::yellow);
  Race_Name_Label->setPalette(yellow);
  Race_Name_Label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The height comes from the title font; PlaceMainFormControls keeps this height and stretches
  // the width to the window's.
  Race_Name_Label->resize(kWidth, QFontMetrics(title).height());

  Logo_Picture = new QLabel(this);
  Logo_Picture->setObjectName(QStringLiteral("Logo_Picture"));
  // Scaled to the row's 73 x 41 box whatever the picture's own size.
  Logo_Picture->setScaledContents(true);
  // Stays hidden until ShowLogo loads a picture.
  Logo_Picture->hide();
}

void TMainForm::CreateButtons() {
  // Each row holds a pointer to member, so one loop can create every picture button and store it
  // in its own field.
  struct ButtonRow {
    TPictureButton* TMainForm::*Member;
    const char* Name;
    const char* Picture;
    QString Tip;
    QKeySequence Shortcut;
  };
  const ButtonRow rows[] = {
      {&TMainForm::Prev_Heat_Button, "Prev_Heat_Button", "prev", tr("Previous heat"),
       QKeySequence(Qt::Key_PageUp)},
      {&TMainForm::Next_Heat_Button, "Next_Heat_Button", "next", tr("Next heat"),
       QKeySequence(Qt::Key_PageDown)},
      {&TMainForm::StartStop_Timer_Button, "StartStop_Timer_Button", "setoff",
       tr("Start or stop the heat"), QKeySequence(Qt::Key_F5)},
      {&TMainForm::Results_Button, "Results_Button", "results", tr("Car statistics"),
       QKeySequence(tr("Ctrl+T"))},
      {&TMainForm::Reports_Button, "Reports_Button", "reports", tr("Reports and awards"),
       QKeySequence(tr("Ctrl+R"))},
      {&TMainForm::New_Race_Button, "New_Race_Button", "newrace", tr("New race"),
       QKeySequence(QKeySequence::New)},
      {&TMainForm::Manual_TimeEntry_Button, "Manual_TimeEntry_Button", "manual",
       tr("Enter times by hand"), QKeySequence(tr("Ctrl+E"))},
      {&TMainForm::Load_Race_Button, "Load_Race_Button", "load", tr("Load a saved race"),
       QKeySequence(QKeySequence::Open)},
      {&TMainForm::Save_Race_Button, "Save_Race_Button", "save", tr("Save the race"),
       QKeySequence(QKeySequence::Save)},
  };
  // Every name here must have a row in the layout table, or CreateButton resizes the button to an
  // empty size.
  for (const ButtonRow& row : rows)
    this->*row.Member = CreateButton(row.Name, row.Picture, row.Tip, row.Shortcut);
  // Replaces the start/stop pictures that CreateButton loaded with the idle pair.
  ShowStartPictures(false);
}

void TMainForm::CreateRoundControls() {
  Round_Label = new QLabel(QStringLiteral("Round:"), this);
  Round_Label->setObjectName(QStringLiteral("Round_Label"));
  // Its layout row has an empty size, so the label keeps the size it fits its text to here.
  Round_Label->adjustSize();

  Rounds_ComboBox = new QComboBox(this);
  Rounds_ComboBox->setObjectName(QStringLiteral("Rounds_ComboBox"));
  // A first item until FillRoundsList fills the list from a race.
  Rounds_ComboBox->addItem(QString::fromStdString(RoundCaption(1, {})));
  Rounds_ComboBox->setToolTip(tr("Choose the round on show"));

  AutomaticProgression_CheckBox = new QCheckBox(QStringLiteral("Progress automatically"), this);
  AutomaticProgression_CheckBox->setObjectName(QStringLiteral("AutomaticProgression_CheckBox"));
  // The caption only just fits its box beside the delay list.
  AutomaticProgression_CheckBox->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));

  AutoProgressionDelay_ComboBox = new QComboBox(this);
  AutoProgressionDelay_ComboBox->setObjectName(QStringLiteral("AutoProgressionDelay_ComboBox"));
  // Six items, 5 to 30 seconds. Index i stands for (i + 1) * 5 seconds, which is how TimerEffect
  // reads it back.
  for (int seconds = 5; seconds <= 30; seconds += 5)
    AutoProgressionDelay_ComboBox->addItem(QString::number(seconds) + QStringLiteral(" sec"));
  // Index 2 is 15 seconds.
  AutoProgressionDelay_ComboBox->setCurrentIndex(2);
  // A narrow arrow leaves room for "30 sec" in the small box.
  AutoProgressionDelay_ComboBox->setStyleSheet(
      QStringLiteral("QComboBox { padding-left: 3px; } QComboBox::drop-down { width: 12px; }"));
  AutoProgressionDelay_ComboBox->setToolTip(tr("Time from a heat's result to the next start"));
  // Shown only while the progression box is ticked.
  AutoProgressionDelay_ComboBox->hide();

  AutomaticProgression_Timer = new QTimer(this);
  AutomaticProgression_Timer->setObjectName(QStringLiteral("AutomaticProgression_Timer"));

  Help_Button = new QPushButton(QStringLiteral("Help"), this);
  Help_Button->setObjectName(QStringLiteral("Help_Button"));
  Help_Button->hide();
}

void TMainForm::CreateNamedSettings() {
  // The dialogs are the prompter's; these carry their settings by name.
  const std::pair<const char*, const char*> dialogs[] = {{"SaveDialog1", kSaveRaceFilter},
                                                         {"OpenDialog1", kOpenRaceFilter},
                                                         {"Reports_SaveDialog", kReportsFilter}};
  for (const auto& [name, filter] : dialogs) {
    auto* dialog = new QObject(this);
    dialog->setObjectName(QLatin1String(name));
    // The same filter strings the prompter's open and save calls use.
    dialog->setProperty("filter", QString::fromLatin1(filter));
  }
  // Likewise the serial port: the link is the program's, its settings are
  // found here by name.
  auto* comPort = new QObject(this);
  comPort->setObjectName(QStringLiteral("ComPort1"));
  // The settings of the standard timer port, kept as properties for whatever reads them by object
  // name.
  comPort->setProperty("BaudRate", kStandardTimerPort.BaudRate);
  comPort->setProperty("DataBits", kStandardTimerPort.DataBits);
  comPort->setProperty("Parity", QString::fromLatin1(ParityName(kStandardTimerPort.Parity)));
  comPort->setProperty("StopBits", kStandardTimerPort.StopBits);
  comPort->setProperty("FlowControl", QStringLiteral("None"));
}

void TMainForm::CreateReportsMenu() {
  Reports_Menu = new QMenu(this);
  Reports_Menu->setObjectName(QStringLiteral("Reports_Menu"));
  const std::pair<const char*, const char*> items[] = {
      {"RaceSheduleSheet1", "Generate Race Shedule Sheet"},
      {"LaneStatistics1", "Generate Lane Statistics"},
      {"DetailedRacerInfo1", "Generate Detailed Racer Info"},
      {"RaceResults1", "Generate Race Results"},
      {"Awards1", "Awards"}};
  // Must stay in the same order as items: entry i of one goes with entry i of the other.
  void (TMainForm::*handlers[])() = {
      &TMainForm::RaceSheduleSheet1Click, &TMainForm::LaneStatistics1Click,
      &TMainForm::DetailedRacerInfo1Click, &TMainForm::RaceResults1Click, &TMainForm::Awards1Click};
  for (size_t i = 0; i < std::size(items); ++i) {
    QAction* action = Reports_Menu->addAction(QLatin1String(items[i].second));
    action->setObjectName(QLatin1String(items[i].first));
    connect(action, &QAction::triggered, this, handlers[i]);
  }
}

void TMainForm::ConnectControls() {
  connect(Prev_Heat_Button, &QAbstractButton::clicked, this, &TMainForm::Prev_Heat_ButtonClick);
  connect(Next_Heat_Button, &QAbstractButton::clicked, this, &TMainForm::Next_Heat_ButtonClick);
  connect(StartStop_Timer_Button, &QAbstractButton::clicked, this,
          &TMainForm::StartStop_Timer_ButtonClick);
  connect(Results_Button, &QAbstractButton::clicked, this, &TMainForm::Results_ButtonClick);
  connect(Reports_Button, &QAbstractButton::clicked, this, &TMainForm::Reports_ButtonClick);
  connect(New_Race_Button, &QAbstractButton::clicked, this, &TMainForm::New_Race_ButtonClick);
  connect(Manual_TimeEntry_Button, &QAbstractButton::clicked, this,
          &TMainForm::Manual_TimeEntry_ButtonClick);
  connect(Load_Race_Button, &QAbstractButton::clicked, this, &TMainForm::Load_Race_ButtonClick);
  connect(Save_Race_Button, &QAbstractButton::clicked, this, &TMainForm::Save_Race_ButtonClick);
  // Ticked by a click, the keyboard or from code: the delay list follows.
  connect(AutomaticProgression_CheckBox, &QCheckBox::toggled, this,
          &TMainForm::AutomaticProgression_CheckBoxClick);
  connect(AutomaticProgression_Timer, &QTimer::timeout, this,
          &TMainForm::AutomaticProgression_TimerTimer);
  // A choice in the list is a change of the current item, or the same item
  // chosen again; the list's own refills never count.
  connect(Rounds_ComboBox, &QComboBox::currentIndexChanged, this, [this] {
    // A user's choice brings `activated` right after this, in the same event.
    roundChangedByUser_ = true;
    // Cleared on the next pass of the event loop, so a change made from code that no `activated`
    // follows does not leave the flag set.
    QTimer::singleShot(0, this, [this] { roundChangedByUser_ = false; });
    Rounds_ComboBoxChange();
  });
  connect(Rounds_ComboBox, &QComboBox::activated, this, [this] {
    // An `activated` right after an index change is the same choice, already handled. Only
    // choosing the current item again, which changes no index, reaches Rounds_ComboBoxChange here.
    if (!roundChangedByUser_)
      Rounds_ComboBoxChange();
    roundChangedByUser_ = false;
  });

  // Tab moves through these in this order, from the heat buttons to the race day button.
  QWidget* order[] = {Prev_Heat_Button,
                      Next_Heat_Button,
                      StartStop_Timer_Button,
                      Results_Button,
                      Reports_Button,
                      New_Race_Button,
                      Manual_TimeEntry_Button,
                      Load_Race_Button,
                      Save_Race_Button,
                      Rounds_ComboBox,
                      AutomaticProgression_CheckBox,
                      AutoProgressionDelay_ComboBox,
                      RaceDay_Button};
  // Starts at 1 so that each control is chained to the one before it.
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

void TMainForm::CreateRaceDayMenu() {
  RaceDay_Menu = new TRaceDayMenu(this);
  // Below the leader box, in the window's free corner: no control of the
  // race moves for it.
  RaceDay_Button = new QPushButton(tr("Race day"), this);
  RaceDay_Button->setObjectName(QStringLiteral("RaceDay_Button"));
  // Only the size comes from the table; PlaceMainFormControls positions the button later.
  RaceDay_Button->resize(MainFormGeometry("RaceDay_Button").size());
  RaceDay_Button->setShortcut(QKeySequence(tr("Ctrl+D")));
  RaceDay_Button->setToolTip(
      tr("Race day tools (%1)").arg(RaceDay_Button->shortcut().toString(QKeySequence::NativeText)));
  connect(RaceDay_Button, &QAbstractButton::clicked, this, &TMainForm::RaceDay_ButtonClick);
}

void TMainForm::RaceDay_ButtonClick() {
  PopupMenu(RaceDay_Menu, RaceDay_Button);
}

// Any context menu request that reaches the window opens the race day menu at the pointer.
void TMainForm::contextMenuEvent(QContextMenuEvent* event) {
  RaceDay_Menu->popup(event->globalPos());
  event->accept();
}

// When the pointer is over the window, as after a click, the menu opens there. Otherwise, as when
// a shortcut is pressed with the pointer elsewhere, it opens below the button's bottom-left
// corner.
void TMainForm::PopupMenu(QMenu* menu, QWidget* button) {
  QPoint at = QCursor::pos();
  if (!rect().contains(mapFromGlobal(at)))
    at = button->mapToGlobal(QPoint(0, button->height()));
  menu->popup(at);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The displays keep their distance to the right and bottom edges, the
  // buttons theirs to the bottom; the title spans the width.
  PlaceMainFormControls(*this);
}

// ---------------------------------------------------------------------------
// Showing the race

void TMainForm::InitRaceDisplays() {
  // Sets up the lanes, the title and the logo for the race now on show, then runs the per-heat
  // refresh.
  ShowRaceLanes(race_, *RaceBoard1, *OnDeckGrid1);
  // Shown as plain text, as set in CreateDisplays.
  Race_Name_Label->setText(displays::ToDisplayText(race_.RaceName));
  ShowLogo();
  ApplyRaceButtons(RaceButtonEvent::kRaceShown);
  RefreshRaceDisplays();
}

void TMainForm::RefreshRaceDisplays() {
  // After the heat is shown, the rounds list and buttons are brought up to date and all three
  // displays repaint. RaceShown is sent last.
  ShowRaceHeat(race_, *RaceBoard1, *OnDeckGrid1, *LeaderBox1);
  FillRoundsList();
  ApplyRaceButtons(RaceButtonEvent::kRefreshed);
  RaceBoard1->Paint();
  OnDeckGrid1->Paint();
  LeaderBox1->Paint();
  emit RaceShown();
}

void TMainForm::NoteRaceChanged() {
  RefreshRaceDisplays();
  MarkRaceChanged();
}

void TMainForm::MarkRaceChanged() {
  // unsaved_ and the title change at once; only the RaceChanged signal may be held back.
  unsaved_ = true;
  raceChangedPending_ = true;
  ShowWindowTitle();
  // Inside a change the race may be half done; RaceChanged waits for its end.
  if (raceChanges_ == 0) {
    raceChangedPending_ = false;
    emit RaceChanged();
  }
}

// When the title is switched off, it goes back to the bare caption; a title that was never set
// stays empty.
void TMainForm::SetTitleShowsFile(bool on) {
  if (on == titleShowsFile_)
    return;
  titleShowsFile_ = on;
  if (on)
    ShowWindowTitle();
  else if (!windowTitle().isEmpty())
    setWindowTitle(QString::fromLatin1(kMainWindowCaption));
}

void TMainForm::ShowWindowTitle() {
  if (!titleShowsFile_)
    return;
  // For example, an unsaved race from pack.race gives the caption plus " - pack.race *". With no
  // file, a race that has rounds or racers shows " - new race" instead.
  QString title = QString::fromLatin1(kMainWindowCaption);
  if (!raceFile_.isEmpty())
    title += QStringLiteral(" - ") + QFileInfo(raceFile_).fileName();
  else if (race_.RoundCount > 0 || race_.RacerCount > 0)
    title += tr(" - new race");
  if (unsaved_)
    title += QStringLiteral(" *");
  setWindowTitle(title);
}

void TMainForm::FillRoundsList() {
  // Signals are blocked so the refill does not count as a choice of round. The count is the
  // smaller of RoundCount and the rounds held, so Rounds is never indexed past its end.
  const QSignalBlocker quiet(Rounds_ComboBox);
  Rounds_ComboBox->clear();
  const int32_t rounds =
      std::min<int64_t>(race_.RoundCount, static_cast<int64_t>(race_.Rounds.size()));
  for (int32_t r = 0; r < rounds; ++r) {
    Rounds_ComboBox->addItem(
        displays::ToDisplayText(RoundCaption(r + 1, race_.Rounds[static_cast<size_t>(r)].Name)));
  }
  // An out-of-range CurrentRound selects nothing: 0 gives index -1, and 5 with 3 rounds gives 4,
  // which is not below 3, so -1 too.
  Rounds_ComboBox->setCurrentIndex(race_.CurrentRound - 1 < rounds ? race_.CurrentRound - 1 : -1);
}

bool TMainForm::RaceWithoutRounds() const {
  return ButtonFactsOf(race_).WithoutRounds;
}

void TMainForm::SetScoreCaption(const std::string& caption) {
  LeaderBox1->SetScoreType(caption);
  LeaderBox1->Paint();
}

void TMainForm::ShowLogo() {
  // The logo is read only from a regular file no larger than kMaxLogoBytes. Otherwise, or when
  // loading fails, the null pixmap clears the label and hides it.
  const QFileInfo file(QString::fromStdString(race_.LogoPath));
  QPixmap logo;
  if (!race_.LogoPath.empty() && file.isFile() && file.size() <= kMaxLogoBytes)
    logo.load(file.filePath());
  Logo_Picture->setPixmap(logo);
  Logo_Picture->setVisible(!logo.isNull());
}

void TMainForm::ApplyRaceButtons(RaceButtonEvent event) {
  // The next button state is worked out from the current one, the event and facts about the race,
  // and then shown.
  buttons_ = UpdateRaceButtons(buttons_, event, ButtonFactsOf(race_));
  ShowRaceButtons();
}

void TMainForm::ShowRaceButtons() {
  // Only these five buttons and the rounds list are enabled or disabled here; the other controls
  // are not touched.
  Prev_Heat_Button->setEnabled(buttons_.Heat);
  Next_Heat_Button->setEnabled(buttons_.Heat);
  // Another round chosen while a heat runs would take its result.
  Rounds_ComboBox->setEnabled(buttons_.Heat);
  StartStop_Timer_Button->setEnabled(buttons_.StartStop);
  Manual_TimeEntry_Button->setEnabled(buttons_.ManualEntry);
  New_Race_Button->setEnabled(buttons_.NewRace);
}

void TMainForm::ShowStartPictures(bool running) {
  if (running) {
    StartStop_Timer_Button->SetPictures(ButtonPicture("stopoff.gif"), ButtonPicture("stopon.gif"));
  } else {
    StartStop_Timer_Button->SetPictures(ButtonPicture("setoff.gif"), ButtonPicture("seton.gif"));
  }
}

// ---------------------------------------------------------------------------
// Moving between heats and rounds

void TMainForm::Next_Heat_ButtonClick() {
  RunGuarded(prompter_, [this] {
    // A race without rounds has no heat to move to.
    if (RaceWithoutRounds())
      return;
    NextHeat(race_);
    RaceBoard1->SetCurrentHeat(race_.CurrentHeat);
    // Each racer of the new current heat on the board gets a default-constructed Currency as its
    // time before the refresh.
    for (auto& racer : RaceBoard1->CurrentRacers().Items)
      racer.Time = Currency();
    ApplyRaceButtons(RaceButtonEvent::kHeatMoved);
    RefreshRaceDisplays();
  });
}

void TMainForm::Prev_Heat_ButtonClick() {
  RunGuarded(prompter_, [this] {
    if (RaceWithoutRounds())
      return;
    PreviousHeat(race_);
    ApplyRaceButtons(RaceButtonEvent::kHeatMoved);
    RefreshRaceDisplays();
  });
}

void TMainForm::Rounds_ComboBoxChange() {
  RunGuarded(prompter_, [this] {
    // With a heat running, the list's choice is replaced by the race's current round.
    if (timerControl_.TimerRunning()) {
      // The list is disabled meanwhile; a choice made from code is undone.
      FillRoundsList();
      return;
    }
    // When ChooseRound returns false, the displays stay as they were.
    if (!ChooseRound(race_, Rounds_ComboBox->currentIndex()))
      return;
    // Calls the namespace-level InitRaceDisplays with the race and this window, not this class's
    // member of the same name.
    velmora::InitRaceDisplays(race_, *this);
  });
}

// ---------------------------------------------------------------------------
// The timer

void TMainForm::StartStop_Timer_ButtonClick() {
  RunGuarded(prompter_, [this] {
    if (timerControl_.TimerRunning())
      StopTimer();
    else
      StartTimer();
  });
}

void TMainForm::StartTimer() {
  // A race without rounds cannot start the timer.
  if (race_.RoundCount <= 0)
    return;
  // The preferences as they are now: the preferences window may have
  // changed them since the last Start.
  timerControl_.SetSettings(LoadTimerControlSettings());
  try {
    timerControl_.Start();
  } catch (const SerialPortError& error) {
    // The start is undone: not running, the buttons as before the click, so
    // the next click on Start tries again.
    prompter_.Error(SerialPortMessage(error.what()));
    return;
  }
  // The tick timer runs only when the control asks for ticks.
  if (timerControl_.Ticking())
    TimerControl_Timer->start();
  ShowStartPictures(true);
  ApplyRaceButtons(RaceButtonEvent::kTimerStarted);
  RefreshRaceDisplays();
}

void TMainForm::StopTimer() {
  // Stop always goes through, running or not: the control stops, the idle pictures return and
  // kTimerStopped goes to the buttons.
  TimerControl_Timer->stop();
  timerControl_.Stop();
  ShowStartPictures(false);
  ApplyRaceButtons(RaceButtonEvent::kTimerStopped);
  RefreshRaceDisplays();
}

void TMainForm::EndRaceChange() {
  // Runs as each change ends. Only the outermost one, once the count is back at zero, sends a held
  // RaceChanged and then RaceChangeEnded. Queued work is then scheduled in every case.
  --raceChanges_;
  if (raceChanges_ == 0) {
    if (raceChangedPending_) {
      raceChangedPending_ = false;
      emit RaceChanged();
    }
    emit RaceChangeEnded();
  }
  SchedulePending();
}

bool TMainForm::MustWait() const {
  // Anything arriving while a change is in progress or a message is open must queue.
  return raceChanges_ > 0 || prompter_.IsOpen();
}

void TMainForm::SchedulePending() {
  // Deferred to the event loop instead of run here, so queued lines never run inside the change or
  // the message close that just ended.
  if (!MustWait() && !pending_.empty())
    QTimer::singleShot(0, this, &TMainForm::HandlePending);
}

void TMainForm::HandlePending() {
  // Each entry is a timer line or, as nullopt, an auto-progression step. MustWait is checked again
  // before each entry, so one that opens a message or leaves a change open stops the loop with the
  // rest still queued.
  while (!MustWait() && !pending_.empty()) {
    std::optional<std::string> next = std::move(pending_.front());
    pending_.pop_front();
    if (next)
      TimerLineReceived(*next);
    else
      AutomaticProgression_TimerTimer();
  }
}

void TMainForm::TimerLineReceived(const std::string& line) {
  // Kept in arrival order, as many as come (a message may stay open for
  // minutes while the timer talks on).
  if (MustWait()) {
    pending_.push_back(line);
    return;
  }
  // The scope keeps raceChanges_ above zero for the whole line, so any line that arrives while
  // this one is handled queues behind it.
  const RaceChangeScope change(this);
  RunGuarded(prompter_, [&] {
    TimerLineOutcome outcome;
    // Round and heat are noted before the line is applied, so listeners learn which heat the line
    // was for even if handling it moves the race on.
    outcome.Round = race_.CurrentRound;
    outcome.Heat = race_.CurrentHeat;
    // The check runs only when one is set and the control is armed to record; a false answer
    // declines the line.
    if (timerResultCheck_ && timerControl_.RecordingArmed() && !timerResultCheck_(line)) {
      // Declined: nothing recorded, the heat stays started for a rerun.
      outcome.Declined = true;
      emit TimerLineHandled(line, outcome);
      return;
    }
    outcome.Effect = timerControl_.LineReceived(line);
    emit TimerLineHandled(line, outcome);
    // TimerLineHandled goes out before TimerEffect changes the displays.
    TimerEffect(outcome.Effect);
  });
}

void TMainForm::TimerControlTick() {
  // A message box or a change of the race on show comes first; the tick
  // comes again.
  if (MustWait())
    return;
  // The tick timer stops itself once the control no longer wants ticks.
  if (!timerControl_.Ticking()) {
    TimerControl_Timer->stop();
    return;
  }
  const RaceChangeScope change(this);
  RunGuarded(prompter_, [&] {
    // A tick with no effect changes nothing.
    if (const std::optional<TimerLineEffect> effect = timerControl_.Tick())
      TimerEffect(*effect);
  });
}

void TMainForm::TimerEffect(TimerLineEffect effect) {
  if (effect == TimerLineEffect::kRecorded)
    MarkRaceChanged();
  // A line that changed nothing (junk, a result nobody started, a heat
  // without a finish) leaves the window as it was: the heat still waits.
  if (!EndsTheWait(effect))
    return;
  ApplyRaceButtons(RaceButtonEvent::kWaitEnded);
  ShowStartPictures(false);
  // For example, delay index 2 gives (2 + 1) * 5000 = 15000 ms before the next heat starts.
  if (AutomaticProgression_CheckBox->isChecked()) {
    AutomaticProgression_Timer->setInterval((AutoProgressionDelay_ComboBox->currentIndex() + 1) *
                                            5000);
    AutomaticProgression_Timer->start();
  }
  RefreshRaceDisplays();
}

void TMainForm::TimerPortFailed(const std::string& message) {
  // The link has closed itself; the race and the buttons stay as they are,
  // and Stop still restores them.
  RunGuarded(prompter_, [&] { prompter_.Error(SerialPortMessage(message)); });
}

void TMainForm::AutomaticProgression_TimerTimer() {
  // Whether it comes from the countdown or is replayed from pending_, a step that must wait stops
  // the countdown and queues itself once, so it is neither lost nor repeated by the timer.
  if (MustWait()) {
    AutomaticProgression_Timer->stop();
    pending_.push_back(std::nullopt);
    return;
  }
  const RaceChangeScope change(this);
  RunGuarded(prompter_, [this] {
    // Moves on through the same handler as the button. The countdown timer repeats, so it is
    // stopped here, and the timer starts for the new heat unless it already runs.
    Next_Heat_ButtonClick();
    AutomaticProgression_Timer->stop();
    if (!timerControl_.TimerRunning())
      StartTimer();
  });
}

void TMainForm::AutomaticProgression_CheckBoxClick() {
  // Clearing the box leaves a running countdown alone.
  AutoProgressionDelay_ComboBox->setVisible(AutomaticProgression_CheckBox->isChecked());
}

// ---------------------------------------------------------------------------
// Other windows and files

void TMainForm::New_Race_ButtonClick() {
  RunGuarded(prompter_, [this] {
    // Without a wizard, nothing happens and the window stays enabled.
    if (wizard_ == nullptr)
      return;
    setEnabled(false);
    wizard_->OpenForNewRace();
  });
}

void TMainForm::Manual_TimeEntry_ButtonClick() {
  RunGuarded(prompter_, [this] {
    // Entering times by hand needs a time-entry window and a race with rounds.
    if (timeEntry_ == nullptr || race_.RoundCount <= 0)
      return;
    timeEntry_->Open();
  });
}

void TMainForm::Load_Race_ButtonClick() {
  RunGuarded(prompter_, [this] {
    const QString path = prompter_.OpenFile(QString::fromLatin1(kOpenRaceFilter), QString(),
                                            QStringLiteral("OpenDialog1"));
    // An empty path loads nothing.
    if (!path.isEmpty())
      LoadRaceFile(path);
  });
}

void TMainForm::LoadRaceFile(const QString& path) {
  const RaceChangeScope change(this);
  RunGuarded(prompter_, [&] {
    // Taken before reading: a change made while the file is read shows at
    // the next save.
    const FileStamp stamp = StampOf(path);
    const LoadedRaceView view = LoadRace(race_, path.toStdString(), random_, notifier_, *this);
    // Remembered only after LoadRace returns, so a load that does not finish leaves the previous
    // file and stamp in place.
    RememberRaceFile(path, stamp);
    if (view.ScoreCaption)
      SetScoreCaption(*view.ScoreCaption);
    if (wizard_)
      wizard_->ShowLoadedRace(view);
    RefreshRaceDisplays();
    emit RaceReplaced();
    // MarkRaceChanged sets unsaved_, which is then cleared again: listeners still get RaceChanged,
    // but the title loses its star.
    MarkRaceChanged();
    unsaved_ = false;  // the race is what its file holds
    ShowWindowTitle();
  });
}

// Loads the race from a copy, lets adjust change it, then ties it to ownFile with a stamp taken
// now, or to no file at all. It returns false when the work stops before its end. Unlike
// LoadRaceFile, unsaved_ stays set, so the restored race shows as unsaved.
bool TMainForm::RestoreRace(const QString& copy, const QString& ownFile,
                            const std::function<void(RaceState&)>& adjust) {
  const RaceChangeScope change(this);
  bool restored = false;
  RunGuarded(prompter_, [&] {
    const LoadedRaceView view = LoadRace(race_, copy.toStdString(), random_, notifier_, *this);
    if (adjust)
      adjust(race_);
    if (ownFile.isEmpty()) {
      raceFile_.clear();
      raceFileStamp_ = FileStamp();
      emit RaceFileChanged();
    } else {
      RememberRaceFile(ownFile, StampOf(ownFile));
    }
    if (view.ScoreCaption)
      SetScoreCaption(*view.ScoreCaption);
    if (wizard_)
      wizard_->ShowLoadedRace(view);
    RefreshRaceDisplays();
    emit RaceReplaced();
    MarkRaceChanged();
    restored = true;
  });
  return restored;
}

void TMainForm::Save_Race_ButtonClick() {
  RunGuarded(prompter_, [this] {
    // The state before any race would be an empty race over a chosen file.
    if (race_.RoundCount <= 0 && race_.RacerCount <= 0) {
      prompter_.Information(QString::fromLatin1(kNothingToSaveMessage));
      return;
    }
    // ChooseSaveFile starts from the current file. It is given a function that turns the chosen
    // name into RaceFilePath's form, and SaveQuestion to decide what to ask about the target.
    const QString path = ChooseSaveFile(
        prompter_, QString::fromLatin1(kSaveRaceFilter), raceFile_, QStringLiteral("SaveDialog1"),
        [](const QString& chosen) {
          return QString::fromStdString(RaceFilePath(chosen.toStdString()));
        },
        [this](const QString& target) { return SaveQuestion(target); });
    if (path.isEmpty())
      return;
    // SaveRace returns the path it wrote, which may differ from the one chosen; that path and a
    // fresh stamp become the race's file.
    const QString written = QString::fromStdString(SaveRace(race_, path.toStdString()));
    RememberRaceFile(written, StampOf(written));
    unsaved_ = false;
    ShowWindowTitle();
    emit RaceSaved();
  });
}

QString TMainForm::SaveQuestion(const QString& path) const {
  const QFileInfo target(path);
  // canonicalFilePath is empty for a file that does not exist, hence the exists() test before the
  // two paths are compared.
  const bool ownFile = !raceFile_.isEmpty() && target.exists() &&
                       target.canonicalFilePath() == QFileInfo(raceFile_).canonicalFilePath();
  if (!ownFile)
    return AskBeforeReplacing(path);
  // Saving the race over its own file is what Save is for; only a change
  // by someone else since then is worth a question.
  if (StampOf(path) == raceFileStamp_)
    return QString();
  return ChangedOnDiskQuestion(path);
}

void TMainForm::RememberRaceFile(const QString& path, const FileStamp& stamp) {
  // Stored as an absolute path, so the title and the comparison in SaveQuestion do not depend on
  // the current directory.
  raceFile_ = QFileInfo(path).absoluteFilePath();
  raceFileStamp_ = stamp;
  ShowWindowTitle();
  emit RaceFileChanged();
}

// A race made by the wizard has no file yet. MarkRaceChanged then gives the title a star, and " -
// new race" once the race has rounds or racers.
void TMainForm::NewRaceCreated() {
  raceFile_.clear();
  raceFileStamp_ = FileStamp();
  emit RaceFileChanged();
  emit RaceReplaced();
  MarkRaceChanged();
}

void TMainForm::Results_ButtonClick() {
  // This and the report entries below do nothing while no reports object is set.
  RunGuarded(prompter_, [this] {
    if (reports_)
      reports_->OpenStatistics();
  });
}

void TMainForm::Reports_ButtonClick() {
  // The report entries are chosen from the menu built in CreateReportsMenu.
  PopupMenu(Reports_Menu, Reports_Button);
}

void TMainForm::RaceSheduleSheet1Click() {
  RunGuarded(prompter_, [this] {
    if (reports_)
      reports_->GenerateScheduleSheet();
  });
}

void TMainForm::LaneStatistics1Click() {
  RunGuarded(prompter_, [this] {
    if (reports_)
      reports_->GenerateLaneStatistics();
  });
}

void TMainForm::DetailedRacerInfo1Click() {
  RunGuarded(prompter_, [this] {
    if (reports_)
      reports_->OpenDetailedResults();
  });
}

void TMainForm::RaceResults1Click() {
  RunGuarded(prompter_, [this] {
    if (reports_)
      reports_->OpenRaceResults();
  });
}

void TMainForm::Awards1Click() {
  RunGuarded(prompter_, [this] {
    if (reports_)
      reports_->OpenAwards();
  });
}

// ---------------------------------------------------------------------------
// Shown and closed

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Coming back from minimised is not a new showing.
  if (event->spontaneous())
    return;
  // The hook is taken out before it runs, so it runs at most once even if the window is shown
  // again. A true answer skips loading the startup race file.
  if (firstShowHook_) {
    const std::function<bool()> hook = std::exchange(firstShowHook_, nullptr);
    if (hook())
      return;
  }
  if (!startupRaceFile_.isEmpty())
    LoadRaceFile(startupRaceFile_);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // leave starts false, so a question that is cut short keeps the window open.
  bool leave = false;
  RunGuarded(prompter_,
             [&] { leave = prompter_.WarningQuestion(QString::fromLatin1(kExitQuestion)); });
  if (!leave) {
    event->ignore();
    return;
  }
  // On leaving, the countdown, the tick timer and the timer control all stop before ExitConfirmed
  // is sent.
  AutomaticProgression_Timer->stop();
  TimerControl_Timer->stop();
  timerControl_.Stop();
  emit ExitConfirmed();
  event->accept();
}

}  // namespace velmora
