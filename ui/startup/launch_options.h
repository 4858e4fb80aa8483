// What Velmora's command line asks for once Qt has taken its own options
// out: the options, then the race file to show, which is the first argument
// that is not an option (arguments after it are left alone, as they always
// were).
//
//   velmora [--web-display [ADDRESS:]PORT] [RACE.vsr]
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

struct LaunchOptions {
  // A race file alone, as the program was always started.
  LaunchOptions(QString raceFile = {}) : RaceFile(std::move(raceFile)) {}  // NOLINT: implicit

  QString RaceFile;    // empty: none
  QString WebDisplay;  // "[ADDRESS:]PORT" to serve the web display on; empty: off
};

// The options of `arguments` (the program's name left out); nothing with the
// reason in `error` for an unknown option, a missing or malformed value.
// "--" ends the options: a race file named like an option follows it.
std::optional<LaunchOptions> ReadLaunchOptions(const QStringList& arguments, QString* error);

// The usage lines of the options, for --help.
const char* LaunchOptionsHelp();

}  // namespace velmora
