// Velmora's start: the application title, every window created once, the
// splash with the start-up tasks, then the message loop; three seconds later
// the splash timer shows the main window, which loads the race file named on
// the command line.
#pragma once

#include <QString>

#include <memory>

#include "app_windows.h"
#include "launch_options.h"

namespace velmora {

// What the program builds before any window: the one race and its random
// generator, the prompter and the hardware. They outlive the windows.
struct ProgramObjects {
  RaceState& race;
  RaceRandom& random;
  Prompter& prompter;
  TimerLink& link;
  PortOutput& port;
  Clock& clock;
  // The desktop and the printer the report windows use; unset: the real ones.
  ReportServices reportServices{};
  // Where the race day tools keep the recovery copy and the timer log;
  // unset: nowhere (the program passes the user's folders).
  RaceDayFolders raceDayFolders{};
};

// Everything before the message loop: the title "Velmora 1.1.2", the
// windows, the main window hidden, the splash shown with its start-up tasks
// run and its timer started. `launch` holds the race file named on the
// command line (empty: none) and whether the web display serves from the
// start (a failure to start it is told; the program goes on). When "io.dll"
// cannot be created the error is shown and the result is null: the program
// stops.
std::unique_ptr<AppWindows> StartVelmora(const ProgramObjects& objects,
                                         const LaunchOptions& launch);

// StartVelmora, then the message loop until the main window closes; the
// program's exit status (1 when start-up stopped).
int RunVelmora(const ProgramObjects& objects, const LaunchOptions& launch);

}  // namespace velmora
