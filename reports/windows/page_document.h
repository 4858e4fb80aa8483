// A document of printable pages, recorded as drawing operations in
// hundredths of a millimetre on landscape A4 paper. The preview, the
// thumbnails and the printer all replay the same operations through
// PaintPage, so what is printed is what was previewed.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QRectF;

namespace velmora {

// Landscape A4 in hundredths of a millimetre.
inline constexpr int kPageWidth = 29700;
inline constexpr int kPageHeight = 21000;

// The font of the page canvas; sizes are true points whatever the device.
struct PageFont {
  QString Family = QStringLiteral("Arial");
  double Points = 8;
  bool Bold = false;
  QColor Color = Qt::black;
};

struct PageOperation {
  enum class Kind { Picture, Text };
  Kind kind = Kind::Text;
  QRect rect;     // Picture: the rectangle it is stretched into
  QImage image;   // Picture (shared, so many pages cost one copy)
  QPoint at;      // Text: top-left corner of the text
  QString text;   // Text
  PageFont font;  // Text
};

struct Page {
  std::vector<PageOperation> operations;
  // The texts drawn on the page, in drawing order.
  QStringList Texts() const;
};

// The pages of one document. Begin starts afresh with one empty page; the
// canvas functions draw on the last page; NewPage starts another.
class TPageDocument {
 public:
  void Begin();
  void NewPage();
  void End() { open_ = false; }

  bool IsOpen() const { return open_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The page at a 0-based index; the index must be below PageCount.
  const Page& PageAt(int index) const { return pages_.at(static_cast<size_t>(index)); }

  // The canvas of the last page. The font stays until it is changed, across
  // pages, as a canvas font does.
  PageFont& Font() { return font_; }
  void StretchDraw(const QRect& rect, const QImage& image);
  void TextOut(int x, int y, const QString& text);

 private:
  Page& Current();

  std::vector<Page> pages_;
  PageFont font_;
  bool open_ = false;
};

// Draws a page scaled into `target` (device coordinates of the painter), the
// paper's top-left corner at the target's top-left corner. The painter's
// state is restored afterwards.
void PaintPage(QPainter& painter, const Page& page, const QRectF& target);

// A page rendered into an image of the given size (white paper).
QImage RenderPage(const Page& page, const QSize& size);

}  // namespace velmora
