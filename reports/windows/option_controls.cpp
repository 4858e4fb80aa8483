/*
 * Builds report-option controls at fixed positions: check boxes that start ticked and are one
 * 17-pixel row high, buttons at an exact rectangle, and the title-and-close window flags.
 */
#include "option_controls.h"

#include <algorithm>

namespace velmora {
namespace {

// Check box rows are 17 pixels apart.
constexpr int kRowHeight = 17;

}  // namespace

QCheckBox* OptionCheckBox(QWidget* parent, const char* name, const QString& caption, int x, int y,
                          int maxWidth) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(true);
  // The width is the caption's size hint capped at maxWidth: a hint of 130 with a cap of 100 gives
  // 100, and the caption is cut off.
  box->setGeometry(x, y, std::min(box->sizeHint().width(), maxWidth), kRowHeight);
  return box;
}

QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, int x, int y,
                          int width, int height) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, width, height);
  // Keeps a button from becoming a dialog's default button just by taking focus.
  button->setAutoDefault(false);
  return button;
}

Qt::WindowFlags DialogWindowFlags() {
  return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

}  // namespace velmora
