/*
 * Shows one page of a TPageDocument at a time and keeps a thumbnail list in step with it.
 * TPrintPreview owns the document and emits DocumentBegun, PageFinished and CurrentPageChanged as
 * BeginDoc, NewPage, EndDoc and SetCurrentPage run. TThumbnailPreview listens to those signals to
 * build one icon per finished page. Choosing a row calls back into SetCurrentPage, so each
 * widget's selection drives the other.
 */
#include "print_preview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace velmora {
namespace {

// The page scaled to fit `area` with a margin, centred, keeping its shape.
QRectF FittedPage(const QRect& area, int margin) {
  const QRectF room = QRectF(area).adjusted(margin, margin, -margin, -margin);
  // A widget no bigger than twice the margin leaves no room; the empty rectangle tells paintEvent
  // to draw no page.
  if (room.width() <= 0 || room.height() <= 0)
    return {};
  // The smaller ratio lets the tighter side fill the room; the other side is centred with space
  // left over.
  const double scale = std::min(room.width() / kPageWidth, room.height() / kPageHeight);
  const QSizeF size(kPageWidth * scale, kPageHeight * scale);
  return QRectF(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

}  // namespace

TPrintPreview::TPrintPreview(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the background first, which holds because paintEvent fills the whole rect
  // before drawing anything.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPrintPreview::BeginDoc() {
  document_.Begin();
  // The new document holds just its first page, so page 0 is shown.
  current_ = 0;
  // DocumentBegun goes first so the thumbnails are cleared before CurrentPageChanged; with no rows
  // yet, their handler selects nothing.
  emit DocumentBegun();
  emit CurrentPageChanged(current_);
  update();
}

void TPrintPreview::NewPage() {
  if (!document_.IsOpen())
    return;
  // This is read before NewPage adds a page, so it is the index of the page being closed. With one
  // open page it is 0, and page 1 starts.
  const int finished = document_.PageCount() - 1;
  document_.NewPage();
  emit PageFinished(finished);
  update();
}

void TPrintPreview::EndDoc() {
  if (!document_.IsOpen())
    return;
  document_.End();
  emit PageFinished(document_.PageCount() - 1);
  update();
}

void TPrintPreview::SetCurrentPage(int index) {
  // Ignoring an unchanged index keeps the thumbnail-to-preview round trip from emitting again.
  if (index < 0 || index >= document_.PageCount() || index == current_)
    return;
  current_ = index;
  emit CurrentPageChanged(current_);
  update();
}

void TPrintPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(128, 128, 128));
  // Before any document current_ is -1, so only the grey background shows.
  if (current_ < 0 || current_ >= document_.PageCount())
    return;
  const QRectF page = FittedPage(rect(), 4);
  if (page.isEmpty())
    return;
  // A dark copy offset by 2 pixels is drawn under the page as its shadow.
  painter.fillRect(page.translated(2, 2), QColor(64, 64, 64));
  painter.fillRect(page, Qt::white);
  PaintPage(painter, document_.PageAt(current_), page);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  // Shrinking by one pixel keeps the border's right and bottom edges inside the page.
  painter.drawRect(page.adjusted(0, 0, -1, -1));
}

TThumbnailPreview::TThumbnailPreview(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setFlow(QListView::TopToBottom);
  setWrapping(false);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(ThumbnailSize());
  setSpacing(4);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalScrollBar()->setTracking(true);
  verticalScrollBar()->setSingleStep(8);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setBackgroundRole(QPalette::Mid);
}

QSize TThumbnailPreview::ThumbnailSize() {
  return {120, 85};
}

void TThumbnailPreview::SetPrintPreview(TPrintPreview* preview) {
  if (preview_)
    disconnect(preview_, nullptr, this, nullptr);
  preview_ = preview;
  clear();
  if (!preview)
    return;
  connect(preview, &TPrintPreview::DocumentBegun, this, [this] { clear(); });
  connect(preview, &TPrintPreview::PageFinished, this, [this](int index) { AddPage(index); });
  // The current page can be set before its thumbnail exists, as right after BeginDoc; AddPage
  // selects it later.
  connect(preview, &TPrintPreview::CurrentPageChanged, this, [this](int index) {
    if (index < count() && currentRow() != index)
      setCurrentRow(index);
  });
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing the list reports row -1, which must not reach the preview.
    if (preview_ && row >= 0)
      preview_->SetCurrentPage(row);
  });
  for (int i = 0; i < preview->PageCount(); ++i)
    AddPage(i);
}

void TThumbnailPreview::AddPage(int index) {
  if (!preview_ || index < 0 || index >= preview_->PageCount())
    return;
  const QSize size = ThumbnailSize();
  QImage image = RenderPage(preview_->Document().PageAt(index), size);
  {
    // The painter is scoped so it has finished with the image before the image becomes a pixmap.
    QPainter frame(&image);
    frame.setPen(QColor(96, 96, 96));
    frame.drawRect(0, 0, size.width() - 1, size.height() - 1);
  }
  // Pages finish in order; a page finished again replaces its thumbnail.
  while (count() <= index) {
    // Blank items fill any gap. Index 2 on an empty list adds rows 0 to 2, and rows 0 and 1 get
    // their pictures from their own AddPage calls.
    auto* added = new QListWidgetItem(this);
    added->setTextAlignment(Qt::AlignHCenter);
  }
  QListWidgetItem* item = this->item(index);
  // The same picture when selected: the item's highlight shows the choice
  // and the page itself keeps its colours.
  const QPixmap picture = QPixmap::fromImage(image);
  QIcon icon;
  icon.addPixmap(picture, QIcon::Normal);
  icon.addPixmap(picture, QIcon::Selected);
  item->setIcon(icon);
  item->setText(QString::number(index + 1));
  // Selecting the row echoes back through currentRowChanged, but SetCurrentPage returns early
  // because the page is unchanged.
  if (index == preview_->CurrentPage() && currentRow() != index)
    setCurrentRow(index);
}

}  // namespace velmora
