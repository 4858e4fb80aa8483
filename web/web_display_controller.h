// The web display as the windows use it: start and stop the server on an
// address and port, hand it every snapshot and scene, and tell the address
// a phone on the same network opens.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>

#include "audience_scene.h"
#include "race_snapshot.h"
#include "web_server.h"

namespace velmora::web {

class WebDisplayController : public QObject {
  Q_OBJECT

 public:
  explicit WebDisplayController(QObject* parent = nullptr, WebServerLimits limits = {});
  ~WebDisplayController() override;

  // "PORT" (every address of this computer), "ADDRESS:PORT" or
  // "[IPV6]:PORT"; false with a message for anything else. Port 0 lets the
  // system choose.
  static bool ParseListenAddress(const QString& text, QHostAddress* address, quint16* port,
                                 QString* error);

  // Binds and starts serving the last published snapshot; false with the
  // system's message when the address cannot be bound (in use, not here).
  bool Start(const QHostAddress& address, quint16 port, QString* error = nullptr);
  void Stop();
  bool IsRunning() const { return server_.IsRunning(); }
  quint16 Port() const { return server_.Port(); }
  // "http://192.168.1.20:8080/": for a server on every address, this
  // computer's first network address that is up and not the loopback one
  // (the loopback address when there is none); empty while stopped.
  QString Url() const;

  // Hands over the latest race and scene; cheap, from the UI thread.
  void Publish(std::shared_ptr<const RaceSnapshot> snapshot);
  void SetScene(AudienceScene scene);

  WebServer& Server() { return server_; }

 signals:
  void RunningChanged(bool running);
  void UrlChanged(const QString& url);

 private:
  WebServer server_;
};

// The address a phone can use for a server bound to `bound`.
QHostAddress ReachableAddress(const QHostAddress& bound);

}  // namespace velmora::web
