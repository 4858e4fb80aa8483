// Every window of Velmora, created once, in the start-up order, and wired to
// one another. The program's objects (the race, its random generator, the
// prompter and the hardware) are made by the caller and outlive the windows.
#pragma once

#include <memory>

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

class AppWindows {
 public:
  AppWindows(RaceState& race, RaceRandom& random, Prompter& prompter, TimerLink& link,
             PortOutput& port, Clock& clock);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  TMainForm& MainForm() { return *mainForm_; }
  TSetup_Form& SetupForm() { return *setupForm_; }
  TTimeEntry_Form& TimeEntryForm() { return *timeEntryForm_; }
  Tsplash& Splash() { return *splash_; }

 private:
  // Destroyed in the reverse order: the windows opened from the main window
  // go before it.
  std::unique_ptr<TMainForm> mainForm_;
  std::unique_ptr<TSetup_Form> setupForm_;
  std::unique_ptr<TTimeEntry_Form> timeEntryForm_;
  std::unique_ptr<Tsplash> splash_;
};

}  // namespace velmora
