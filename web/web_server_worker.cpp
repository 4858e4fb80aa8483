/*
 * Serves HTTP on the server's thread. It accepts sockets, feeds each request to a parser, writes
 * the reply WebSite builds and tracks every connection in a map keyed by its socket. A connection
 * moves from Reading to Sending, then back to Reading when kept alive or to Lingering when it must
 * close; an event-stream request moves it to Live instead. A 100 ms timer enforces each phase's
 * deadline, pings quiet live clients and drops those with too large a backlog. Counts are mirrored
 * into the atomics that WebServer reads from other threads.
 */
#include "web_server_worker.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QTcpSocket>
#include <algorithm>

namespace velmora::web {

namespace {

// Size of each read, and the cap on the socket's read buffer.
constexpr qint64 kReadChunk = 16 * 1024;
// How long and how much a refused client may go on sending while its answer
// leaves, so that closing does not reset the connection under the answer.
constexpr std::chrono::milliseconds kLingerTime{2000};
// A lingering client that sends more than this is aborted before kLingerTime ends.
constexpr int64_t kLingerBytes = 256 * 1024;
// Deadlines are checked only at this interval, so a timeout can fire up to this much late.
constexpr std::chrono::milliseconds kSweepInterval{100};
constexpr std::string_view kPing = ": ping\n\n";

}  // namespace

WebServerWorker::WebServerWorker(const WebServerLimits& limits, StateHandover& handover,
                                 std::atomic<int>& connections, std::atomic<int>& live)
    : limits_(limits), handover_(handover), connectionCount_(connections), liveCount_(live) {}

WebServerWorker::~WebServerWorker() {
  Shutdown();
}

bool WebServerWorker::Listen(const QHostAddress& address, quint16 port, QString* error,
                             quint16* boundPort) {
  // Loads the latest state before listening, so the first request is answered from it and not from
  // an empty site.
  site_.SetState(handover_.Latest());
  listener_ = new AcceptingServer([this](qintptr descriptor) { Accept(descriptor); }, this);
  listener_->setListenBacklogSize(1024);
  // On failure the listener is deleted and no timer is made.
  if (!listener_->listen(address, port)) {
    *error = listener_->errorString();
    delete listener_;
    listener_ = nullptr;
    return false;
  }
  *boundPort = listener_->serverPort();
  sweep_ = new QTimer(this);
  sweep_->setInterval(kSweepInterval);
  QObject::connect(sweep_, &QTimer::timeout, this, [this] { Sweep(); });
  sweep_->start();
  return true;
}

// Runs from Stop and again from the destructor; the second run finds no timer, listener or
// connection left. Each pass takes the first entry again because Drop erases it from the map.
void WebServerWorker::Shutdown() {
  if (sweep_ != nullptr)
    sweep_->stop();
  if (listener_ != nullptr)
    listener_->close();
  while (!connections_.empty()) {
    QTcpSocket* socket = connections_.begin()->first;
    socket->abort();
    Drop(socket);
  }
  delete listener_;
  listener_ = nullptr;
  delete sweep_;
  sweep_ = nullptr;
}

WebServerWorker::Connection* WebServerWorker::Find(QTcpSocket* socket) {
  const auto it = connections_.find(socket);
  return it == connections_.end() ? nullptr : it->second.get();
}

void WebServerWorker::Accept(qintptr descriptor) {
  const int fd = static_cast<int>(descriptor);
  // Refusal works on the raw descriptor. MSG_DONTWAIT keeps a full send buffer from blocking the
  // thread, and MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
  if (static_cast<int>(connections_.size()) >= limits_.MaxConnections) {
    // Refused without making a socket object: a few bytes and a close.
    const std::string& busy = WebSite::BusyReply();
    [[maybe_unused]] const ssize_t sent =
        ::send(fd, busy.data(), busy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    return;
  }
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    ::close(fd);
    delete socket;
    return;
  }
  // Unread bytes wait in the system, not in this process.
  socket->setReadBufferSize(kReadChunk);
  auto connection = std::make_unique<Connection>();
  connection->Socket = socket;
  connection->Parser = HttpRequestParser(limits_.Http);
  // The head deadline starts at the opening, before any byte arrives.
  connection->Deadline = Clock::now() + limits_.HeadTimeout;
  connections_.emplace(socket, std::move(connection));
  connectionCount_ = static_cast<int>(connections_.size());

  // Handlers look the socket up each time, because Drop may already have removed its entry.
  QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
    if (Connection* c = Find(socket))
      ReadFrom(*c);
  });
  QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
    if (Connection* c = Find(socket))
      Written(*c);
  });
  QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
  // Bytes may have arrived with the connection.
  if (socket->bytesAvailable() > 0)
    ReadFrom(*Find(socket));
}

