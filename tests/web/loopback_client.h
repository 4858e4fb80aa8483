// A plain blocking TCP client on 127.0.0.1 for the server's tests and
// benchmarks: raw bytes in and out, so a test can send what no browser would.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace velmora::testing {

class LoopbackClient {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects at once; Connected() tells whether it worked.
  explicit LoopbackClient(uint16_t port, bool blockingConnect = true) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!blockingConnect)
      ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    const int rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    connected_ = rc == 0 || (!blockingConnect && errno == EINPROGRESS);
    if (!blockingConnect)
      ::fcntl(fd_, F_SETFL, 0);
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~LoopbackClient() { Close(); }
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  bool Connected() const { return connected_; }
  int Descriptor() const { return fd_; }
  void Close() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0)
        return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Reads into Received() until `done` holds, the peer closes, or the time
  // is up; true when `done` held.
  bool ReadUntil(const std::function<bool(const std::string&)>& done,
                 std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (!done(received_)) {
      if (closed_ || !WaitReadable(end))
        return false;
      char buffer[65536];
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) {
        closed_ = true;
        return done(received_);
      }
      received_.append(buffer, static_cast<size_t>(got));
    }
    return true;
  }

  // One whole response (head and Content-Length body) taken off the front
  // of what was received; empty when none came in time.
  std::string Response(std::chrono::milliseconds limit = std::chrono::seconds(5),
                       bool headOnly = false) {
    size_t total = 0;
    const bool whole = ReadUntil(
        [&](const std::string& text) {
          const size_t end = text.find("\r\n\r\n");
          if (end == std::string::npos)
            return false;
          size_t length = 0;
          const size_t field = text.find("Content-Length: ");
          if (!headOnly && field != std::string::npos && field < end)
            length = std::stoul(text.substr(field + 16));
          total = end + 4 + length;
          return text.size() >= total;
        },
        limit);
    if (!whole)
      return {};
    std::string response = received_.substr(0, total);
    received_.erase(0, total);
    return response;
  }

  // True when the peer closes (or resets) the connection within the time.
  bool WaitClosed(std::chrono::milliseconds limit) {
    ReadUntil([](const std::string&) { return false; }, limit);
    return closed_;
  }

  const std::string& Received() const { return received_; }
  void ClearReceived() { received_.clear(); }
  bool PeerClosed() const { return closed_; }

 private:
  bool WaitReadable(Clock::time_point end) {
    // A last look without waiting once the time is up.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(std::max<int64_t>(left, 0))) > 0;
  }

  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string received_;
};

}  // namespace velmora::testing
