// Texts from users, files and the system shown as written. Qt reads a text
// that looks like HTML as rich text in labels and tooltips, and loads what
// an <img> names, which never ends for a FIFO or /dev/zero. Labels take
// Qt::PlainText; tooltips, which have no format of their own, take this.
#pragma once

#include <QString>

namespace velmora {

// A tooltip that shows `text` literally, markup included; empty stays empty.
QString PlainToolTip(const QString& text);

}  // namespace velmora
