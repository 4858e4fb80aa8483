// The live side of the web display's benchmarks: clients holding the live
// channel on loopback, read with epoll on a thread of their own, each
// event's delay measured from the moment its change was published.
#pragma once

#include <sys/epoll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "loopback_client.h"

namespace velmora::bench {

using Clock = std::chrono::steady_clock;
using testing::LoopbackClient;

inline double Percentile(std::vector<double> values, double p) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * values.size()));
  return values[index];
}

// Publication times by event id, written by the heat loop, read by clients.
class Publications {
 public:
  void Add(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    times_[id] = Clock::now();
  }
  // The publication time of every id from `after` + 1 to `upTo`.
  std::vector<Clock::time_point> Between(uint64_t after, uint64_t upTo) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Clock::time_point> out;
    for (auto it = times_.upper_bound(after); it != times_.end() && it->first <= upTo; ++it)
      out.push_back(it->second);
    return out;
  }

 private:
  std::mutex mutex_;
  std::map<uint64_t, Clock::time_point> times_;
};

struct LiveSide {
  std::vector<std::unique_ptr<LoopbackClient>> clients;
  std::vector<uint64_t> lastId;
  std::vector<std::string> pending;
  std::vector<double> delaysMs;
  std::atomic<int> started{0};
  std::atomic<int> closed{0};  // by the server before the end
  std::atomic<bool> stop{false};
};

// Reads every live client with epoll; records each event's delay.
inline void RunLiveClients(LiveSide& side, Publications& publications) {
  const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
  for (size_t i = 0; i < side.clients.size(); ++i) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = i;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, side.clients[i]->Descriptor(), &event);
  }
  std::vector<bool> seen(side.clients.size(), false);
  epoll_event events[64];
  char buffer[65536];
  while (!side.stop) {
    const int ready = ::epoll_wait(epoll, events, 64, 50);
    const Clock::time_point now = Clock::now();
    for (int e = 0; e < ready; ++e) {
      const size_t i = events[e].data.u64;
      const ssize_t got = ::recv(side.clients[i]->Descriptor(), buffer, sizeof buffer, 0);
      if (got <= 0) {
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, side.clients[i]->Descriptor(), nullptr);
        ++side.closed;
        continue;
      }
      std::string& text = side.pending[i];
      text.append(buffer, static_cast<size_t>(got));
      // Whole events only: each ends with an empty line.
      for (size_t end = text.find("\n\n"); end != std::string::npos; end = text.find("\n\n")) {
        const size_t id = text.rfind("id: ", end);
        if (id != std::string::npos && id < end) {
          const uint64_t value = std::stoull(text.substr(id + 4));
          if (!seen[i]) {
            seen[i] = true;
            ++side.started;
          } else {
            for (const Clock::time_point published : publications.Between(side.lastId[i], value))
              side.delaysMs.push_back(
                  std::chrono::duration<double, std::milli>(now - published).count());
          }
          side.lastId[i] = std::max(side.lastId[i], value);
        }
        text.erase(0, end + 2);
      }
    }
  }
  ::close(epoll);
}

// Opens the live clients and waits for each one's first event.
inline void ConnectLiveClients(LiveSide& live, uint16_t port, int count) {
  const char* views[] = {"now", "standings", "kiosk", "now"};
  for (int i = 0; i < count; ++i) {
    live.clients.push_back(std::make_unique<LoopbackClient>(port));
    live.clients.back()->Send(std::string("GET /api/events?view=") + views[i % 4] +
                              " HTTP/1.1\r\nHost: b\r\n\r\n");
  }
  live.lastId.assign(count, 0);
  live.pending.assign(count, {});
}

}  // namespace velmora::bench
