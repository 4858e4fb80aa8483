// Writing a whole buffer to a file descriptor, for the writers that manage
// their own descriptors (atomic saves, journals, the recovery copy).
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace velmora {

// Writes every byte, going on after interruptions by signals. Returns 0, or
// the errno of the write that failed.
inline int WriteFully(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace velmora
