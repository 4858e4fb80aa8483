// What may be read as an 8-bit line file at all, and reading it: only
// regular files of a bounded size. Header-only, like errors.h and
// text_lines.h, so that the schedule editor's small library can share it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "errors.h"
#include "text_lines.h"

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

static_assert(kMaxTextFileBytes < std::numeric_limits<uint32_t>::max());

namespace text_file_detail {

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

}  // namespace text_file_detail

// The bytes of a regular file of at most kMaxTextFileBytes. Throws FileError
// naming the file when it is missing, unreadable, not a regular file (checked
// before anything is read, without waiting on a FIFO) or too large.
inline std::string ReadTextFileBytes(const std::string& path) {
  using text_file_detail::CannotOpen;
  using text_file_detail::CheckReadable;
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
