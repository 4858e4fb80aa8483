// Every window of Velmora, created once, in the start-up order, and wired to
// one another. The program's objects (the race, its random generator, the
// prompter and the hardware) are made by the caller and outlive the windows.
#pragma once

#include <memory>

#include "race_day_folders.h"

class Tsplash;

namespace velmora {

struct RaceState;
class RaceRandom;
class Prompter;
class TimerLink;
class PortOutput;
class Clock;
class TMainForm;
class TSetup_Form;
class TTimeEntry_Form;
class Traceresults_form;
class Tfinal_results_form;
class TDetailed_Reports_Form;
class Tawards_form;
class TReportActions;
class TResultsTools;
class TRosterTools;
class TAudienceDisplays;
class DocumentOpener;
class PrinterSource;
class MonitoredTimerLink;
class RaceDayTools;

// How the report windows reach the desktop and the printer; what is left
// unset is the desktop's default program and the system's default printer.
struct ReportServices {
  DocumentOpener* opener = nullptr;
  PrinterSource* printers = nullptr;
};

class AppWindows {
 public:
  // The race day tools keep their files in `raceDayFolders` (none: nothing
  // kept, no recovery copy).
  AppWindows(RaceState& race, RaceRandom& random, Prompter& prompter, TimerLink& link,
             PortOutput& port, Clock& clock, ReportServices reportServices = {},
             const RaceDayFolders& raceDayFolders = {});
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  TMainForm& MainForm() { return *mainForm_; }
  TSetup_Form& SetupForm() { return *setupForm_; }
  TTimeEntry_Form& TimeEntryForm() { return *timeEntryForm_; }
  Traceresults_form& RaceResultsForm() { return *raceResultsForm_; }
  Tfinal_results_form& FinalResultsForm() { return *finalResultsForm_; }
  TDetailed_Reports_Form& DetailedReportsForm() { return *detailedReportsForm_; }
  Tawards_form& AwardsForm() { return *awardsForm_; }
  TReportActions& ReportActions() { return *reportActions_; }
  TRosterTools& RosterTools() { return *rosterTools_; }
  TResultsTools& ResultsTools() { return *resultsTools_; }
  Tsplash& Splash() { return *splash_; }
  TAudienceDisplays& AudienceDisplays() { return *audienceDisplays_; }
  RaceDayTools& RaceDay() { return *raceDayTools_; }

 private:
  // The report windows' desktop and printer when the caller gives none;
  // they outlive the windows.
  std::unique_ptr<DocumentOpener> ownOpener_;
  std::unique_ptr<PrinterSource> ownPrinters_;
  // The main window's timer link: the caller's, watched by the timer monitor.
  std::unique_ptr<MonitoredTimerLink> monitoredLink_;
  // Destroyed in the reverse order: the windows opened from the main window
  // go before it.
  std::unique_ptr<TMainForm> mainForm_;
  std::unique_ptr<TSetup_Form> setupForm_;
  std::unique_ptr<Traceresults_form> raceResultsForm_;
  std::unique_ptr<Tfinal_results_form> finalResultsForm_;
  std::unique_ptr<TTimeEntry_Form> timeEntryForm_;
  std::unique_ptr<TDetailed_Reports_Form> detailedReportsForm_;
  std::unique_ptr<Tawards_form> awardsForm_;
  std::unique_ptr<TReportActions> reportActions_;
  std::unique_ptr<Tsplash> splash_;
  // The race day tools, gone before the windows they are wired to.
  std::unique_ptr<RaceDayTools> raceDayTools_;
  std::unique_ptr<TRosterTools> rosterTools_;
  std::unique_ptr<TResultsTools> resultsTools_;
  // The audience window and the web display, fed by the main window.
  std::unique_ptr<TAudienceDisplays> audienceDisplays_;
};

}  // namespace velmora
