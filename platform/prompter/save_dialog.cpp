/*
 * Builds the replace question and loops the save dialog until the user cancels or chooses a path
 * that passes the question.
 */
#include "save_dialog.h"

#include <QDir>
#include <QFileInfo>

#include "prompter.h"

namespace velmora {

QString ReplaceQuestion(const QString& path) {
  return QStringLiteral("The file \"%1\" already exists.\nDo you want to replace it?")
      .arg(QDir::toNativeSeparators(path));
}

QString AskBeforeReplacing(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists() || file.isDir())
    return QString();
  return ReplaceQuestion(path);
}

QString ChooseSaveFile(Prompter& prompter, const QString& filter, const QString& start,
                       const QString& name, const SaveFileName& fileName,
                       const SaveQuestion& question) {
  QString at = start;
  for (;;) {
    const QString chosen = prompter.SaveFile(filter, at, name);
    if (chosen.isEmpty())
      return QString();
    // The name is turned into the written path first, so the question names that path.
    const QString path = fileName ? fileName(chosen) : chosen;
    const QString ask = question ? question(path) : QString();
    if (ask.isEmpty() || prompter.WarningQuestion(ask))
      return path;
    // After No, the dialog reopens on that path.
    at = path;
  }
}

}  // namespace velmora
