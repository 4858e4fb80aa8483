// Velmora, the race manager: builds the race, the hardware adapters and the
// prompter, and runs the start-up, which creates the windows.
#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "command_line.h"
#include "launch_options.h"
#include "port_io_output.h"
#include "qt_prompter.h"
#include "qt_timer_link.h"
#include "race_day_folders.h"
#include "race_random.h"
#include "race_types.h"
#include "start_up.h"
#include "system_clock.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so they work without a display.
  if (const auto status = velmora::AnswerOnTerminal(argc, argv, VELMORA_VERSION, stdout))
    return *status;

  QApplication application(argc, argv);
  velmora::RaceState race;
  velmora::RaceRandom random;
  velmora::QtPrompter prompter;
  velmora::QtTimerLink link;
  link.setObjectName(QStringLiteral("ComPort1"));
  velmora::PortIoOutput port;
  velmora::SteadyClock clock;

  // Qt has taken its own options out of argv by now.
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  QString error;
  const std::optional<velmora::LaunchOptions> launch =
      velmora::ReadLaunchOptions(arguments, &error);
  if (!launch) {
    std::fprintf(stderr, "velmora: %s\n", qPrintable(error));
    return 2;
  }
  // The recovery copy and the timer log in the user's folders.
  return velmora::RunVelmora(
      {race, random, prompter, link, port, clock, {}, velmora::UserRaceDayFolders()}, *launch);
}
