/*
 * Holds what every command file leans on. It keeps a static map of command setups, filled by
 * CommandRegistration objects during static initialisation and read back in name order by
 * RegisteredCommands. It prints messages, questions and errors to stderr through OneLine. It
 * checks an output name before anything is written, and it parses comma lists for options.
 */
#include "cli_support.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>

#include "errors.h"
#include "heat_history.h"

namespace velmora::cli {
namespace {

// A function-local static, so a registration made from another file's static object finds the map
// already built, whatever order the files are initialised in.
std::map<std::string, CommandSetup>& Registry() {
  static std::map<std::string, CommandSetup> registry;
  return registry;
}

}  // namespace

CommandRegistration::CommandRegistration(const char* name, CommandSetup setup) {
  // emplace keeps the first setup for a name; a later registration under the same name is dropped
  // without notice.
  Registry().emplace(name, std::move(setup));
}

std::vector<RegisteredCommand> RegisteredCommands() {
  std::vector<RegisteredCommand> out;
  for (const auto& [name, setup] : Registry())
    out.push_back({name, setup});
  return out;
}

std::string OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

void PrintingNotifier::Inform(const std::string& text) {
  std::cerr << "message: " << OneLine(text) << '\n';
}

bool PrintingNotifier::Ask(const std::string& text) {
  std::cerr << "question: " << OneLine(text) << '\n';
  return true;
}

void PrintError(const std::string& text) {
  std::cerr << "error: " << OneLine(text) << '\n';
}

void RefuseOutputOverInput(const std::string& output, const std::vector<std::string>& inputs) {
  struct stat out {};
  if (stat(output.c_str(), &out) != 0)
    return;  // not there yet: no input can be it
  for (const std::string& input : inputs) {
    struct stat in {};
    // Empty input names are skipped rather than passed to stat.
    if (!input.empty() && stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev &&
        in.st_ino == out.st_ino) {
      throw FileError("Cannot create file " + output + ": it is the input file " + input);
    }
  }
}

void RefuseUnusableOutput(const std::string& given, const std::string& written) {
  if (given.empty())
    throw FileError("Cannot create file \"\": the name is empty");
  if (given.back() == '/')
    throw FileError("Cannot create file " + given + ": the name ends in a folder, not a file");
  // Both the name as given and the name with its extension are checked: "race" may be a plain path
  // while "race.vsr" is a folder.
  for (const std::string& name : {given, written}) {
    struct stat info {};
    if (stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      throw FileError("Cannot create file " + name + ": " +
                      (S_ISDIR(info.st_mode) ? "Is a directory" : "not a regular file"));
    }
  }
  for (const std::string& name : {given, written}) {
    const size_t slash = name.find_last_of('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    // Example: ".vsr" is refused because its only dot is the first character. ".a.vsr" passes
    // because it has a second dot, and "." passes because it is one character long.
    if (base.size() > 1 && base[0] == '.' && base.find('.', 1) == std::string::npos) {
      throw FileError("Cannot create file " + name +
                      ": the name is only an extension, which would make a hidden file");
    }
  }
}

std::string ColumnText(const std::string& text) {
  return EscapeControls(text);
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  if (text.empty())
    return items;
  size_t start = 0;
  while (true) {
    // When no comma remains, comma - start is npos - start, so substr takes the rest. Thus "a,,b"
    // gives "a", "" and "b", and a trailing comma gives a last empty item.
    size_t comma = text.find(',', start);
    items.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return items;
}

std::vector<int> ParseIntList(const std::string& text, const std::string& option) {
  std::vector<int> values;
  for (const std::string& item : SplitList(text)) {
    int value = 0;
    const char* first = item.data();
    const char* last = item.data() + item.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // An empty item, as in "1,,2", is refused explicitly. ptr != last refuses trailing text such
    // as "3x" or " 3". ec catches values outside int and text with no digits.
    if (item.empty() || ec != std::errc() || ptr != last) {
      throw CLI::ValidationError(option, "'" + item + "' is not a whole number");
    }
    values.push_back(value);
  }
  return values;
}

}  // namespace velmora::cli
