/*
 * Keeps the recovery copy's journal as a line file: Start replaces it with a header carrying a new
 * random id plus the whole history, Append and Show each add one line, and ReadRecoveryJournal
 * reads back the id, the history and the last heat shown. No write waits for the disk, and a line
 * a crash left unfinished is ended before the next one is added.
 */
#include "recovery_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "errors.h"
#include "fd_write.h"
#include "fields.h"
#include "integer_text.h"
#include "recovery.h"

namespace velmora {
namespace {

constexpr const char* kHeaderKey = "J1\t";
constexpr const char* kShownKey = "S1\t";

// Appends one line, without waiting for the disk; a line torn by a crash
// before it gets a line end first.
void AppendLine(const std::string& path, const std::string& line) {
  const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0)
    throw FileError("Cannot write file " + path + ": " + std::strerror(errno));
  std::string bytes = line + "\r\n";
  struct stat info {};
  char last = '\n';
  // A last byte other than LF or CR means an earlier append was torn, so CR LF goes first to end
  // that line; if fstat or pread fails the check is skipped.
  if (fstat(fd, &info) == 0 && info.st_size > 0 && pread(fd, &last, 1, info.st_size - 1) == 1 &&
      last != '\n' && last != '\r')
    bytes.insert(0, "\r\n");
  if (const int error = WriteFully(fd, bytes)) {
    close(fd);
    throw FileError("Cannot write file " + path + ": " + std::strerror(error));
  }
  close(fd);
}

// Four 32-bit random values, each written lowest nibble first, give a 32-character hex id.
std::string NewId() {
  std::random_device device;
  std::string id;
  static const char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 4; ++i) {
    uint32_t value = device();
    for (int k = 0; k < 8; ++k, value >>= 4)
      id += kHex[value & 0xFU];
  }
  return id;
}

[[noreturn]] void CannotCreate(const std::string& path, int error) {
  throw FileError("Cannot create file " + path + ": " + std::strerror(error));
}

// Writes the bytes to a temporary file beside `path` and renames it over
// `path`, without waiting for the disk: the journal only has to outlive the
// process, the copy's own files are the ones synced.
void ReplaceQuickly(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  // A leftover temporary file is removed first, since O_EXCL would otherwise make the open fail.
  unlink(temporary.c_str());
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    CannotCreate(path, errno);
  if (const int error = WriteFully(fd, bytes)) {
    close(fd);
    unlink(temporary.c_str());
    CannotCreate(path, error);
  }
  // errno is kept before unlink can change it; on any failure the rename has not happened, so the
  // old journal stays in place.
  if (close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    CannotCreate(path, error);
  }
}

}  // namespace

std::string RecoveryJournalHeader(const std::string& id) {
  return kHeaderKey + id;
}

std::string RecoveryJournalShownLine(int32_t round, int32_t heat) {
  return std::string(kShownKey) + std::to_string(round) + "\t" + std::to_string(heat);
}

RecoveryJournalContent ReadRecoveryJournal(const std::string& path) {
  RecoveryJournalContent content;
  struct stat info {};
  // Only a missing file is an empty journal; any other stat failure falls through so
  // ReadTextFileBytes throws with the file's error.
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT)
    return content;
  const std::string bytes = ReadTextFileBytes(path);
  const TextLines lines(bytes);
  std::string history;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (i == 0 && line.starts_with(kHeaderKey)) {
      content.Id = std::string(line.substr(std::strlen(kHeaderKey)));
    } else if (line.starts_with(kShownKey)) {
      const std::string rest(line.substr(std::strlen(kShownKey)));
      const size_t tab = rest.find('\t');
      const auto round = TextToInteger(rest.substr(0, tab));
      const auto heat =
          tab == std::string::npos ? std::nullopt : TextToInteger(rest.substr(tab + 1));
      if (round && heat) {
        content.ShownRound = *round;
        content.ShownHeat = *heat;
      }
    } else {
      // Every other line, in order, goes to ParseHistoryJournal as CR LF text.
      history.append(line).append("\r\n");
    }
  }
  content.History = ParseHistoryJournal(history);
  return content;
}

RecoveryJournal::RecoveryJournal(std::string folder) : folder_(std::move(folder)), path_(folder_) {
  if (!path_.empty() && path_.back() != '/')
    path_ += '/';
  path_ += kRecoveryJournalFile;
}

// id_ changes only after the replace succeeds, so a throw leaves Id() as it was.
const std::string& RecoveryJournal::Start(const HeatHistory& history) {
  MakePrivateFolders(folder_);
  std::string id = NewId();
  ReplaceQuickly(path_, RecoveryJournalHeader(id) + "\r\n" + HistoryJournalBytes(history));
  id_ = std::move(id);
  return id_;
}

void RecoveryJournal::Append(const HeatHistoryEntry& entry) {
  AppendLine(path_, HistoryJournalLine(entry));
}

void RecoveryJournal::Show(int32_t round, int32_t heat) {
  AppendLine(path_, RecoveryJournalShownLine(round, heat));
}

}  // namespace velmora
