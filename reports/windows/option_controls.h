// Small builders shared by the report option windows.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QString>

namespace velmora {

// A check box ticked at creation, at its place in `parent`, as wide as its
// caption needs (at most `maxWidth`) and one row high.
QCheckBox* OptionCheckBox(QWidget* parent, const char* name, const QString& caption, int x, int y,
                          int maxWidth);

QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, int x, int y,
                          int width, int height);

// The flags of a window with a fixed dialog border: a title and a close box.
Qt::WindowFlags DialogWindowFlags();

}  // namespace velmora
