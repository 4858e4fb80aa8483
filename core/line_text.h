// The rules for 8-bit line files: CR LF, LF or CR ends a line and a final
// line end does not start another line; a line splits into fields at a
// delimiter; what may be read as such a file at all. Header-only, like
// errors.h, so that the schedule editor's small library can share it without
// linking the core.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors.h"

namespace velmora {

// Larger files are refused before anything is read. A race of 100,000
// racers with three runs on eight lanes is about 60 MB; race day files are a
// few hundred kilobytes.
inline constexpr uint64_t kMaxTextFileBytes = uint64_t{128} << 20;
inline constexpr const char* kMaxTextFileSize = "128 MiB";

// A schedule file holds at most this many heats, one per line after the
// first. Each heat costs the reader some hundred bytes whatever its line
// holds, so an empty line must not be allowed to cost that without end.
inline constexpr size_t kMaxScheduleHeats = 10000;

// The n-th (1-based) field of `line` split at `delimiter`; a trailing
// delimiter is optional, fields past the last one are empty, and an empty
// line is a line of empty fields. The result points into `line`.
inline std::string_view FieldView(char delimiter, std::string_view line, int n) {
  // The line reads as if one delimiter were appended when it does not end
  // with one.
  const bool appended = line.empty() || line.back() != delimiter;
  std::string_view field;
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    size_t at = start <= line.size() ? line.find(delimiter, start) : std::string_view::npos;
    if (at == std::string_view::npos) {
      if (!appended || start > line.size())
        return std::string_view();
      at = line.size();
    }
    field = line.substr(start, at - start);
    start = at + 1;
  }
  return field;
}

inline std::string FieldOfLine(char delimiter, std::string_view line, int n) {
  return std::string(FieldView(delimiter, line, n));
}

// The lines of a text, kept as its bytes and the offset where each line
// starts: four bytes a line besides the text itself, so that even a file of
// nothing but line ends costs a small multiple of its size.
class TextLines {
 public:
  TextLines() = default;

  // Splits `bytes` at CR LF, LF or CR.
  explicit TextLines(std::string bytes) : bytes_(std::move(bytes)) {
    CheckSize(bytes_.size());
    const size_t size = bytes_.size();
    size_t count = 0;
    for (size_t i = 0; i < size; ++i) {
      if (bytes_[i] == '\r' || bytes_[i] == '\n') {
        ++count;
        if (bytes_[i] == '\r' && i + 1 < size && bytes_[i + 1] == '\n')
          ++i;
      }
    }
    const bool unterminated = size > 0 && bytes_[size - 1] != '\r' && bytes_[size - 1] != '\n';
    if (unterminated)
      ++count;
    if (count == 0)
      return;
    starts_.reserve(count + 1);
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
      if (bytes_[i] == '\r' || bytes_[i] == '\n') {
        starts_.push_back(static_cast<uint32_t>(start));
        if (bytes_[i] == '\r' && i + 1 < size && bytes_[i + 1] == '\n')
          ++i;
        start = i + 1;
      }
    }
    if (unterminated)
      starts_.push_back(static_cast<uint32_t>(start));
    starts_.push_back(static_cast<uint32_t>(size));
  }

  // Lines given one by one; a line may hold any byte, line breaks included.
  static TextLines FromLines(const std::vector<std::string>& lines) {
    TextLines text;
    size_t total = 0;
    for (const std::string& line : lines)
      total += line.size() + 1;
    CheckSize(total);
    text.separated_ = true;
    text.bytes_.reserve(total);
    text.starts_.reserve(lines.size() + 1);
    for (const std::string& line : lines) {
      text.starts_.push_back(static_cast<uint32_t>(text.bytes_.size()));
      text.bytes_ += line;
      text.bytes_ += '\n';
    }
    text.starts_.push_back(static_cast<uint32_t>(text.bytes_.size()));
    return text;
  }

  size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  bool empty() const { return starts_.empty(); }

  std::string_view operator[](size_t i) const {
    const size_t begin = starts_[i];
    size_t end = starts_[i + 1];
    if (separated_) {
      --end;
    } else if (end > begin && (bytes_[end - 1] == '\n' || bytes_[end - 1] == '\r')) {
      // A line holds no CR or LF, so these belong to its line end.
      --end;
      if (bytes_[end] == '\n' && end > begin && bytes_[end - 1] == '\r')
        --end;
    }
    return std::string_view(bytes_).substr(begin, end - begin);
  }

  std::vector<std::string> ToVector() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (size_t i = 0; i < size(); ++i)
      lines.emplace_back((*this)[i]);
    return lines;
  }

 private:
  static void CheckSize(size_t size) {
    if (size >= std::numeric_limits<uint32_t>::max())
      throw std::length_error("text too large for its line offsets");
  }

  std::string bytes_;
  std::vector<uint32_t> starts_;  // where each line starts, then the end of the text
  bool separated_ = false;        // FromLines: every line is followed by one byte
};
static_assert(kMaxTextFileBytes < std::numeric_limits<uint32_t>::max());

