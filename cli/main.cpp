// velmora-cli: the headless companion. It runs the very same core operations
// as the windows; each command lives in a cmd_*.cpp file of its own.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>

#include "cli_support.h"

// Builds the app from every registered command, parses the arguments once, then runs the action of
// the subcommand that was parsed.
int main(int argc, char** argv) {
  using namespace velmora::cli;
  CLI::App app{"Velmora command-line companion: schedules, race files, timer lines and reports."};
  app.name("velmora-cli");
  // With exactly one subcommand required, at most one stored action can be parsed.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("velmora-cli ") + VELMORA_VERSION);

  std::vector<std::pair<CLI::App*, CommandAction>> actions;
  for (const RegisteredCommand& command : RegisteredCommands()) {
    // The subcommand count before and after setup shows whether it added one. Its action is paired
    // with the newest subcommand, and a setup that adds none contributes no action.
    size_t before = app.get_subcommands({}).size();
    CommandAction action = command.setup(app);
    auto subs = app.get_subcommands({});
    if (subs.size() > before)
      actions.emplace_back(subs.back(), std::move(action));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }

  for (auto& [sub, action] : actions) {
    if (sub->parsed()) {
      try {
        return action();
      } catch (const CLI::ParseError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return kExitUsage;
      } catch (const std::exception& e) {
        PrintError(e.what());
        return kExitFailed;
      }
    }
  }
  // Reached only when no stored subcommand was parsed.
  return kExitUsage;
}