void WebServerWorker::ReadFrom(Connection& connection) {
  QTcpSocket* socket = connection.Socket;
  if (connection.State == Phase::Live || connection.State == Phase::Lingering) {
    // A live client has nothing to say; a refused one is drained.
    const qint64 dropped = socket->skip(std::max<qint64>(socket->bytesAvailable(), kReadChunk));
    connection.Discarded += std::max<qint64>(dropped, 0);
    // Live clients are never dropped here; a lingering one is aborted once it has sent more than
    // kLingerBytes.
    if (connection.State == Phase::Lingering && connection.Discarded > kLingerBytes) {
      socket->abort();
      Drop(socket);
    }
    return;
  }
  // While a reply is leaving, the next request waits in the system.
  while (connection.State == Phase::Reading && socket->bytesAvailable() > 0) {
    char buffer[kReadChunk];
    const qint64 read = socket->read(buffer, sizeof buffer);
    if (read <= 0)
      return;
    if (!connection.Started) {
      // A new connection's time runs from its opening: a first byte late
      // does not buy more.
      connection.Started = true;
      // The deadline can only move earlier. A connection opened at 0 s with a 10 s head limit,
      // whose first byte comes at 4 s, keeps its 10 s deadline, not 14 s.
      connection.Deadline = std::min(connection.Deadline, Clock::now() + limits_.HeadTimeout);
    }
    const ParseState state =
        connection.Parser.Feed(std::string_view(buffer, static_cast<size_t>(read)));
    // Respond and Refuse change State, which ends the loop. Bytes left over stay in the parser or
    // the socket until Written.
    if (state == ParseState::Complete)
      Respond(connection);
    else if (state == ParseState::Failed)
      Refuse(connection, connection.Parser.ErrorStatus());
  }
}

void WebServerWorker::Respond(Connection& connection) {
  QTcpSocket* socket = connection.Socket;
  const HttpRequest& request = connection.Parser.Request();
  const WebReply reply = site_.Answer(request);
  socket->write(reply.Head.data(), static_cast<qint64>(reply.Head.size()));
  if (reply.Live) {
    connection.State = Phase::Live;
    connection.Channel = reply.Channel;
    const std::string start = site_.LiveStart(reply.Channel);
    socket->write(start.data(), static_cast<qint64>(start.size()));
    // Marked with the current serial because LiveStart already carried that state; StateChanged
    // then skips this client until the serial changes.
    connection.SentSerial = site_.State().Serial;
    connection.LastSent = Clock::now();
    ++liveCount_;
    return;
  }
  // HEAD gets the same head, with the body's length, but no body.
  if (request.Method != "HEAD" && reply.Body)
    socket->write(reply.Body->data(), static_cast<qint64>(reply.Body->size()));
  connection.State = Phase::Sending;
  connection.CloseAfterSend = reply.Close || !request.KeepAlive;
  connection.Deadline = Clock::now() + limits_.SendTimeout;
  // With nothing left buffered, Written moves the connection on at once.
  if (socket->bytesToWrite() == 0)
    Written(connection);
}

// Every refusal closes the connection once it has been sent.
void WebServerWorker::Refuse(Connection& connection, int status) {
  const WebReply reply = WebSite::Refusal(status);
  connection.Socket->write(reply.Head.data(), static_cast<qint64>(reply.Head.size()));
  connection.Socket->write(reply.Body->data(), static_cast<qint64>(reply.Body->size()));
  connection.State = Phase::Sending;
  connection.CloseAfterSend = true;
  connection.Deadline = Clock::now() + limits_.SendTimeout;
}

