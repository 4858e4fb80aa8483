// A QR code of a text (the web display's address), drawn with black modules
// on white with the quiet zone the standard asks for, so a phone's camera
// reads it from the screen.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace velmora {

// The modules of a QR code: Size x Size, row by row, true for dark.
struct QrMatrix {
  int Size = 0;
  std::vector<bool> Dark;
  bool At(int x, int y) const { return Dark[static_cast<size_t>(y * Size + x)]; }
};

// The QR code of a UTF-8 text at error correction level M; Size 0 when the
// text cannot be encoded (empty or too long).
QrMatrix EncodeQr(const std::string& text);

class QrCodeWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kQuietZone = 4;  // modules of white around the code

  explicit QrCodeWidget(QWidget* parent = nullptr);

  void SetText(const QString& text);
  QString Text() const { return text_; }
  const QrMatrix& Matrix() const { return matrix_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QrMatrix matrix_;
};

}  // namespace velmora
