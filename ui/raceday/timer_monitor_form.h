// The timer monitor: every line the timer sent, live, with its time and what
// it did; every command sent to the timer; the port's state; and a box to
// send a command. Every event also goes to the day's timer log.
#pragma once

#include <QWidget>

#include <deque>
#include <memory>
#include <string>

#include "monitored_timer_link.h"
#include "timer_line_outcome.h"
#include "timer_log.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace velmora {

class TMainForm;

class Timer_Monitor_Form : public QWidget {
  Q_OBJECT

 public:
  // The rows kept on show (the oldest go a batch at a time); the log keeps
  // every one.
  static constexpr int kMaxRows = 5000;
  static constexpr int kTrimRows = 500;
  // The line end a typed command is sent with.
  static constexpr const char* kCommandEnd = "\r";

  // Watches `link` (the link the main window was given) from now on. The
  // log goes to `logFolder`; empty: no log.
  Timer_Monitor_Form(TMainForm& main, MonitoredTimerLink& link, const std::string& logFolder,
                     QWidget* parent = nullptr);
  ~Timer_Monitor_Form() override;

  void Open();
  // Sends `bytes` as they are; a closed port is told and nothing is sent
  // (false then).
  bool SendCommand(const std::string& bytes);
  // "closed", "open (PORT)" or "waiting for a heat (PORT)".
  QString PortState() const;
  // Today's log file; empty without a log.
  QString LogPath() const;

 public slots:
  void Send_Command_ButtonClick();

 public:
  QLabel* Port_State_Label = nullptr;
  QTableWidget* Monitor_Grid = nullptr;
  QLineEdit* Timer_Command_Edit = nullptr;
  QPushButton* Send_Command_Button = nullptr;
  QLabel* Log_File_Label = nullptr;

 private:
  void LinkEvent(MonitoredTimerLink::Event event, const std::string& text);
  void LineHandled(const std::string& line, const TimerLineOutcome& outcome);
  void ShowPortState();
  // A new row; returns its "what it did" cell.
  QTableWidgetItem* AddRow(const QString& clock, const std::string& line, const QString& what);
  void Log(const QString& clock, const char* kind, const std::string& text);

  TMainForm& main_;
  MonitoredTimerLink& link_;
  std::unique_ptr<TimerLog> log_;
  // Lines received and not handled yet (a message was open), oldest first.
  struct Waiting {
    std::string Line;
    QTableWidgetItem* What;
  };
  std::deque<Waiting> waiting_;
};

}  // namespace velmora
