// The program's embedded files. A resource named NAME of type TYPE lives at
// ":/TYPE/NAME" among the compiled-in Qt resources.
#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// The bytes of an embedded resource; throws FileError when there is none.
QByteArray ResourceBytes(const QString& name, const QString& type);

// Writes the resource byte for byte to `fileName`, replacing any file of
// that name. Throws FileError "Cannot create file NAME: REASON" when the
// file cannot be written; an existing file is then left as it was.
void WriteResourceToFile(const QString& name, const QString& type, const QString& fileName);

}  // namespace velmora
