// The web display's HTTP/1.1 server: read-only, GET and HEAD only, on a
// thread of its own. It never sees the race: the user interface thread
// publishes immutable snapshots, and the server answers from the latest.
//
// Every connection is bounded: the request head's size, field count and
// arrival time, the time a reply may take to leave, an idle keep-alive
// connection's life, and the bytes a slow live client may leave unread. At
// most MaxConnections are open at once; one more is answered 503 and closed.
#pragma once

#include <QHostAddress>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "audience_scene.h"
#include "http_request_parser.h"
#include "race_snapshot.h"
#include "web_site.h"

class QThread;

namespace velmora::web {

struct WebServerLimits {
  HttpLimits Http;
  int MaxConnections = 512;
  // From a connection's opening, or from the first byte of a later request
  // on it, to the end of the request's head.
  std::chrono::milliseconds HeadTimeout{10000};
  // A kept-alive connection waiting for its next request.
  std::chrono::milliseconds IdleTimeout{15000};
  // A reply that the client does not take in time.
  std::chrono::milliseconds SendTimeout{30000};
  // A live client that leaves more than this unread is dropped.
  int64_t MaxLiveBacklog = 256 * 1024;
  // A comment line keeps quiet live connections open through proxies.
  std::chrono::milliseconds LivePing{15000};
};

class WebServerWorker;

// The latest state, handed from the publishing thread to the server's.
class StateHandover {
 public:
  // Each returns the new serial.
  uint64_t PublishSnapshot(std::shared_ptr<const RaceSnapshot> snapshot);
  uint64_t PublishScene(AudienceScene scene);
  WebState Latest() const;

 private:
  mutable std::mutex mutex_;
  WebState state_;
};

class WebServer {
 public:
  explicit WebServer(WebServerLimits limits = {});
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Starts the thread and binds; false with a message when the address
  // cannot be bound. Port 0 picks a free port (see Port()).
  bool Start(const QHostAddress& address, quint16 port, QString* error = nullptr);
  // Closes every connection, unbinds and ends the thread.
  void Stop();
  bool IsRunning() const { return worker_.load() != nullptr; }
  quint16 Port() const { return port_; }
  QHostAddress Address() const { return address_; }

  // Start and Stop belong to the thread that made the server; these two are
  // safe from any thread and return at once. The server sends the change to
  // every live client; several changes in a row may reach them as one.
  // Each returns the state's new serial, the id of the event it causes.
  uint64_t Publish(std::shared_ptr<const RaceSnapshot> snapshot);
  uint64_t SetScene(AudienceScene scene);
  WebState Latest() const { return handover_.Latest(); }

  // Open connections, for tests and figures.
  int ConnectionCount() const { return connections_.load(); }
  int LiveCount() const { return live_.load(); }

 private:
  void Notify();

  WebServerLimits limits_;
  StateHandover handover_;
  std::unique_ptr<QThread> thread_;
  std::atomic<WebServerWorker*> worker_{nullptr};  // lives on thread_
  quint16 port_ = 0;
  QHostAddress address_;
  std::atomic<bool> notifyPending_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> live_{0};
};

}  // namespace velmora::web
