/*
 * Shows what passes over a monitored timer link as it happens and lets the user type commands to
 * the timer. The constructor registers LinkEvent as the link's observer and connects the main
 * form's TimerLineHandled and RaceShown signals; the destructor clears the observer. Each received
 * line becomes a row whose third cell says "waiting" and is queued in waiting_; when LineHandled
 * later reports that line's outcome, the oldest queued cell is overwritten with it. Every event is
 * also written through an optional TimerLog, and the grid is trimmed in batches so it does not
 * grow without bound.
 */
#include "timer_monitor_form.h"

#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "heat_history.h"
#include "main_unit.h"
#include "prompter.h"

namespace velmora {
namespace {

QString ClockNow() {
  return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

// What a line looks like on screen: its line end and control bytes shown
// as escapes, never acted on.
QString Shown(const std::string& line) {
  return QString::fromLatin1(EscapeControls(line));
}

}  // namespace

Timer_Monitor_Form::Timer_Monitor_Form(TMainForm& main, MonitoredTimerLink& link,
                                       const std::string& logFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), link_(link) {
  setObjectName(QStringLiteral("Timer_Monitor_Form"));
  setWindowTitle(tr("Timer monitor"));
  resize(640, 420);
  // An empty folder means no TimerLog is created; Log and LogPath both check log_ before using it.
  if (!logFolder.empty())
    log_ = std::make_unique<TimerLog>(logFolder);

  Port_State_Label = new QLabel(this);
  Port_State_Label->setObjectName(QStringLiteral("Port_State_Label"));
  Port_State_Label->setTextFormat(Qt::PlainText);

  Monitor_Grid = new QTableWidget(0, 3, this);
  Monitor_Grid->setObjectName(QStringLiteral("Monitor_Grid"));
  Monitor_Grid->setHorizontalHeaderLabels({tr("Time"), tr("Line"), tr("What it did")});
  Monitor_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Monitor_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Monitor_Grid->verticalHeader()->hide();
  Monitor_Grid->horizontalHeader()->setStretchLastSection(true);
  Monitor_Grid->setColumnWidth(0, 100);
  Monitor_Grid->setColumnWidth(1, 260);
  Monitor_Grid->setWordWrap(false);

  Timer_Command_Edit = new QLineEdit(this);
  Timer_Command_Edit->setObjectName(QStringLiteral("Timer_Command_Edit"));
  Timer_Command_Edit->setPlaceholderText(tr("A command for the timer"));
  Send_Command_Button = new QPushButton(tr("Send"), this);
  Send_Command_Button->setObjectName(QStringLiteral("Send_Command_Button"));
  auto* command = new QHBoxLayout;
  command->addWidget(new QLabel(tr("Send to the timer:"), this));
  command->addWidget(Timer_Command_Edit, 1);
  command->addWidget(Send_Command_Button);

  Log_File_Label = new QLabel(this);
  Log_File_Label->setObjectName(QStringLiteral("Log_File_Label"));
  Log_File_Label->setTextFormat(Qt::PlainText);
  Log_File_Label->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Port_State_Label);
  layout->addWidget(Monitor_Grid, 1);
  layout->addLayout(command);
  layout->addWidget(Log_File_Label);

