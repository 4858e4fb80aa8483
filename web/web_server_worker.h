// The server's side of WebServer, living on the server's thread: the
// listening socket, the connections, and their limits.
#pragma once

#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>

#include "web_server.h"

class QTcpSocket;

namespace velmora::web {

// Hands every accepted socket to a function instead of queueing it.
class AcceptingServer : public QTcpServer {
 public:
  explicit AcceptingServer(std::function<void(qintptr)> accept, QObject* parent)
      : QTcpServer(parent), accept_(std::move(accept)) {}

 protected:
  void incomingConnection(qintptr descriptor) override { accept_(descriptor); }

 private:
  std::function<void(qintptr)> accept_;
};

class WebServerWorker : public QObject {
 public:
  using Clock = std::chrono::steady_clock;

  WebServerWorker(const WebServerLimits& limits, StateHandover& handover,
                  std::atomic<int>& connections, std::atomic<int>& live);
  ~WebServerWorker() override;

  bool Listen(const QHostAddress& address, quint16 port, QString* error, quint16* boundPort);
  void Shutdown();
  // Takes the latest state and sends it to every live client.
  void StateChanged();

 private:
  enum class Phase { Reading, Sending, Live, Lingering };
  struct Connection {
    QTcpSocket* Socket = nullptr;
    HttpRequestParser Parser;
    Phase State = Phase::Reading;
    Clock::time_point Deadline;
    bool Started = false;  // bytes of the current request have arrived
    bool CloseAfterSend = false;
    LiveChannel Channel = LiveChannel::State;
    uint64_t SentSerial = 0;
    Clock::time_point LastSent;
    int64_t Discarded = 0;  // bytes read and dropped while lingering
  };

  void Accept(qintptr descriptor);
  void ReadFrom(Connection& connection);
  void Respond(Connection& connection);
  void Refuse(Connection& connection, int status);
  void Written(Connection& connection);
  void Linger(Connection& connection);
  void Sweep();
  void Drop(QTcpSocket* socket);
  Connection* Find(QTcpSocket* socket);

  WebServerLimits limits_;
  StateHandover& handover_;
  std::atomic<int>& connectionCount_;
  std::atomic<int>& liveCount_;
  WebSite site_;
  AcceptingServer* listener_ = nullptr;
  QTimer* sweep_ = nullptr;
  std::unordered_map<QTcpSocket*, std::unique_ptr<Connection>> connections_;
};

}  // namespace velmora::web
