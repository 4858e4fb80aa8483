#include "fields.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "fd_write.h"

namespace velmora {

std::string GetField(char delimiter, std::string_view line, int n) {
  return FieldOfLine(delimiter, line, n);
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  return SplitTextLines(bytes);
}

TextLines ReadLines(const std::string& path) {
  return ReadTextFile(path);
}

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void CannotCreate(const std::string& path, const std::string& reason) {
  throw FileError("Cannot create file " + path + ": " + reason);
}

[[noreturn]] void CannotCreate(const std::string& path, int error) {
  CannotCreate(path, std::strerror(error));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // The error of closing, 0 when it closed well.
  int Close() {
    int error = 0;
    if (fd_ >= 0 && close(fd_) != 0)
      error = errno;
    fd_ = -1;
    return error;
  }

 private:
  int fd_;
};

// The file a save of `path` replaces. A symbolic link is followed to the file
// it names, so that the link stays and the race it names is the one saved.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return current;
    std::string link(256, '\0');
    for (;;) {
      ssize_t n = readlink(current.c_str(), link.data(), link.size());
      if (n < 0)
        CannotCreate(path, errno);
      if (static_cast<size_t>(n) < link.size()) {
        link.resize(static_cast<size_t>(n));
        break;
      }
      link.resize(link.size() * 2);
    }
    current = (!link.empty() && link[0] == '/') ? link : FolderOf(current) + "/" + link;
  }
  CannotCreate(path, ELOOP);
}

// Temporaries ".NAME.tmp-XXXXXX" that saves of earlier versions left when
// they were interrupted; each save made a new one.
void RemoveOldTemporaries(int folder, const std::string& base) {
  const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  const std::string prefix = "." + base + ".tmp-";
  std::vector<std::string> old;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      old.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : old) {
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      unlinkat(folder, name.c_str(), 0);
  }
}

void WriteAll(int fd, const std::string& bytes, const std::string& path,
              const std::function<void()>& cleanUp) {
  if (const int error = WriteFully(fd, bytes)) {
    cleanUp();
    CannotCreate(path, error);
  }
  if (fsync(fd) != 0 && errno != EINVAL) {
    int error = errno;
    cleanUp();
    CannotCreate(path, error);
  }
}

// A file written whole under a temporary name beside its target, waiting
// to take the target's place: until Commit, the target is untouched, and a
// StagedFile that is not committed removes its temporary.
class StagedFile {
 public:
  StagedFile(const std::string& path, const std::string& bytes, bool unnamed);
  ~StagedFile() {
    if (folder_ >= 0) {
      if (!committed_)
        unlinkat(folder_, temporary_.c_str(), 0);
      close(folder_);
    }
  }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void Commit() {
    if (renameat(folder_, temporary_.c_str(), folder_, base_.c_str()) != 0)
      CannotCreate(path_, errno);
    committed_ = true;
    fsync(folder_);  // the rename itself lasts
  }

 private:
  std::string path_;
  std::string base_;
  std::string temporary_;
  int folder_ = -1;
  bool committed_ = false;
};

// The permissions the new file of `target` gets: those of the file it
// replaces, else the usual ones. Throws when the replacement must not happen.
mode_t ModeReplacing(const std::string& path, const std::string& target) {
  struct stat existing {};
  if (stat(target.c_str(), &existing) != 0) {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
  }
  // The rename would put a file in place of any of these.
  if (S_ISDIR(existing.st_mode))
    CannotCreate(path, EISDIR);
  if (!S_ISREG(existing.st_mode))
    CannotCreate(path, "not a regular file");
  // ... and would replace a read-only file; refuse as opening it would.
  if (access(target.c_str(), W_OK) != 0)
    CannotCreate(path, errno);
  return existing.st_mode & 07777;
}

