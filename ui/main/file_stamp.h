// What a file on disk was like when the race was last read from or written
// to it: another program (velmora-cli record, a second Velmora) may change
// it meanwhile, and saving over it would lose what that program wrote.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace velmora {

struct FileStamp {
  bool Exists = false;  // a regular file was there
  qint64 Size = 0;
  QDateTime Modified;
  QByteArray Digest;  // of the whole content: a rewrite within one tick of the clock shows too

  bool operator==(const FileStamp&) const = default;
};

// The stamp of `path` now; a missing file, a folder or a device gives a stamp
// with Exists false (nothing is read from anything but a regular file).
FileStamp StampOf(const QString& path);

}  // namespace velmora
