// The page preview of the awards window and the strip of page thumbnails
// bound to it. The preview owns the document: the window begins it, draws
// on its canvas, adds pages and ends it, and the preview and thumbnails
// follow as pages are finished.
#pragma once

#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include "page_document.h"

namespace velmora {

class TPrintPreview : public QWidget {
  Q_OBJECT

 public:
  explicit TPrintPreview(QWidget* parent = nullptr);

  // Starts a new document, discarding every page, with an empty first page.
  void BeginDoc();
  // Finishes the page being drawn and starts another.
  void NewPage();
  // Finishes the last page.
  void EndDoc();

  TPageDocument& Document() { return document_; }
  const TPageDocument& Document() const { return document_; }
  int PageCount() const { return document_.PageCount(); }

  // The 0-based page on show, -1 without pages.
  int CurrentPage() const { return current_; }
  void SetCurrentPage(int index);

 signals:
  void DocumentBegun();
  void PageFinished(int index);
  void CurrentPageChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPageDocument document_;
  int current_ = -1;
};

// One thumbnail per finished page, in page order; choosing one shows its
// page in the preview, and the preview's page is the one selected here.
class TThumbnailPreview : public QListWidget {
  Q_OBJECT

 public:
  explicit TThumbnailPreview(QWidget* parent = nullptr);
  void SetPrintPreview(TPrintPreview* preview);

  // The size thumbnails are drawn at.
  static QSize ThumbnailSize();

 private:
  void AddPage(int index);

  QPointer<TPrintPreview> preview_;
};

}  // namespace velmora
