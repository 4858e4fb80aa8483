// What the user reads when the timer's serial port fails.
#pragma once

#include <QString>

#include <string>

namespace velmora {

// The link's message (it names the port and the system's reason), with a hint
// on what to do when the reason is a missing permission.
QString SerialPortMessage(const std::string& message);

}  // namespace velmora
