/*
 * Picks a QPrinter, either the system's or a PDF file, and prints a range of pages from a
 * TPageDocument. Each page goes through PaintPage, scaled to the whole sheet of the device.
 */
#include "page_printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <stdexcept>

#include "page_document.h"

namespace velmora {

std::unique_ptr<QPrinter> SystemPrinterSource::DefaultPrinter() {
  // Uses the default printer, else the first available one, else returns null.
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
      return nullptr;
    info = printers.first();
  }
  return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

std::unique_ptr<QPrinter> PdfPrinterSource::DefaultPrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path_);
  return printer;
}

int PrintPages(const TPageDocument& document, QPrinter& printer, int first, int last) {
  // Clamps the range to the document: 0..99 on a 5-page document becomes 1..5. A range that ends
  // up empty returns 0 before the printer is touched.
  first = std::max(first, 1);
  last = std::min(last, document.PageCount());
  if (first > last)
    return 0;
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Landscape);
  // With the full page on, device coordinates start at the paper's corner instead of the printable
  // margin.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) {
    // The error names the output file for PDF output and the printer otherwise.
    const QString name =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    throw std::runtime_error("Cannot print on " + name.toLocal8Bit().toStdString());
  }
  // With the full page on, device coordinates start at the paper's corner.
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QRectF target(0, 0, paper.width(), paper.height());
  for (int page = first; page <= last; ++page) {
    // newPage is called only between pages, so no blank sheet comes first.
    if (page > first)
      printer.newPage();
    PaintPage(painter, document.PageAt(page - 1), target);
  }
  painter.end();
  // Pages 2 to 4 give 4 - 2 + 1 = 3.
  return last - first + 1;
}

}  // namespace velmora
