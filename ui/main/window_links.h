// How Velmora's windows reach one another. The main window knows the wizard
// and the report windows only through these links, and they know the main
// window only through MainWindowLink, so each window is built and tested on
// its own with a stand-in for the others.
#pragma once

#include <string>

#include "race_displays.h"

class QWidget;

namespace velmora {

struct LoadedRaceView;

// What the other windows need of the main window.
class MainWindowLink : public RaceDisplays {
 public:
  // The window that a child window disables while it is open and enables
  // again when it closes.
  virtual QWidget* MainWidget() = 0;
  // The leader box's score caption ("Avg Time", "Avg Pts", "Best Time").
  virtual void SetScoreCaption(const std::string& caption) = 0;

  // Work that changes the race (recording a heat, creating or loading a
  // race) may show a message box, whose event loop goes on delivering timer
  // lines and the progression countdown. Between Begin and End the main
  // window keeps those for afterwards, in the order they came, so they never
  // act on a race that is half changed. Calls nest.
  virtual void BeginRaceChange() {}
  virtual void EndRaceChange() {}

  // Race creation put a new race in place of the one on show: it belongs to
  // no file until it is saved.
  virtual void NewRaceCreated() {}

  // A window changed the race's content (typed times recorded): the
  // displays show it, and the main window tells who keeps the race safe.
  virtual void NoteRaceChanged() { RefreshRaceDisplays(); }
};

// Begin and End of a race change around a scope; a null link does nothing.
class RaceChangeScope {
 public:
  explicit RaceChangeScope(MainWindowLink* link) : link_(link) {
    if (link_)
      link_->BeginRaceChange();
  }
  ~RaceChangeScope() {
    if (link_)
      link_->EndRaceChange();
  }
  RaceChangeScope(const RaceChangeScope&) = delete;
  RaceChangeScope& operator=(const RaceChangeScope&) = delete;

 private:
  MainWindowLink* link_;
};

// What the main window needs of the setup wizard.
class SetupWizardLink {
 public:
  virtual ~SetupWizardLink() = default;
  // New Race: the racers page's rows 1 and 2 preset ("Racer 1", "Racer 2",
  // car numbers "1", "2"), the wizard shown in front on its track page. The
  // caller has disabled the main window; the wizard enables it on close.
  virtual void OpenForNewRace() = 0;
  // After a race file was loaded: the wizard controls follow the file, as a
  // user's changes would (click handlers run).
  virtual void ShowLoadedRace(const LoadedRaceView& view) = 0;
};

// What the main window needs of the statistics, report and awards windows.
class ReportsLink {
 public:
  virtual ~ReportsLink() = default;
  virtual void OpenStatistics() = 0;          // Results_Button
  virtual void GenerateScheduleSheet() = 0;   // "Generate Race Shedule Sheet"
  virtual void GenerateLaneStatistics() = 0;  // "Generate Lane Statistics"
  virtual void OpenDetailedResults() = 0;     // "Generate Detailed Racer Info"
  virtual void OpenRaceResults() = 0;         // "Generate Race Results"
  virtual void OpenAwards() = 0;              // "Awards"
};

}  // namespace velmora
