/*
 * Builds a FileStamp only for a readable regular file, hashing its whole content with SHA-256; an
 * empty path, another kind of file, a failed open or a failed read returns the default stamp.
 */
#include "file_stamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace velmora {

FileStamp StampOf(const QString& path) {
  FileStamp stamp;
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile())
    return stamp;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return stamp;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file))
    return stamp;
  stamp.Exists = true;
  stamp.Size = info.size();
  stamp.Modified = info.lastModified();
  stamp.Digest = hash.result();
  return stamp;
}

}  // namespace velmora
