// velmora-screenshots: takes the pictures of the user guide from Velmora's
// real windows. Run it on a display (scripts/screenshots runs it on a
// virtual one, so the fonts and the style are those a user sees).
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStyleHints>
#include <QTemporaryDir>

#include <cstdio>

#include "shot_rig.h"
#include "tour.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Takes the user guide's pictures of Velmora's windows."));
  parser.addHelpOption();
  const QCommandLineOption out(
      QStringLiteral("out"),
      QStringLiteral("Folder for the PNG files (default docs/images/guide)."),
      QStringLiteral("folder"), QStringLiteral("docs/images/guide"));
  const QCommandLineOption race(
      QStringLiteral("race"),
      QStringLiteral(
          "Race file loaded with the Load button (default examples/cub-scout-derby.vsr)."),
      QStringLiteral("file"), QStringLiteral("examples/cub-scout-derby.vsr"));
  const QCommandLineOption browser(
      QStringLiteral("browser"),
      QStringLiteral("Chromium program for the web pages on a phone (default: none taken)."),
      QStringLiteral("program"));
  parser.addOption(out);
  parser.addOption(race);
  parser.addOption(browser);
  parser.process(application);
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "error: unexpected argument '%s'\n",
                 qPrintable(parser.positionalArguments().constFirst()));
    return 2;
  }

  const QFileInfo raceFile(parser.value(race));
  const QString racePath = raceFile.absoluteFilePath();
  if (!raceFile.isFile()) {
    std::fprintf(stderr, "error: no race file '%s'\n", qPrintable(parser.value(race)));
    return 1;
  }
  QDir folder(parser.value(out));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "error: cannot make folder '%s'\n", qPrintable(parser.value(out)));
    return 1;
  }
  folder.makeAbsolute();

  // Velmora writes its port library into the folder it starts in: a fresh
  // one, so the splash tells the same steps every time.
  QTemporaryDir work;
  if (!work.isValid() || !QDir::setCurrent(work.path())) {
    std::fprintf(stderr, "error: no temporary folder to start in\n");
    return 1;
  }
  // The tour sets preferences: in the temporary folder, never the user's.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, work.path());
  // A text cursor that does not blink is in every picture the same.
  QGuiApplication::styleHints()->setCursorFlashTime(0);

  velmora::shots::PictureFolder pictures(folder);
  const int problems = velmora::shots::RunTour(pictures, racePath, parser.value(browser));
  std::fprintf(stderr, "velmora-screenshots: %lld pictures in %s\n",
               static_cast<long long>(pictures.Written().size()), qPrintable(folder.path()));
  return problems + pictures.Failures() == 0 ? 0 : 1;
}
