/*
 * Turns heat history entries into tab-separated text lines that each end in a checksum, parses
 * such lines back, and reads, appends to or replaces the journal file that holds them.
 * HistoryJournalLine appends a CRC of everything before its last tab. ParseHistoryJournalLine
 * checks that CRC before it reads any field, so a line that was only partly written fails as a
 * whole, and ParseHistoryJournal counts it instead of stopping. AppendHistoryEntry adds one line
 * per call with an optional data sync, while WriteHistoryJournal replaces the whole file with the
 * lines built by HistoryJournalBytes.
 */
#include "history_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "errors.h"
#include "fd_write.h"
#include "fields.h"
#include "integer_text.h"

namespace velmora {
namespace {

// Field 0 of every line; a parsed line whose first field differs is rejected.
constexpr const char* kVersion = "H1";

// Table-driven: one lookup and shift per byte, with the register starting at all ones and inverted
// at the end. The 256-entry table is built once, on the first call.
uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> kTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k)
        c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return table;
  }();
  uint32_t crc = 0xFFFFFFFFU;
  for (char ch : bytes)
    crc = kTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFU] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFU;
}

// Fills from the right, one nibble per digit, so leading zeros stay: 0x1a gives "0000001a".
std::string Hex8(uint32_t value) {
  static const char kHex[] = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i) {
    text[static_cast<size_t>(i)] = kHex[value & 0xFU];
    value >>= 4;
  }
  return text;
}

// Keeps empty fields: "a\t\tb" gives three fields with an empty middle one, and an empty line
// gives one empty field.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos)
      return fields;
    start = tab + 1;
  }
}

// Unlike SplitTabs, an empty text gives no items, so an empty cars or times field means an empty
// list.
std::vector<std::string> SplitCommas(std::string_view text) {
  std::vector<std::string> items;
  if (text.empty())
    return items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    items.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos)
      return items;
    start = comma + 1;
  }
}

[[noreturn]] void CannotWrite(const std::string& path, int error) {
  throw FileError("Cannot write file " + path + ": " + std::strerror(error));
}

}  // namespace

std::string HistoryJournalPath(const std::string& raceFile) {
  return raceFile + ".history";
}

std::string HistoryJournalLine(const HeatHistoryEntry& entry) {
  // Only the time and the source are escaped; kind, numbers and lists cannot hold a tab.
  std::string line = std::string(kVersion) + '\t' + HeatHistoryKindText(entry.Kind) + '\t' +
                     EscapeControls(entry.Time) + '\t' + std::to_string(entry.Round) + '\t' +
                     std::to_string(entry.Heat) + '\t' + JoinCars(entry.Cars) + '\t' +
                     JoinTimes(entry.Times) + '\t' + EscapeControls(entry.Source);
  return line + '\t' + Hex8(Crc32(line));
}

std::optional<HeatHistoryEntry> ParseHistoryJournalLine(std::string_view line) {
  // The checksum follows the last tab, since no escaped field holds one. A line with no tab, or
  // whose tail does not match the CRC of the part before it, is not whole.
  const size_t lastTab = line.rfind('\t');
  if (lastTab == std::string_view::npos ||
      line.substr(lastTab + 1) != Hex8(Crc32(line.substr(0, lastTab))))
    return std::nullopt;
  const std::vector<std::string_view> fields = SplitTabs(line.substr(0, lastTab));
  // The version and seven values: exactly eight fields, so a line with an extra or missing tab is
  // rejected.
  if (fields.size() != 8 || fields[0] != kVersion)
    return std::nullopt;
  HeatHistoryEntry entry;
  const std::optional<HeatHistoryKind> kind = HeatHistoryKindFromText(std::string(fields[1]));
  const std::optional<std::string> time = UnescapeControls(std::string(fields[2]));
  const std::optional<int32_t> round = TextToInteger(std::string(fields[3]));
  const std::optional<int32_t> heat = TextToInteger(std::string(fields[4]));
  const std::optional<std::string> source = UnescapeControls(std::string(fields[7]));
  // One bad field rejects the whole line. The partly filled entry is discarded, because it is
  // returned only at the end.
  if (!kind || !time || !round || !heat || !source)
    return std::nullopt;
  entry.Kind = *kind;
  entry.Time = *time;
  entry.Round = *round;
  entry.Heat = *heat;
  entry.Source = *source;
  for (const std::string& item : SplitCommas(fields[5])) {
    const std::optional<int32_t> car = TextToInteger(item);
    if (!car)
      return std::nullopt;
    entry.Cars.push_back(*car);
  }
  // Sentinel passed to TextToCurrency; any time that comes back equal to it rejects the line.
  const Currency invalid = Currency::FromRaw(INT64_MIN);
  for (const std::string& item : SplitCommas(fields[6])) {
    const Currency value = TextToCurrency(item, invalid);
    if (value == invalid)
      return std::nullopt;
    entry.Times.push_back(value);
  }
  return entry;
}

HistoryJournal ParseHistoryJournal(const std::string& bytes) {
  HistoryJournal journal;
  const TextLines lines(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Empty lines are neither entries nor counted as skipped.
    if (lines[i].empty())
      continue;
    if (std::optional<HeatHistoryEntry> entry = ParseHistoryJournalLine(lines[i])) {
      journal.Entries.push_back(std::move(*entry));
    } else {
      ++journal.SkippedLines;
    }
  }
  return journal;
}

HistoryJournal ReadHistoryJournal(const std::string& path) {
  struct stat info {};
  // Only a missing file gives an empty journal; any other stat failure goes on to
  // ReadTextFileBytes and its errors.
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT)
    return {};
  return ParseHistoryJournal(ReadTextFileBytes(path));
}

std::string HistoryJournalBytes(const HeatHistory& history) {
  std::string bytes;
  for (const HeatHistoryEntry& entry : history)
    bytes += HistoryJournalLine(entry) + "\r\n";
  return bytes;
}

void AppendHistoryEntry(const std::string& path, const HeatHistoryEntry& entry, bool sync) {
  // O_APPEND puts every write at the current end; O_CREAT makes a missing journal, with mode 0666
  // before the umask.
  const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0)
    CannotWrite(path, errno);
  // Closes the descriptor on every exit, including each throw below.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0)
    CannotWrite(path, errno);
  if (!S_ISREG(info.st_mode))
    throw FileError("Cannot write file " + path + ": not a regular file");
  std::string bytes = HistoryJournalLine(entry) + "\r\n";
  // A line torn by a crash must not swallow this one.
  if (info.st_size > 0) {
    // Starts as '\n', so a failed read adds no separator. If the file ends in "...\t3f" with no
    // line end, "\r\n" is prepended and the torn tail becomes a line of its own, which is later
    // skipped.
    char last = '\n';
    if (pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n' && last != '\r')
      bytes.insert(0, "\r\n");
  }
  // WriteFully returns 0 on success and an errno value otherwise.
  if (const int error = WriteFully(fd, bytes))
    CannotWrite(path, error);
  // EINVAL is tolerated: a file that cannot be synchronised still keeps the written entry.
  if (sync && fdatasync(fd) != 0 && errno != EINVAL)
    CannotWrite(path, errno);
}

void WriteHistoryJournal(const std::string& path, const HeatHistory& history) {
  // Rewrites the whole journal through WriteFileAtomic instead of appending line by line.
  WriteFileAtomic(path, HistoryJournalBytes(history));
}

}  // namespace velmora
