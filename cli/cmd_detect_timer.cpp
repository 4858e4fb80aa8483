// velmora-cli detect-timer: finds the timer by itself, as the wizard's Find
// Timer button does: every port (or the ones named) at each model's settings
// with its probe; with --listen, then listens for a result line of a model
// that cannot be asked.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli_support.h"
#include "serial_ports_posix.h"
#include "timer_detector.h"

namespace velmora::cli {
namespace {

// listen is in seconds; the action multiplies it by 1000 for FindTimers, and 0, the default,
// passes zero milliseconds.
struct DetectOptions {
  std::vector<std::string> ports;
  int listen = 0;
};

// The kinds found by listening only, for the help text.
std::string ListenedKinds() {
  std::string names;
  // A kind is listed when it is a real timer, has no probe command to send, and still has a
  // decoder for its result lines.
  for (const TimerKindRow& row : TimerKinds()) {
    if (row.Kind != TimerKind::NoTimer && row.Commands.Probe.empty() && row.Decode != nullptr)
      names += (names.empty() ? "" : ", ") + std::string(row.ListName);
  }
  return names;
}

CommandAction Setup(CLI::App& app) {
  auto o = std::make_shared<DetectOptions>();
  CLI::App* sub = app.add_subcommand(
      "detect-timer", "Find the timer: try every serial port with each model's probe");
  sub->add_option("PORT", o->ports, "The ports to try (default: every serial port found)");
  sub->add_option("--listen", o->listen,
                  "Then listen this many seconds for a result line (run a car down the track)")
      ->check(CLI::Range(0, 600))
      ->capture_default_str();
  sub->footer(
      "Lists the ports with their USB description and /dev/serial/by-id name, then prints\n"
      "\"Found a MODEL on PORT\" for every timer that answered, naming the model as it\n"
      "answers (FastTrack K3, Q1 ...), and exits 0; exits 1 when none was found.\n"
      "Models that cannot be asked (" +
      ListenedKinds() + ") are found only with --listen,\nwhile a car runs down the track.");

  return [o]() {
    std::vector<SerialPortListing> listed;
    // With no PORT, every port the system lists is tried; named ports are described one by one
    // instead.
    if (o->ports.empty()) {
      listed = ListSerialPorts();
    } else {
      for (const std::string& port : o->ports)
        listed.push_back(DescribeSerialPort(port));
    }
    // Only reachable without PORT, because each named port adds exactly one listing.
    if (listed.empty()) {
      PrintError("no serial port found");
      return static_cast<int>(kExitFailed);
    }
    std::vector<std::string> paths;
    std::cout << "Trying " << listed.size() << (listed.size() == 1 ? " port:\n" : " ports:\n");
    for (const SerialPortListing& port : listed) {
      std::cout << "  " << OneLine(PortListingText(port)) << "\n";
      paths.push_back(port.Path);
    }
    // Flushed before probing, which can take a while, so the list of ports is on screen first.
    std::cout << std::flush;
    std::vector<std::string> unopened;
    // CLI::Range(0, 600) caps --listen, so at most 600 × 1000 = 600000 ms goes to FindTimers, well
    // within uint32_t. The lambda prints the listening prompt for FindTimers to call. Ports that
    // could not be opened come back in `unopened`.
    const std::vector<DetectedTimer> found = FindTimers(
        paths, static_cast<uint32_t>(o->listen) * 1000u, nullptr,
        [&] {
          std::cout << "No timer answered. Listening " << o->listen
                    << " seconds for a result line: run a car down the track now." << std::endl;
        },
        &unopened);
    // Ports that cannot be opened are only warnings on stderr. The exit status depends solely on
    // whether any timer was found.
    for (const std::string& port : unopened)
      std::cerr << "warning: cannot open " << OneLine(port) << "\n";
    for (const DetectedTimer& timer : found)
      std::cout << OneLine(FoundTimerMessage(timer)) << "\n";
    if (found.empty()) {
      std::cout << "No timer found." << std::endl;
      return static_cast<int>(kExitFailed);
    }
    return static_cast<int>(kExitOk);
  };
}

// Registers "detect-timer" during static initialisation, before main runs.
const CommandRegistration registration("detect-timer", Setup);

}  // namespace
}  // namespace velmora::cli
