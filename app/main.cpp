// Velmora, the race manager: builds the race, the hardware adapters and the
// windows, wires them and runs.
#include <QApplication>

#include "app_look.h"
#include "app_windows.h"
#include "main_unit.h"
#include "port_io_output.h"
#include "qt_prompter.h"
#include "qt_timer_link.h"
#include "race_random.h"
#include "race_types.h"
#include "system_clock.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora 1.1.2"));
  velmora::SetApplicationLook();

  velmora::RaceState race;
  velmora::RaceRandom random;
  velmora::QtPrompter prompter;
  velmora::QtTimerLink link;
  link.setObjectName(QStringLiteral("ComPort1"));
  velmora::PortIoOutput port;
  velmora::SteadyClock clock;

  velmora::AppWindows windows(race, random, prompter, link, port, clock);
  velmora::TMainForm& mainForm = windows.MainForm();
  mainForm.setWindowTitle(QStringLiteral("Velmora 1.1"));
  if (argc > 1)
    mainForm.SetStartupRaceFile(QString::fromLocal8Bit(argv[1]));
  mainForm.show();
  return application.exec();
}
