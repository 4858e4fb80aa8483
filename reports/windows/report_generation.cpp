/*
 * Ties a report writer to the save dialog and the desktop opener: choose a name, write, then open.
 */
#include "report_generation.h"

#include <QFile>

#include "document_opener.h"
#include "prompter.h"
#include "race_reports.h"
#include "save_dialog.h"

namespace velmora {

QString GenerateHtmlReport(Prompter& prompter, DocumentOpener& opener, const ReportWriter& write,
                           const ReportFileName& fileName) {
  // An empty function falls back to HtmlReportFileName.
  const ReportFileName rule = fileName ? fileName : ReportFileName(&HtmlReportFileName);
  const QString chosen =
      ChooseSaveFile(prompter, QString::fromLatin1(kHtmlReportFilter), QString(),
                     QStringLiteral("Reports_SaveDialog"), [&rule](const QString& name) {
                       // The rule works on byte strings, so names go through the file-system
                       // encoding in both directions.
                       return QFile::decodeName(
                           QByteArray::fromStdString(rule(QFile::encodeName(name).toStdString())));
                     });
  // Cancel returns empty without writing or opening anything.
  if (chosen.isEmpty())
    return {};
  const QByteArray encoded = QFile::encodeName(chosen);
  // The path the writer returns, not the chosen one, is what gets opened and reported.
  const QString written =
      QFile::decodeName(QByteArray::fromStdString(write(encoded.toStdString())));
  if (!opener.Open(written)) {
    prompter.Information(
        QStringLiteral("The report was saved as %1, but no program was found to open it.")
            .arg(written));
  }
  return written;
}

}  // namespace velmora
