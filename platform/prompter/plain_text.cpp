#include "plain_text.h"

#include <QTextDocument>

namespace velmora {

QString PlainToolTip(const QString& text) {
  if (text.isEmpty())
    return text;
  // Tooltips have no text format of their own: escaped, inside a paragraph
  // that keeps the line as it is.
  return Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

}  // namespace velmora
