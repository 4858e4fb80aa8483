// The steps every report shares: ask for the file, write the report, open
// what was written.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace velmora {

class Prompter;
class DocumentOpener;

// The filter of every report's save dialog.
inline constexpr const char* kHtmlReportFilter = "HTML|*.htm; *.html";

// Where a report's date comes from: today's short date in the program,
// a fixed text in tests.
using ReportDateSource = std::function<std::string()>;

// Writes a report to a path and returns the path it wrote.
using ReportWriter = std::function<std::string(const std::string& path)>;
// The file a report's writer writes for a chosen name.
using ReportFileName = std::function<std::string(const std::string& chosen)>;

// Asks for the file through the save dialog (cancel: nothing happens; an
// existing file is replaced only after a question), writes the report and
// asks the desktop to open the written file; when nothing can open it, tells
// the user where it is. A write error is thrown on, with nothing opened.
// `fileName` is the writer's naming rule, HtmlReportFileName unless given.
// Returns the path written, empty after cancel.
QString GenerateHtmlReport(Prompter& prompter, DocumentOpener& opener, const ReportWriter& write,
                           const ReportFileName& fileName = {});

}  // namespace velmora