void WebServerWorker::Written(Connection& connection) {
  // Acts only once a reply has fully left; bytesWritten also fires for live streams and lingering
  // connections, and this ignores them.
  if (connection.State != Phase::Sending || connection.Socket->bytesToWrite() > 0)
    return;
  if (connection.CloseAfterSend) {
    Linger(connection);
    return;
  }
  // Ready for the next request on the same connection.
  connection.State = Phase::Reading;
  connection.Started = false;
  connection.Deadline = Clock::now() + limits_.IdleTimeout;
  // Reset keeps the bytes of a pipelined request that were already fed and reports whether they
  // form a complete or broken request. If any such bytes have arrived, the head timeout replaces
  // the idle one.
  const ParseState state = connection.Parser.Reset();
  if (connection.Parser.Started()) {
    connection.Started = true;
    connection.Deadline = Clock::now() + limits_.HeadTimeout;
  }
  // With no buffered request to answer, ReadFrom takes whatever waited in the socket while the
  // reply was leaving.
  if (state == ParseState::Complete)
    Respond(connection);
  else if (state == ParseState::Failed)
    Refuse(connection, connection.Parser.ErrorStatus());
  else
    ReadFrom(connection);
}

void WebServerWorker::Linger(Connection& connection) {
  connection.State = Phase::Lingering;
  connection.Deadline = Clock::now() + kLingerTime;
  ::shutdown(static_cast<int>(connection.Socket->socketDescriptor()), SHUT_WR);
  ReadFrom(connection);
}

void WebServerWorker::StateChanged() {
  site_.SetState(handover_.Latest());
  const uint64_t serial = site_.State().Serial;
  std::vector<QTcpSocket*> tooSlow;
  for (auto& [socket, connection] : connections_) {
    // Clients already at this serial are skipped, so a repeated call sends nothing twice.
    if (connection->State != Phase::Live || connection->SentSerial == serial)
      continue;
    if (socket->bytesToWrite() > limits_.MaxLiveBacklog) {
      tooSlow.push_back(socket);
      continue;
    }
    // WebSite builds the event text once per channel, and all clients on that channel share it.
    const std::shared_ptr<const std::string> event = site_.Event(connection->Channel);
    socket->write(event->data(), static_cast<qint64>(event->size()));
    connection->SentSerial = serial;
    connection->LastSent = Clock::now();
  }
  // Dropped after the loop, since Drop erases from the map being walked.
  for (QTcpSocket* socket : tooSlow) {
    socket->abort();
    Drop(socket);
  }
}

void WebServerWorker::Sweep() {
  const Clock::time_point now = Clock::now();
  std::vector<std::pair<QTcpSocket*, int>> expired;  // socket, status to send or 0
  for (auto& [socket, connection] : connections_) {
    switch (connection->State) {
      case Phase::Reading:
        if (now >= connection->Deadline)
          expired.emplace_back(socket, connection->Started ? 408 : 0);
        break;
      case Phase::Sending:
      case Phase::Lingering:
        if (now >= connection->Deadline)
          expired.emplace_back(socket, 0);
        break;
      case Phase::Live:
        // A live client is pinged only after nothing has been sent to it for LivePing.
        if (socket->bytesToWrite() > limits_.MaxLiveBacklog) {
          expired.emplace_back(socket, 0);
        } else if (now - connection->LastSent >= limits_.LivePing) {
          socket->write(kPing.data(), static_cast<qint64>(kPing.size()));
          connection->LastSent = now;
        }
        break;
    }
  }
  for (const auto& [socket, status] : expired) {
    Connection* connection = Find(socket);
    if (status != 0 && connection != nullptr) {
      Refuse(*connection, status);
      // One chance to leave; the send deadline closes it after that.
      continue;
    }
    socket->abort();
    Drop(socket);
  }
}

void WebServerWorker::Drop(QTcpSocket* socket) {
  const auto it = connections_.find(socket);
  if (it == connections_.end())
    return;
  if (it->second->State == Phase::Live)
    --liveCount_;
  connections_.erase(it);
  connectionCount_ = static_cast<int>(connections_.size());
  // Disconnecting first keeps the socket's later disconnected signal from reaching Drop again.
  // deleteLater defers deletion because Drop can run inside that socket's own signal.
  socket->disconnect(this);
  socket->deleteLater();
}

}  // namespace velmora::web
