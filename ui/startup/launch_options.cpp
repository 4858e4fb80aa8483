/*
 * Reads the arguments from left to right. Options are consumed until the first argument that is
 * not an option; that argument becomes the race file and ends the scan. --web-display takes its
 * value either from the next argument or after "=". The value is checked by ParseListenAddress
 * before it is kept.
 */
#include "launch_options.h"

#include <QHostAddress>

#include "web_display_controller.h"

namespace velmora {

namespace {

const QString kWebDisplay = QStringLiteral("--web-display");

}  // namespace

std::optional<LaunchOptions> ReadLaunchOptions(const QStringList& arguments, QString* error) {
  LaunchOptions options;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--")) {
      // A "--" with nothing after it leaves RaceFile empty, which means no race file.
      if (i + 1 < arguments.size())
        options.RaceFile = arguments[i + 1];
      return options;
    }
    // "-" alone and anything not starting with "-" is the race file.
    if (!argument.startsWith('-') || argument.size() == 1) {
      options.RaceFile = argument;
      return options;
    }
    QString value;
    if (argument == kWebDisplay) {
      if (i + 1 >= arguments.size()) {
        *error = QStringLiteral("--web-display needs [ADDRESS:]PORT, such as 8080.");
        return std::nullopt;
      }
      // The next argument is taken as the value even if it starts with "-"; ++i skips past it.
      value = arguments[++i];
    } else if (argument.startsWith(kWebDisplay + '=')) {
      // For example, "--web-display=8080" gives the value "8080".
      value = argument.mid(kWebDisplay.size() + 1);
    } else {
      *error = QStringLiteral("unknown option \"%1\" (velmora --help lists them).").arg(argument);
      return std::nullopt;
    }
    QHostAddress address;
    quint16 port = 0;
    QString problem;
    if (!web::WebDisplayController::ParseListenAddress(value, &address, &port, &problem)) {
      *error = QStringLiteral("--web-display: ") + problem;
      return std::nullopt;
    }
    // The value is stored trimmed. A repeated option overwrites the earlier value, so the last one
    // wins.
    options.WebDisplay = value.trimmed();
  }
  return options;
}

const char* LaunchOptionsHelp() {
  return "  --web-display [ADDRESS:]PORT\n"
         "             serve the web display for phones and TVs from the start, on PORT\n"
         "             of every address of this computer, or of ADDRESS only\n"
         "             (127.0.0.1:8080: this computer alone)\n";
}

}  // namespace velmora
