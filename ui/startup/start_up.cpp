#include "start_up.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <exception>

#include "app_look.h"
#include "app_windows.h"
#include "audience_displays.h"
#include "main_unit.h"
#include "prompter.h"
#include "splash.h"

namespace velmora {
namespace {

// The splash in the middle of the screen, mapped before the tasks run: no
// event loop runs while they do, so an unmapped splash would show nothing.
void ShowSplash(Tsplash& splash) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = splash.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    splash.move(frame.topLeft());
  }
  splash.show();
  const QDeadlineTimer deadline(500);
  while (!deadline.hasExpired() && !(splash.windowHandle() && splash.windowHandle()->isExposed())) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  }
}

// The web display the command line asked for: its address on the terminal
// for whoever started the program there, a failure told as well.
void StartWebDisplay(TAudienceDisplays& displays, const QString& address, Prompter& prompter) {
  QString problem;
  if (displays.StartWebDisplay(address, &problem)) {
    std::printf("Web display: %s\n", qPrintable(displays.WebDisplay().Url()));
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "velmora: %s\n", qPrintable(problem));
    prompter.Error(problem);
  }
}

}  // namespace

std::unique_ptr<AppWindows> StartVelmora(const ProgramObjects& objects,
                                         const LaunchOptions& launch) {
  // The title message boxes carry.
  QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velmora-256.png")));
  SetApplicationLook();

  auto windows = std::make_unique<AppWindows>(objects.race, objects.random, objects.prompter,
                                              objects.link, objects.port, objects.clock,
                                              objects.reportServices, objects.raceDayFolders);
  TMainForm& mainForm = windows->MainForm();
  mainForm.SetStartupRaceFile(launch.RaceFile);
  mainForm.hide();

  Tsplash& splash = windows->Splash();
  ShowSplash(splash);
  try {
    splash.RunStartupTasks();
  } catch (const std::exception& error) {
    objects.prompter.Error(ErrorText(error));
    return nullptr;
  }
  splash.repaint();
  if (!launch.WebDisplay.isEmpty())
    StartWebDisplay(windows->AudienceDisplays(), launch.WebDisplay, objects.prompter);
  return windows;
}

int RunVelmora(const ProgramObjects& objects, const LaunchOptions& launch) {
  const std::unique_ptr<AppWindows> windows = StartVelmora(objects, launch);
  if (!windows)
    return 1;
  return QApplication::exec();
}

}  // namespace velmora
