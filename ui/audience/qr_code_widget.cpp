/*
 * Encodes a text into a QR module matrix with libqrencode and paints it as black squares on white.
 * SetText re-encodes straight away, so paintEvent only scales and draws the stored modules.
 */
#include "qr_code_widget.h"

#include <qrencode.h>

#include <QPainter>
#include <algorithm>

#include "plain_text.h"

namespace velmora {

QrMatrix EncodeQr(const std::string& text) {
  QrMatrix matrix;
  if (text.empty())
    return matrix;
  // Version 0 lets the library pick the smallest symbol that fits, and 8-bit mode encodes the
  // bytes as given.
  QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
  if (code == nullptr)
    return matrix;
  matrix.Size = code->width;
  matrix.Dark.resize(static_cast<size_t>(code->width) * static_cast<size_t>(code->width));
  for (size_t i = 0; i < matrix.Dark.size(); ++i)
    matrix.Dark[i] = (code->data[i] & 1) != 0;  // bit 0 is the module's colour
  QRcode_free(code);
  return matrix;
}

QrCodeWidget::QrCodeWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("Web_Display_QrCode");
  setMinimumSize(120, 120);
}

void QrCodeWidget::SetText(const QString& text) {
  text_ = text;
  matrix_ = EncodeQr(text.toStdString());
  setToolTip(PlainToolTip(text));  // an address, shown as written
  update();
}

QSize QrCodeWidget::sizeHint() const {
  return {200, 200};
}

void QrCodeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // No code gives a plain white widget.
  if (matrix_.Size == 0)
    return;
  // Whole pixels per module keep the edges sharp for the camera.
  const int modules = matrix_.Size + 2 * kQuietZone;
  // At 200 × 200, a 25-module code plus its quiet zone makes 33 modules. That gives scale 6 and
  // 198 px, centred with 1 px to spare, so the code starts 1 + 24 = 25 px in.
  const int scale = std::max(1, std::min(width(), height()) / modules);
  const int offsetX = (width() - modules * scale) / 2 + kQuietZone * scale;
  const int offsetY = (height() - modules * scale) / 2 + kQuietZone * scale;
  for (int y = 0; y < matrix_.Size; ++y) {
    for (int x = 0; x < matrix_.Size; ++x) {
      if (matrix_.At(x, y))
        painter.fillRect(offsetX + x * scale, offsetY + y * scale, scale, scale, Qt::black);
    }
  }
}

}  // namespace velmora
