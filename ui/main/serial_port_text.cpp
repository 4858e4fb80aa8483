#include "serial_port_text.h"

namespace velmora {

QString SerialPortMessage(const std::string& message) {
  QString text = QString::fromStdString(message);
  // Serial devices belong to the group "dialout" on Linux; without being in
  // it the port cannot be opened at all.
  if (text.contains(QStringLiteral("permission"), Qt::CaseInsensitive)) {
    text += QStringLiteral(
        "\n\nTo use the timer's serial port, your user must be in the \"dialout\" group: "
        "run \"sudo adduser $USER dialout\", then log out and in again.");
  }
  return text;
}

}  // namespace velmora
