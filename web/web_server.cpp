/*
 * Runs the web display's worker on a thread of its own and passes state to it. Start builds the
 * worker, moves it to the thread and runs Listen there with a blocking call. Stop shuts the worker
 * down and deletes it on that thread, then ends the thread. Publish and SetScene store into the
 * mutex-guarded handover, each bumping one shared serial, and Notify queues at most one
 * StateChanged call at a time.
 */
#include "web_server.h"

#include <QThread>

#include "web_server_worker.h"

namespace velmora::web {

uint64_t StateHandover::PublishSnapshot(std::shared_ptr<const RaceSnapshot> snapshot) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_.Snapshot = std::move(snapshot);
  // Snapshot and scene changes share this counter, so a snapshot published at serial 5 followed by
  // a scene change yields 6.
  return ++state_.Serial;
}

uint64_t StateHandover::PublishScene(AudienceScene scene) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_.Scene = scene;
  return ++state_.Serial;
}

WebState StateHandover::Latest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

WebServer::WebServer(WebServerLimits limits) : limits_(limits) {}

WebServer::~WebServer() {
  Stop();
}

bool WebServer::Start(const QHostAddress& address, quint16 port, QString* error) {
  // A running server is stopped first, so calling Start again rebinds.
  Stop();
  thread_ = std::make_unique<QThread>();
  thread_->setObjectName("Web display");
  auto* worker = new WebServerWorker(limits_, handover_, connections_, live_);
  worker->moveToThread(thread_.get());
  thread_->start();
  bool bound = false;
  quint16 boundPort = 0;
  QString message;
  // Capturing locals by reference works because the blocking call waits until Listen has run.
  QMetaObject::invokeMethod(
      worker, [&] { bound = worker->Listen(address, port, &message, &boundPort); },
      Qt::BlockingQueuedConnection);
  if (!bound) {
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    thread_.reset();
    if (error != nullptr)
      *error = message;
    return false;
  }
  // worker_ is set only after a successful bind, so IsRunning and Notify see no worker during a
  // failed start.
  worker_ = worker;
  port_ = boundPort;
  address_ = address;
  return true;
}

void WebServer::Stop() {
  // Clearing worker_ first makes any later Notify return at once.
  WebServerWorker* worker = worker_.exchange(nullptr);
  if (worker == nullptr)
    return;
  // The worker and its sockets are deleted on their own thread.
  QMetaObject::invokeMethod(
      worker,
      [worker] {
        worker->Shutdown();
        delete worker;
      },
      Qt::BlockingQueuedConnection);
  thread_->quit();
  thread_->wait();
  thread_.reset();
  port_ = 0;
  // Reset so that the first notification after the next Start is not swallowed.
  notifyPending_ = false;
}

uint64_t WebServer::Publish(std::shared_ptr<const RaceSnapshot> snapshot) {
  const uint64_t serial = handover_.PublishSnapshot(std::move(snapshot));
  Notify();
  return serial;
}

uint64_t WebServer::SetScene(AudienceScene scene) {
  const uint64_t serial = handover_.PublishScene(scene);
  Notify();
  return serial;
}

void WebServer::Notify() {
  WebServerWorker* worker = worker_;
  // One queued call at a time: the worker reads the latest state anyway.
  if (worker == nullptr || notifyPending_.exchange(true))
    return;
  QMetaObject::invokeMethod(
      worker,
      [this, worker] {
        // Cleared before StateChanged runs, so a publish that lands during it queues a fresh call.
        notifyPending_ = false;
        worker->StateChanged();
      },
      Qt::QueuedConnection);
}

}  // namespace velmora::web
