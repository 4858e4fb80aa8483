// The web display's window: where the organiser chooses the address and
// port, starts and stops the server, and reads the address and its QR code
// for the phones in the room. It only asks; TAudienceDisplays runs the
// server.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class QrCodeWidget;

class TWebDisplay_Form : public QWidget {
  Q_OBJECT

 public:
  // The settings key of the last address started, and its default: every
  // address of this computer, port 8080.
  static constexpr const char* kAddressKey = "WebDisplay/Address";
  static constexpr const char* kDefaultAddress = "8080";

  explicit TWebDisplay_Form(QWidget* parent = nullptr);

  // "[ADDRESS:]PORT" as typed.
  QString AddressText() const;
  void SetAddressText(const QString& text);

  // Running with the address phones open, or stopped (empty url); `problem`
  // tells why the last start failed.
  void ShowRunning(const QString& url);
  void ShowStopped(const QString& problem = {});

  QLineEdit* Web_Display_Address_Edit = nullptr;
  QPushButton* Web_Display_StartStop_Button = nullptr;
  QLabel* Web_Display_Url_Label = nullptr;
  QLabel* Web_Display_Status_Label = nullptr;
  QrCodeWidget* Web_Display_QrCode = nullptr;

 signals:
  // The Start or Stop button: start on AddressText(), or stop.
  void StartRequested(const QString& address);
  void StopRequested();

 private:
  void StartStopClicked();

  bool running_ = false;
};

}  // namespace velmora