  connect(Send_Command_Button, &QPushButton::clicked, this,
          &Timer_Monitor_Form::Send_Command_ButtonClick);
  connect(Timer_Command_Edit, &QLineEdit::returnPressed, this,
          &Timer_Monitor_Form::Send_Command_ButtonClick);
  connect(&main, &TMainForm::TimerLineHandled, this, &Timer_Monitor_Form::LineHandled);
  connect(&main, &TMainForm::RaceShown, this, &Timer_Monitor_Form::ShowPortState);
  // The observer lambda captures this, so the destructor must clear it before the form goes away,
  // or the link could call into a destroyed form.
  link_.SetObserver(
      [this](MonitoredTimerLink::Event event, const std::string& text) { LinkEvent(event, text); });
  ShowPortState();
}

Timer_Monitor_Form::~Timer_Monitor_Form() {
  link_.SetObserver(nullptr);
}

void Timer_Monitor_Form::Open() {
  // The port state is read again on opening, because the link may have changed while the window
  // was hidden.
  ShowPortState();
  show();
  raise();
  activateWindow();
  // A window that was hidden did not scroll as rows were added, because AddRow scrolls only while
  // visible, so opening it jumps to the newest row.
  Monitor_Grid->scrollToBottom();
}

QString Timer_Monitor_Form::PortState() const {
  if (!link_.IsOpen())
    return tr("closed");
  const QString name = QString::fromStdString(link_.OpenName());
  // An open port is described as waiting for a heat while the main form's timer has recording
  // armed.
  if (main_.Timer().RecordingArmed())
    return tr("waiting for a heat (%1)").arg(name);
  return tr("open (%1)").arg(name);
}

QString Timer_Monitor_Form::LogPath() const {
  return log_ ? QString::fromStdString(log_->Path()) : QString();
}

void Timer_Monitor_Form::ShowPortState() {
  Port_State_Label->setText(tr("Port: %1").arg(PortState()));
  const QString path = LogPath();
  Log_File_Label->setText(path.isEmpty() ? tr("No log is written.")
                                         : tr("Log: %1").arg(QDir::toNativeSeparators(path)));
}

bool Timer_Monitor_Form::SendCommand(const std::string& bytes) {
  if (!link_.IsOpen()) {
    main_.Prompts().Information(
        tr("The timer's port is closed. Press Start on the main window to open it."));
    return false;
  }
  link_.Send(bytes);
  return true;
}

void Timer_Monitor_Form::Send_Command_ButtonClick() {
  // An empty box sends nothing. The box is cleared only after a successful send, so text typed
  // while the port is closed stays there to be sent again.
  RunGuarded(main_.Prompts(), [this] {
    const QString text = Timer_Command_Edit->text();
    if (text.isEmpty())
      return;
    if (SendCommand(text.toStdString() + kCommandEnd))
      Timer_Command_Edit->clear();
  });
}

void Timer_Monitor_Form::Log(const QString& clock, const char* kind, const std::string& text) {
  if (!log_)
    return;
  // The log gets the current date in ISO form and the same clock text the grid row shows.
  log_->Write(QDate::currentDate().toString(Qt::ISODate).toStdString(), clock.toStdString(), kind,
              text);
}

QTableWidgetItem* Timer_Monitor_Form::AddRow(const QString& clock, const std::string& line,
                                             const QString& what) {
  // Rows are removed only once the grid holds kMaxRows + kTrimRows rows. For example, at 5500 rows
  // the first 500 are removed and the new row becomes row 5001, so trimming runs once per 500 rows
  // added, not on every row.
  if (Monitor_Grid->rowCount() >= kMaxRows + kTrimRows) {
    // Lines still waiting in the rows that go are told in rows of their own.
    for (int row = 0; row < kTrimRows; ++row) {
      QTableWidgetItem* gone = Monitor_Grid->item(row, 2);
      // Queue entries that point at cells about to be deleted are dropped. When those lines are
      // handled later, they no longer match the front of the queue, so LineHandled gives them new
      // rows.
      std::erase_if(waiting_, [gone](const Waiting& w) { return w.What == gone; });
    }
    Monitor_Grid->model()->removeRows(0, kTrimRows);
  }
  const int row = Monitor_Grid->rowCount();
  Monitor_Grid->insertRow(row);
  Monitor_Grid->setItem(row, 0, new QTableWidgetItem(clock));
  Monitor_Grid->setItem(row, 1, new QTableWidgetItem(Shown(line)));
  auto* whatItem = new QTableWidgetItem(what);
  Monitor_Grid->setItem(row, 2, whatItem);
  if (isVisible())
    Monitor_Grid->scrollToBottom();
  return whatItem;
}

void Timer_Monitor_Form::LinkEvent(MonitoredTimerLink::Event event, const std::string& text) {
  const QString clock = ClockNow();
  switch (event) {
    case MonitoredTimerLink::Event::Received:
      Log(clock, "in", text);
      // A received line leaves its third cell pending and is queued with a pointer to that cell.
      // It returns early, before ShowPortState, because receiving a line does not change the
      // port's state.
      waiting_.push_back({text, AddRow(clock, text, tr("waiting: a message is open"))});
      return;
    case MonitoredTimerLink::Event::Sent:
      Log(clock, "out", text);
      AddRow(clock, text, tr("sent to the timer"));
      break;
    case MonitoredTimerLink::Event::Opened:
      Log(clock, "port", "open " + text);
      AddRow(clock, {}, tr("port open (%1)").arg(QString::fromStdString(text)));
      break;
    case MonitoredTimerLink::Event::Closed:
      Log(clock, "port", "closed " + text);
      AddRow(clock, {}, tr("port closed (%1)").arg(QString::fromStdString(text)));
      break;
    case MonitoredTimerLink::Event::Failed:
      Log(clock, "port", "failed: " + text);
      AddRow(clock, {}, tr("port failed: %1").arg(QString::fromStdString(text)));
      break;
  }
  ShowPortState();
}

void Timer_Monitor_Form::LineHandled(const std::string& line, const TimerLineOutcome& outcome) {
  const QString what = QString::fromStdString(TimerLineOutcomeText(outcome));
  Log(ClockNow(), "did", TimerLineOutcomeText(outcome));
  // Lines are handled in the order they came; a line that never passed the
  // link (none should) gets a row of its own.
  if (!waiting_.empty() && waiting_.front().Line == line) {
    waiting_.front().What->setText(what);
    waiting_.pop_front();
  } else {
    AddRow(ClockNow(), line, what);
  }
  // Handling a line can arm or disarm recording, which changes the text PortState returns.
  ShowPortState();
}

}  // namespace velmora
