// Heatsmith: the schedule editor, a program of its own.
//
// `heatsmith FILE.vrs` opens with that schedule loaded (as the desktop does
// when a schedule file is opened); `--help` and `--version` answer on the
// terminal without a window. `heatsmith --screenshot FILE` shows the window,
// saves a picture of it to FILE and ends (for documentation and for looking
// at it without a screen).
#include <QApplication>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "form1.h"
#include "qt_prompter.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "usage: heatsmith [SCHEDULE.vrs]\n"
        "Velmora Heatsmith: type a race's heat schedule by hand and save it for Velmora.\n"
        "  SCHEDULE.vrs  a race schedule file to load at start\n"
        "  --version     print the version and end\n");
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Velmora Heatsmith %s\n", VELMORA_VERSION);
    return 0;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("heatsmith"));
  QApplication::setApplicationDisplayName(QStringLiteral("Velmora Heatsmith"));
  velmora::QtPrompter prompter;
  TForm1 form(prompter);
  prompter.SetParent(&form);
  form.show();

  const QStringList arguments = QApplication::arguments();
  const qsizetype at = arguments.indexOf(QStringLiteral("--screenshot"));
  if (at >= 0) {
    if (at + 1 >= arguments.size()) {
      std::fprintf(stderr, "heatsmith: --screenshot needs a file name\n");
      return 2;
    }
    const QString file = arguments[at + 1];
    QTimer::singleShot(500, &form, [&form, file] {
      const bool saved = form.grab().save(file);
      if (!saved)
        std::fprintf(stderr, "heatsmith: cannot write %s\n", qPrintable(file));
      QApplication::exit(saved ? 0 : 1);
    });
  } else if (arguments.size() > 1 && !arguments[1].isEmpty()) {
    const QString file = arguments[1];
    velmora::RunGuarded(prompter, [&form, &file] { form.LoadScheduleFile(file); });
  }
  return application.exec();
}