StagedFile::StagedFile(const std::string& path, const std::string& bytes, bool unnamed)
    : path_(path) {
  if (path.empty())
    CannotCreate(path, ENOENT);
  const std::string target = FollowLinks(path);
  const mode_t mode = ModeReplacing(path, target);

  base_ = BaseOf(target);
  temporary_ = "." + base_ + ".tmp";
  Descriptor folder(open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0)
    CannotCreate(path, errno);
  RemoveOldTemporaries(folder.get(), base_);

  // An unnamed file gets its name only once it is whole; linking it needs
  // /proc.
  if (unnamed && access("/proc/self/fd", F_OK) != 0)
    unnamed = false;
  int fd = -1;
  if (unnamed) {
    fd = openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    unnamed = fd >= 0;
  }
  if (!unnamed) {
    // Whatever holds the name, a temporary an interrupted save left or
    // something planted there, goes first: unlinking never follows a link,
    // and O_EXCL with O_NOFOLLOW creates a new file or fails.
    if (unlinkat(folder.get(), temporary_.c_str(), 0) != 0 && errno != ENOENT)
      CannotCreate(path, errno);
    fd = openat(folder.get(), temporary_.c_str(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
      CannotCreate(path, errno);
  }
  Descriptor file(fd);
  bool named = !unnamed;
  auto cleanUp = [&] {
    file.Close();
    if (named)
      unlinkat(folder.get(), temporary_.c_str(), 0);
  };
  fchmod(file.get(), mode);
  WriteAll(file.get(), bytes, path, cleanUp);

  if (unnamed) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    for (int attempt = 0;; ++attempt) {
      unlinkat(folder.get(), temporary_.c_str(), 0);
      if (linkat(AT_FDCWD, self.c_str(), folder.get(), temporary_.c_str(), AT_SYMLINK_FOLLOW) ==
          0) {
        break;
      }
      if (errno == EEXIST && attempt < 3)
        continue;  // another save of the same file put its temporary there
      int error = errno;
      cleanUp();
      CannotCreate(path, error);
    }
    named = true;
  }
  if (int error = file.Close()) {
    cleanUp();
    CannotCreate(path, error);
  }
  folder_ = dup(folder.get());
  if (folder_ < 0) {
    int error = errno;
    cleanUp();
    CannotCreate(path, error);
  }
}

}  // namespace

void WriteFileAtomic(const std::string& path, const std::string& bytes) {
  WriteFileAtomicVia(path, bytes, true);
}

void WriteFileAtomicVia(const std::string& path, const std::string& bytes, bool unnamed) {
  StagedFile(path, bytes, unnamed).Commit();
}

void WriteFilesAtomic(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::unique_ptr<StagedFile>> staged;
  staged.reserve(files.size());
  for (const auto& [path, bytes] : files)
    staged.push_back(std::make_unique<StagedFile>(path, bytes, true));
  for (const auto& file : staged)
    file->Commit();
}

void WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    // A line break inside a value would split its line and shift every
    // line after it; it is written as a space.
    for (char c : line)
      bytes += (c == '\r' || c == '\n') ? ' ' : c;
    bytes += "\r\n";
  }
  WriteFileAtomic(path, bytes);
}

std::vector<std::string> ScheduleFileLines(int laneCount, const std::vector<ScheduleRow>& rows) {
  std::vector<std::string> lines;
  lines.push_back("LANES:" + std::to_string(laneCount));
  for (const ScheduleRow& row : rows) {
    std::string line;
    for (int lane = 0; lane < laneCount; ++lane) {
      if (lane > 0)
        line += ',';
      if (lane < static_cast<int>(row.size()))
        line += row[lane];
    }
    lines.push_back(line);
  }
  return lines;
}

void WriteScheduleFile(const std::string& path, int laneCount,
                       const std::vector<ScheduleRow>& rows) {
  WriteLinesAtomic(path, ScheduleFileLines(laneCount, rows));
}

HeatsmithSchedule ParseHeatsmithSchedule(const TextLines& lines) {
  const std::string first = lines.empty() ? std::string() : std::string(lines[0]);
  if (first.size() < 7 || first[6] < '0' || first[6] > '9') {
    std::string seventh = first.size() < 7 ? std::string() : first.substr(6, 1);
    throw ConversionError("'" + seventh + "' is not a valid integer value");
  }
  HeatsmithSchedule schedule;
  schedule.LaneCount = first[6] - '0';
  schedule.HasHeats = first.compare(0, 5, "LANES") == 0;
  if (!schedule.HasHeats)
    return schedule;
  schedule.Rows.reserve(lines.size() - 1);
  for (size_t k = 1; k < lines.size(); ++k) {
    ScheduleRow row;
    row.reserve(static_cast<size_t>(schedule.LaneCount));
    for (int lane = 1; lane <= schedule.LaneCount; ++lane) {
      row.push_back(GetField(',', lines[k], lane));
    }
    schedule.Rows.push_back(std::move(row));
  }
  return schedule;
}

HeatsmithSchedule ReadHeatsmithSchedule(const std::string& path) {
  const TextLines lines = ReadLines(path);
  CheckScheduleLength(lines, path);
  return ParseHeatsmithSchedule(lines);
}

}  // namespace velmora
