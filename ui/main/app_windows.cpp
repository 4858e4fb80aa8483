#include "app_windows.h"

#include "child_setup_form.h"
#include "child_times_form.h"
#include "main_unit.h"
#include "splash.h"

namespace velmora {

AppWindows::AppWindows(RaceState& race, RaceRandom& random, Prompter& prompter, TimerLink& link,
                       PortOutput& port, Clock& clock) {
  // The start-up order: main window, setup wizard, race results options,
  // car statistics, manual entry, detailed results options, awards, splash.
  mainForm_ = std::make_unique<TMainForm>(race, random, prompter, link, port, clock);

  setupForm_ = std::make_unique<TSetup_Form>(race, random, prompter, port, clock);
  setupForm_->SetMainWindowLink(mainForm_.get());
  mainForm_->SetSetupWizard(setupForm_.get());

  timeEntryForm_ = std::make_unique<TTimeEntry_Form>(race, random, prompter);
  timeEntryForm_->SetMainWindowLink(mainForm_.get());
  mainForm_->SetTimeEntryForm(timeEntryForm_.get());

  splash_ = std::make_unique<Tsplash>(prompter);
  splash_->SetMainWindow(mainForm_.get());

  // Only the main window ends the program when it closes.
  setupForm_->setAttribute(Qt::WA_QuitOnClose, false);
  timeEntryForm_->setAttribute(Qt::WA_QuitOnClose, false);
  splash_->setAttribute(Qt::WA_QuitOnClose, false);
}

AppWindows::~AppWindows() = default;

}  // namespace velmora
