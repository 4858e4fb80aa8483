// Save dialogs that never replace a file without a question. The programs'
// writers append their extension to the chosen name, so the question is
// asked about the file that will really be written; No brings the dialog
// back on that name, as desktop programs do, and Cancel there ends the save.
#pragma once

#include <QString>

#include <functional>

namespace velmora {

class Prompter;

// "The file "PATH" already exists. Do you want to replace it?"
QString ReplaceQuestion(const QString& path);

// The chosen name turned into the file that will be written.
using SaveFileName = std::function<QString(const QString& chosen)>;
// The question to ask before writing a file, or an empty text for none.
using SaveQuestion = std::function<QString(const QString& path)>;

// The question for any existing file that is not a folder (a folder is left
// to the writer, which names it in its error).
QString AskBeforeReplacing(const QString& path);

// Shows the save dialog (`filter`, `start`, `name` as Prompter::SaveFile)
// until the user cancels or chooses a file that may be written, and returns
// that file (after `fileName`), or an empty text after Cancel.
QString ChooseSaveFile(Prompter& prompter, const QString& filter, const QString& start,
                       const QString& name, const SaveFileName& fileName,
                       const SaveQuestion& question = AskBeforeReplacing);

}  // namespace velmora
