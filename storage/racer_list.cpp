/*
 * Writes racer rows as blocks of four keyed lines followed by an empty line, and reads such blocks
 * back into rows whose cells stay unset when their key is missing. Saving turns the path into a
 * ".vrl" name and writes the lines through WriteLinesAtomic. Loading reads the lines and parses
 * them with the TextLines overload, which the vector overload also ends in. A line outside any
 * block, or a block cut short, is refused with a FileError naming the file and the line.
 */
#include "racer_list.h"

#include <string_view>

#include "errors.h"
#include "fields.h"

namespace velmora {
namespace {

bool Contains(std::string_view line, const char* word) {
  return line.find(word) != std::string_view::npos;
}

// Empty when the line is no longer than the key, so "CARNAME:" (8 characters) read from index 8
// gives "".
std::string From(std::string_view line, size_t index) {
  return line.size() > index ? std::string(line.substr(index)) : std::string();
}

[[noreturn]] void Refuse(const std::string& path, size_t index, const std::string& problem) {
  // `index` counts from zero, so the line reported is index + 1.
  throw FileError("Cannot load racer list " + path + ": line " + std::to_string(index + 1) + ": " +
                  problem);
}

}  // namespace

std::string RacerListPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot counts only after the last slash, so "races.d/list" gets ".vrl" appended; the comparison
  // is exact, so "list.VRL" becomes "list.VRL.vrl".
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (hasExtension && path.compare(dot, std::string::npos, ".vrl") == 0)
    return path;
  return path + ".vrl";
}

std::vector<std::string> RacerListLines(const std::vector<RacerListRow>& rows) {
  std::vector<std::string> lines;
  // Five lines per row: the four keyed lines and the empty separator.
  lines.reserve(rows.size() * 5);
  for (size_t r = 0; r < rows.size(); ++r) {
    lines.push_back("RACER:" + std::to_string(r + 1));
    lines.push_back("RACERNAME:" + rows[r].RacerName);
    lines.push_back("CARNAME:" + rows[r].CarName);
    lines.push_back("CARNUMBER:" + rows[r].CarNumber);
    lines.emplace_back();
  }
  return lines;
}

std::string SaveRacerList(const std::string& path, const std::vector<RacerListRow>& rows) {
  std::string target = RacerListPath(path);
  WriteLinesAtomic(target, RacerListLines(rows));
  return target;
}

std::vector<LoadedRacerListRow> ParseRacerList(const TextLines& lines, const std::string& path) {
  std::vector<LoadedRacerListRow> rows;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    if (!Contains(line, "RACER:")) {
      // Lines outside the blocks must be empty: anything else means lines
      // went astray, and reading on would drop racers without a word.
      if (!line.empty())
        Refuse(path, n, "the line belongs to no racer block");
      continue;
    }
    if (n + 1 == lines.size())
      break;  // a RACER line as the last line is ignored
    // The block needs indexes n+1 to n+3: with 6 lines and RACER at index 3, index 6 is past the
    // end, so the file is refused, reported at the line after the last.
    if (n + 3 >= lines.size()) {
      Refuse(path, lines.size(),
             "the file ends inside the racer block of line " + std::to_string(n + 1));
    }
    LoadedRacerListRow row;
    if (Contains(lines[n + 1], "RACERNAME:"))
      row.RacerName = From(lines[n + 1], 10);
    if (Contains(lines[n + 2], "CARNAME:"))
      row.CarName = From(lines[n + 2], 8);
    if (Contains(lines[n + 3], "CARNUMBER:"))
      row.CarNumber = From(lines[n + 3], 10);
    rows.push_back(std::move(row));
    // Skips the block's three lines; the loop's ++n then lands on the separator, which must be
    // empty.
    n += 3;
  }
  return rows;
}

std::vector<LoadedRacerListRow> ParseRacerList(const std::vector<std::string>& lines,
                                               const std::string& path) {
  return ParseRacerList(TextLines::FromLines(lines), path);
}

std::vector<LoadedRacerListRow> LoadRacerList(const std::string& path) {
  return ParseRacerList(ReadLines(path), path);
}

}  // namespace velmora
