// Printing document pages, and where the printer comes from: the system's
// default printer in the program, a PDF file in tests and benchmarks.
#pragma once

#include <QPrinter>
#include <QString>

#include <memory>

namespace velmora {

class TPageDocument;

class PrinterSource {
 public:
  virtual ~PrinterSource() = default;
  // The printer to print on, or null when no printer is installed.
  virtual std::unique_ptr<QPrinter> DefaultPrinter() = 0;
};

// The system's default printer (the first one listed when none is the
// default).
class SystemPrinterSource : public PrinterSource {
 public:
  std::unique_ptr<QPrinter> DefaultPrinter() override;
};

// A PDF file instead of a printer; each print job replaces the file.
class PdfPrinterSource : public PrinterSource {
 public:
  explicit PdfPrinterSource(QString path) : path_(std::move(path)) {}
  std::unique_ptr<QPrinter> DefaultPrinter() override;

 private:
  QString path_;
};

// The message shown when there is no printer to print on.
inline constexpr const char* kNoPrinterMessage = "No printer is installed.";

// Prints the pages from `first` to `last` (1-based, both included, kept
// within the document) on A4 landscape, the whole sheet, one page per sheet.
// Returns the number of pages printed; throws std::runtime_error when the
// printer cannot start.
int PrintPages(const TPageDocument& document, QPrinter& printer, int first, int last);

}  // namespace velmora
