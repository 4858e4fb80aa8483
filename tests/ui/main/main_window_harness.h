// The real main window and manual entry window with stand-ins for what lies
// outside them: a timer link that records what is sent and delivers lines on
// request, a port that records every byte, a clock that jumps forward, the
// scripted prompter, and stand-ins for the wizard and the report windows.
#pragma once

#include <QAbstractButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "child_times_form.h"
#include "main_unit.h"
#include "race_creation.h"
#include "race_invariants.h"
#include "race_random.h"
#include "race_types.h"
#include "recording_notifier.h"
#include "scripted_prompter.h"
#include "start_devices.h"
#include "timer_link.h"
#include "window_links.h"

namespace velmora::testing {

class FakeLink : public TimerLink {
 public:
  void Open(const std::string& name) override {
    opens.push_back(name);
    if (!failWith.empty())
      throw SerialPortError("Cannot open serial port " + name + ": " + failWith);
    if (!open_)
      name_ = name;
    open_ = true;
  }
  void Close() override {
    ++closes;
    open_ = false;
    name_.clear();
  }
  bool IsOpen() const override { return open_; }
  std::string OpenName() const override { return name_; }
  void Send(const std::string& bytes) override {
    if (open_)
      sent.push_back(bytes);
  }
  void SetLineHandler(LineHandler handler) override { lineHandler_ = std::move(handler); }
  void SetErrorHandler(ErrorHandler handler) override { errorHandler_ = std::move(handler); }

  // What the port would deliver: one line, terminator added.
  void Deliver(const std::string& text) {
    if (lineHandler_)
      lineHandler_(text + "\r\n");
  }
  // The device went away: the link closes itself and tells.
  void Fail(const std::string& message) {
    open_ = false;
    name_.clear();
    if (errorHandler_)
      errorHandler_(message);
  }

  std::vector<std::string> opens;
  std::vector<std::string> sent;
  int closes = 0;
  std::string failWith;  // the reason an Open fails, when not empty

 private:
  bool open_ = false;
  std::string name_;
  LineHandler lineHandler_;
  ErrorHandler errorHandler_;
};

class RecordingPort : public PortOutput {
 public:
  void PortOut(uint16_t address, uint8_t value) override { writes.push_back({address, value}); }
  std::vector<std::pair<uint16_t, uint8_t>> writes;
};

// Every reading is 10 ms after the one before, so a start sequence takes no
// real time.
class JumpingClock : public Clock {
 public:
  uint32_t Milliseconds() override { return now_ += 10; }

 private:
  uint32_t now_ = 0;
};

class StandInWizard : public SetupWizardLink {
 public:
  void OpenForNewRace() override { ++opened; }
  void ShowLoadedRace(const LoadedRaceView&) override { ++loaded; }
  int opened = 0;
  int loaded = 0;
};

class StandInReports : public ReportsLink {
 public:
  void OpenStatistics() override { calls.push_back("statistics"); }
  void GenerateScheduleSheet() override { calls.push_back("schedule sheet"); }
  void GenerateLaneStatistics() override { calls.push_back("lane statistics"); }
  void OpenDetailedResults() override { calls.push_back("detailed results"); }
  void OpenRaceResults() override { calls.push_back("race results"); }
  void OpenAwards() override { calls.push_back("awards"); }
  std::vector<std::string> calls;
};

// A race as the wizard's Finish makes it: `racers` cars "Car n" on `lanes`
// lanes named "Lane n", lane rotation unless another generator is checked.
inline RaceSetup SetupFor(int racers, int lanes) {
  RaceSetup setup;
  setup.LanesItem = lanes - 1;
  setup.LaneRows.clear();
  const char* colours[] = {"FF0000", "0000FF", "00FF00", "FFFF00",
                           "FF00FF", "00FFFF", "FFFFFF", "808080"};
  for (int l = 0; l < lanes; ++l)
    setup.LaneRows.push_back({"Lane " + std::to_string(l + 1), colours[l]});
  setup.RacerRows.clear();
  for (int i = 1; i <= racers; ++i)
    setup.RacerRows.push_back({"Racer " + std::to_string(i), "Car " + std::to_string(i),
                               "Driver " + std::to_string(i), std::to_string(100 + i), ""});
  setup.NextRacerRow = {"Racer " + std::to_string(racers + 1), "", "", std::to_string(racers + 1),
                        ""};
  return setup;
}

// The same race with a MicroWizard timer on a port.
inline RaceSetup TimedSetupFor(int racers, int lanes) {
  RaceSetup setup = SetupFor(racers, lanes);
  setup.TimerItem = 1;
  setup.CheckedPort = "/dev/ttyS0";
  return setup;
}

struct MainWindowHarness {
  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  FakeLink link;
  RecordingPort port;
  JumpingClock clock;
  StandInWizard wizard;
  StandInReports reports;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TTimeEntry_Form> entry;

  MainWindowHarness() {
    form = std::make_unique<TMainForm>(race, random, prompter, link, port, clock);
    entry = std::make_unique<TTimeEntry_Form>(race, random, prompter);
    entry->SetMainWindowLink(form.get());
    form->SetTimeEntryForm(entry.get());
    form->SetSetupWizard(&wizard);
    form->SetReports(&reports);
    form->show();
  }
  ~MainWindowHarness() {
    // Closing the window would ask; the test is over.
    entry.reset();
    form.reset();
  }

  // Creates a race as the wizard would and shows it.
  void Create(const RaceSetup& setup) {
    RecordingNotifier notifier;
    const CreateRaceResult result = CreateRace(race, setup, random, notifier);
    if (result.CloseWizard)
      form->NewRaceCreated();
    if (result.InitDisplays)
      InitRaceDisplays(race, *form);
    else if (result.CloseWizard)
      form->RefreshRaceDisplays();  // as the wizard leaves a race without rounds
    form->SetScoreCaption(result.ScoreCaption);
  }

  template <typename T = QWidget>
  T* Find(const char* name) const {
    return form->findChild<T*>(QLatin1String(name));
  }
  void Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    QVERIFY2(button != nullptr, name);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  bool Enabled(const char* name) const { return Find(name)->isEnabled(); }

  std::string Invariants() const {
    std::string all;
    for (const std::string& problem : CheckRaceInvariants(race))
      all += problem + "\n";
    return all;
  }
};

}  // namespace velmora::testing
