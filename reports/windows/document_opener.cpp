/*
 * Opens a local file with the desktop's default handler, through QDesktopServices.
 */
#include "document_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmora {

bool DesktopDocumentOpener::Open(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace velmora