inline std::vector<std::string> SplitTextLines(const std::string& bytes) {
  return TextLines(bytes).ToVector();
}

namespace line_text_detail {

[[noreturn]] inline void CannotOpen(const std::string& path, const std::string& reason) {
  throw FileError("Cannot open file " + path + ": " + reason);
}

// Only regular files are read: a FIFO would block, a device may never end,
// and a folder reads as nothing.
inline void CheckReadable(const std::string& path, const struct stat& info) {
  if (S_ISDIR(info.st_mode))
    CannotOpen(path, std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode))
    CannotOpen(path, "not a regular file");
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > kMaxTextFileBytes)
    CannotOpen(path, std::string("larger than ") + kMaxTextFileSize + ", the most Velmora reads");
}

}  // namespace line_text_detail

// The bytes of a regular file of at most kMaxTextFileBytes. Throws FileError
// naming the file when it is missing, unreadable, not a regular file (checked
// before anything is read, without waiting on a FIFO) or too large.
inline std::string ReadTextFileBytes(const std::string& path) {
  using line_text_detail::CannotOpen;
  using line_text_detail::CheckReadable;
  struct stat info {};
  // Looked at before opening: opening a FIFO can wait for a writer and
  // opening a device can act on it.
  if (stat(path.c_str(), &info) != 0)
    CannotOpen(path, std::strerror(errno));
  CheckReadable(path, info);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    CannotOpen(path, std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  // The name may have changed hands since it was looked at.
  if (fstat(fd, &info) != 0)
    CannotOpen(path, std::strerror(errno));
  CheckReadable(path, info);

  auto readSome = [&](char* into, size_t count) -> size_t {
    for (;;) {
      ssize_t n = read(fd, into, count);
      if (n >= 0)
        return static_cast<size_t>(n);
      if (errno != EINTR)
        throw FileError("Cannot read file " + path + ": " + std::strerror(errno));
    }
  };
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    size_t n = readSome(bytes.data() + done, bytes.size() - done);
    if (n == 0)
      break;
    done += n;
  }
  if (done < bytes.size()) {
    bytes.resize(done);  // cut short while being read
  } else {
    // Grown while being read: take the rest, within the limit.
    char more[16384];
    while (size_t n = readSome(more, sizeof more)) {
      bytes.append(more, n);
      if (bytes.size() > kMaxTextFileBytes)
        CannotOpen(path,
                   std::string("larger than ") + kMaxTextFileSize + ", the most Velmora reads");
    }
  }
  return bytes;
}

// The lines of a file read by ReadTextFileBytes.
inline TextLines ReadTextFile(const std::string& path) {
  return TextLines(ReadTextFileBytes(path));
}

// Refuses a schedule file with more heat lines than kMaxScheduleHeats.
inline void CheckScheduleLength(const TextLines& lines, const std::string& path) {
  if (lines.size() > kMaxScheduleHeats + 1) {
    throw FileError("Cannot load race schedule " + path + ": line " +
                    std::to_string(kMaxScheduleHeats + 2) + ": a schedule has at most " +
                    std::to_string(kMaxScheduleHeats) + " heats");
  }
}

}  // namespace velmora
