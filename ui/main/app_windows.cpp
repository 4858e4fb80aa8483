/*
 * Builds every window in start-up order and wires them together: the main window gets the setup
 * wizard, the time entry form and the report actions, and each child window gets the main window
 * back. Report services the caller left unset are filled with owned defaults. The caller's timer
 * link is wrapped in a MonitoredTimerLink that the main window and the race day tools use. Child
 * windows are told not to end the program when they close.
 */
#include "app_windows.h"

#include "audience_displays.h"
#include "awards_form.h"
#include "child_setup_form.h"
#include "child_times_form.h"
#include "detailed_reports_form.h"
#include "document_opener.h"
#include "final_results_form.h"
#include "main_unit.h"
#include "monitored_timer_link.h"
#include "page_printing.h"
#include "race_day_tools.h"
#include "raceresults_form.h"
#include "report_actions.h"
#include "results_tools.h"
#include "roster_tools.h"
#include "splash.h"

namespace velmora {

AppWindows::AppWindows(RaceState& race, RaceRandom& random, Prompter& prompter, TimerLink& link,
                       PortOutput& port, Clock& clock, ReportServices reportServices,
                       const RaceDayFolders& raceDayFolders) {
  // The default is made only when the caller gave none; its pointer fills the by-value copy, so
  // every form below gets a valid reference.
  if (!reportServices.opener) {
    ownOpener_ = std::make_unique<DesktopDocumentOpener>();
    reportServices.opener = ownOpener_.get();
  }
  if (!reportServices.printers) {
    ownPrinters_ = std::make_unique<SystemPrinterSource>();
    reportServices.printers = ownPrinters_.get();
  }

  // The start-up order: main window, setup wizard, race results options,
  // car statistics, manual entry, detailed results options, awards, splash.
  monitoredLink_ = std::make_unique<MonitoredTimerLink>(link);
  // The main form gets the monitored link, not the caller's, so its timer traffic goes through the
  // monitor.
  mainForm_ = std::make_unique<TMainForm>(race, random, prompter, *monitoredLink_, port, clock);

  setupForm_ = std::make_unique<TSetup_Form>(race, random, prompter, port, clock);
  // The link runs both ways: the wizard knows the main window and the main window knows the
  // wizard.
  setupForm_->SetMainWindowLink(mainForm_.get());
  mainForm_->SetSetupWizard(setupForm_.get());

  raceResultsForm_ = std::make_unique<Traceresults_form>(race, prompter, *reportServices.opener);
  finalResultsForm_ = std::make_unique<Tfinal_results_form>(race, prompter);

  timeEntryForm_ = std::make_unique<TTimeEntry_Form>(race, random, prompter);
  timeEntryForm_->SetMainWindowLink(mainForm_.get());
  mainForm_->SetTimeEntryForm(timeEntryForm_.get());

  detailedReportsForm_ =
      std::make_unique<TDetailed_Reports_Form>(race, prompter, *reportServices.opener);
  awardsForm_ = std::make_unique<Tawards_form>(race, prompter, *reportServices.printers);
  // Made after the four report windows, since it takes a reference to each.
  reportActions_ =
      std::make_unique<TReportActions>(race, prompter, *reportServices.opener, *finalResultsForm_,
                                       *raceResultsForm_, *detailedReportsForm_, *awardsForm_);
  mainForm_->SetReports(reportActions_.get());
  // The four report windows get the same main window and none of them ends the program on closing.
  for (ChildWindow* window :
       std::initializer_list<ChildWindow*>{raceResultsForm_.get(), finalResultsForm_.get(),
                                           detailedReportsForm_.get(), awardsForm_.get()}) {
    window->SetMainWindow(mainForm_.get());
    window->setAttribute(Qt::WA_QuitOnClose, false);
  }

  audienceDisplays_ = std::make_unique<TAudienceDisplays>(*mainForm_, prompter);

  splash_ = std::make_unique<Tsplash>(prompter);
  splash_->SetMainWindow(mainForm_.get());

  // The time entry form goes as a pointer, unlike the main form and link, which go as references.
  raceDayTools_ = std::make_unique<RaceDayTools>(*mainForm_, timeEntryForm_.get(), *monitoredLink_,
                                                 raceDayFolders);
  rosterTools_ = std::make_unique<TRosterTools>(*mainForm_, *setupForm_, random);
  resultsTools_ = std::make_unique<TResultsTools>(*mainForm_);

  // Only the main window ends the program when it closes.
  setupForm_->setAttribute(Qt::WA_QuitOnClose, false);
  timeEntryForm_->setAttribute(Qt::WA_QuitOnClose, false);
  splash_->setAttribute(Qt::WA_QuitOnClose, false);
}

// Defined here, where the forward-declared window types are complete, because unique_ptr needs a
// complete type to delete; members go in reverse order of declaration.
AppWindows::~AppWindows() = default;

}  // namespace velmora
