/*
 * Wraps one WebServer. It parses the listen text, starts and stops the server while emitting
 * RunningChanged and UrlChanged, and hands snapshots and scenes straight to it. Url uses
 * ReachableAddress when the server listens on every address.
 */
#include "web_display_controller.h"

#include <QNetworkInterface>

namespace velmora::web {

WebDisplayController::WebDisplayController(QObject* parent, WebServerLimits limits)
    : QObject(parent), server_(limits) {}

WebDisplayController::~WebDisplayController() {
  server_.Stop();
}

bool WebDisplayController::ParseListenAddress(const QString& text, QHostAddress* address,
                                              quint16* port, QString* error) {
  const QString trimmed = text.trimmed();
  QString host;
  QString portText = trimmed;
  // "[::1]:8080" gives host "::1" and port "8080"; a missing "]:" fails.
  if (trimmed.startsWith('[')) {
    const int close = trimmed.indexOf("]:");
    if (close < 0) {
      *error = QString("\"%1\" is not an address and port such as [::1]:8080.").arg(text);
      return false;
    }
    host = trimmed.mid(1, close - 1);
    portText = trimmed.mid(close + 2);
  } else if (trimmed.count(':') == 1) {
    host = trimmed.section(':', 0, 0);
    portText = trimmed.section(':', 1);
  }
  bool ok = false;
  const uint value = portText.toUInt(&ok, 10);
  if (!ok || value > 65535 || portText.isEmpty() || !portText.front().isDigit()) {
    *error = QString("\"%1\" is not a port (0 to 65535) or ADDRESS:PORT.").arg(text);
    return false;
  }
  // An empty host means every address.
  QHostAddress parsed(QHostAddress::Any);
  if (!host.isEmpty() && !parsed.setAddress(host)) {
    *error = QString("\"%1\" is not a numeric IP address.").arg(host);
    return false;
  }
  *address = parsed;
  *port = static_cast<quint16>(value);
  return true;
}

bool WebDisplayController::Start(const QHostAddress& address, quint16 port, QString* error) {
  const bool wasRunning = server_.IsRunning();
  const bool started = server_.Start(address, port, error);
  // A server that was running reports false when the new start fails; UrlChanged is sent every
  // time, and is empty unless running.
  if (started || wasRunning)
    emit RunningChanged(started);
  emit UrlChanged(Url());
  return started;
}

void WebDisplayController::Stop() {
  // Sends no signals when already stopped.
  if (!server_.IsRunning())
    return;
  server_.Stop();
  emit RunningChanged(false);
  emit UrlChanged(QString());
}

QString WebDisplayController::Url() const {
  if (!server_.IsRunning())
    return {};
  const QHostAddress host = ReachableAddress(server_.Address());
  QString text = host.toString();
  if (host.protocol() == QAbstractSocket::IPv6Protocol)
    text = "[" + text + "]";
  return QString("http://%1:%2/").arg(text).arg(server_.Port());
}

void WebDisplayController::Publish(std::shared_ptr<const RaceSnapshot> snapshot) {
  server_.Publish(std::move(snapshot));
}

void WebDisplayController::SetScene(AudienceScene scene) {
  server_.SetScene(scene);
}

QHostAddress ReachableAddress(const QHostAddress& bound) {
  // A specific address is returned unchanged. For a wildcard, the first IPv4 address of an
  // interface that is up, running and not loopback is used, else 127.0.0.1.
  if (bound != QHostAddress::Any && bound != QHostAddress::AnyIPv4 &&
      bound != QHostAddress::AnyIPv6)
    return bound;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    const auto flags = interface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
        flags.testFlag(QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
        return entry.ip();
    }
  }
  return QHostAddress(QHostAddress::LocalHost);
}

}  // namespace velmora::web
