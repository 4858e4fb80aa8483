/*
 * Reads compiled-in resources through QFile at ":/TYPE/NAME" and writes them to disk with
 * WriteFileAtomic. For example, name "IO" with type "DLL" is read from ":/DLL/IO".
 */
#include "resource_file.h"

#include <QFile>

#include <string>

#include "errors.h"
#include "fields.h"

namespace velmora {

QByteArray ResourceBytes(const QString& name, const QString& type) {
  QFile resource(QStringLiteral(":/%1/%2").arg(type, name));
  if (!resource.open(QIODevice::ReadOnly))
    throw FileError("Resource " + name.toStdString() + " of type " + type.toStdString() +
                    " is missing from the program");
  return resource.readAll();
}

void WriteResourceToFile(const QString& name, const QString& type, const QString& fileName) {
  // The bytes are read first, so a missing resource throws before any file is touched.
  const QByteArray bytes = ResourceBytes(name, type);
  WriteFileAtomic(QFile::encodeName(fileName).toStdString(),
                  std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace velmora
