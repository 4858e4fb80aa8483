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
#include "fake_hardware.h"
#include "main_unit.h"
#include "race_builder.h"
#include "race_creation.h"
#include "race_invariants.h"
#include "race_random.h"
#include "race_schedule.h"
#include "race_types.h"
#include "recording_notifier.h"
#include "scripted_prompter.h"
#include "window_links.h"

namespace velmora::testing {

// Every reading is 10 ms after the one before, so a start sequence takes no
// real time.
struct JumpingClock : FakeClock {
  JumpingClock() : FakeClock(10, 10) {}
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

// A race as the wizard's Finish makes it: `racers` cars "Car n" (car numbers
// 101..) on `lanes` lanes named "Lane n", lane rotation unless another
// generator is checked.
inline RaceSetup SetupFor(int racers, int lanes) {
  RaceSetup setup = SetupWithRacers(racers, lanes, "Driver ", 101);
  const char* colours[] = {"FF0000", "0000FF", "00FF00", "FFFF00",
                           "FF00FF", "00FFFF", "FFFFFF", "808080"};
  for (int l = 0; l < lanes; ++l)
    setup.LaneRows[static_cast<size_t>(l)] = {"Lane " + std::to_string(l + 1), colours[l]};
  return setup;
}

// The same race with a MicroWizard timer on a port.
inline RaceSetup TimedSetupFor(int racers, int lanes) {
  RaceSetup setup = SetupFor(racers, lanes);
  setup.Timer = TimerKind::MicroWizard;
  setup.CheckedPort = "/dev/ttyS0";
  return setup;
}

struct MainWindowHarness {
  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  FakeTimerLink link;
  RecordingPortOutput port;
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
    const CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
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
