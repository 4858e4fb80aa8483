#include "recovery_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "errors.h"
#include "fields.h"
#include "recovery.h"

namespace velmora {
namespace {

constexpr const char* kHeaderKey = "J1\t";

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
  unlink(temporary.c_str());
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    CannotCreate(path, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      unlink(temporary.c_str());
      CannotCreate(path, error);
    }
    done += static_cast<size_t>(n);
  }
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

RecoveryJournalContent ReadRecoveryJournal(const std::string& path) {
  RecoveryJournalContent content;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT)
    return content;
  std::string bytes = ReadTextFileBytes(path);
  const size_t end = bytes.find_first_of("\r\n");
  const std::string_view first(bytes.data(), end == std::string::npos ? bytes.size() : end);
  if (first.starts_with(kHeaderKey) && end != std::string::npos) {
    content.Id = std::string(first.substr(std::strlen(kHeaderKey)));
    bytes.erase(0, end);
  }
  content.History = ParseHistoryJournal(bytes);
  return content;
}

RecoveryJournal::RecoveryJournal(std::string folder) : folder_(std::move(folder)), path_(folder_) {
  if (!path_.empty() && path_.back() != '/')
    path_ += '/';
  path_ += kRecoveryJournalFile;
}

const std::string& RecoveryJournal::Start(const HeatHistory& history) {
  MakePrivateFolders(folder_);
  std::string id = NewId();
  ReplaceQuickly(path_, RecoveryJournalHeader(id) + "\r\n" + HistoryJournalBytes(history));
  id_ = std::move(id);
  return id_;
}

void RecoveryJournal::Append(const HeatHistoryEntry& entry) {
  AppendHistoryEntry(path_, entry, /*sync=*/false);
}

}  // namespace velmora
