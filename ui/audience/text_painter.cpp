/*
 * Draws text from cached per-glyph images instead of calling QPainter::drawText. Shape turns a
 * string and pixel size into glyph indexes and baseline-relative positions, once per text and
 * size. Picture renders each glyph once per font, colour and device pixel ratio. Draw aligns the
 * run in its rectangle and blits each glyph at a whole device pixel. Glyphs refer to raw fonts by
 * their index in fonts_, so Clear must empty all three caches together.
 */
#include "text_painter.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "audience_layout.h"

namespace velmora::audience {

namespace {

// A glyph's coverage (8 bits a pixel) in `color`, premultiplied: the colour
// kept where the glyph covers, by Qt's own vectorised composition.
QImage Tinted(const QImage& coverage, QRgb color) {
  QImage out(coverage.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(QColor::fromRgba(color));
  QPainter painter(&out);
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  // Destination-in keeps the solid fill only where the coverage's alpha is, scaled by it.
  painter.drawImage(0, 0, coverage.convertToFormat(QImage::Format_Alpha8));
  return out;
}

}  // namespace

void TextPainter::Clear() {
  runs_.clear();
  images_.clear();
  fonts_.clear();
  imageBytes_ = 0;
}

// A linear search by equality; an index stays valid until Clear.
int TextPainter::FontIndex(const QRawFont& font) {
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i] == font)
      return static_cast<int>(i);
  }
  fonts_.push_back(font);
  return static_cast<int>(fonts_.size() - 1);
}

const TextPainter::Run& TextPainter::Shape(const QString& text, int pixelSize) {
  const RunKey key{text, pixelSize};
  const auto found = runs_.constFind(key);
  if (found != runs_.constEnd())
    return *found;
  // The same shaping QPainter::drawText does: one line, fallback fonts for
  // characters the font lacks.
  QTextLayout layout(text, AudienceFont(pixelSize));
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  Run run;
  if (line.isValid()) {
    // A width far beyond any text, so the single no-wrap line never breaks.
    line.setLineWidth(1e7);
    line.setPosition(QPointF(0, 0));
  }
  layout.endLayout();
  if (line.isValid()) {
    run.Line = {line.naturalTextWidth(), line.ascent(), line.descent()};
    // Positions are stored relative to the baseline, so Draw only has to add its baseline origin.
    const QPointF baseline(0, line.y() + line.ascent());
    for (const QGlyphRun& glyphs : line.glyphRuns()) {
      const int font = FontIndex(glyphs.rawFont());
      const QList<quint32> indexes = glyphs.glyphIndexes();
      const QList<QPointF> positions = glyphs.positions();
      for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
        run.Glyphs.push_back({font, indexes[i], positions[i] - baseline});
    }
  }
  return *runs_.insert(key, std::move(run));
}

TextPainter::Extent TextPainter::Measure(const QString& text, int pixelSize) {
  return Shape(text, pixelSize).Line;
}

const TextPainter::GlyphImage& TextPainter::Picture(int font, quint32 index, QRgb color,
                                                    qreal ratio) {
  // The ratio is keyed in hundredths, so 1.25 and 1.5 screens get separate images.
  const GlyphKey key{font, index, color, static_cast<int>(std::lround(ratio * 100))};
  const auto found = images_.constFind(key);
  if (found != images_.constEnd())
    return *found;
  GlyphImage picture;
  const QRawFont& raw = fonts_[static_cast<size_t>(font)];
  // In device pixels, sharp on a scaled screen too, with a pixel more on
  // each side for the antialiased edge.
  const QRectF logical = raw.boundingRect(index);
  const QRect bounds = QRectF(logical.topLeft() * ratio, logical.size() * ratio)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1);
  // The fast coverage path is taken only at ratio 1. On scaled screens the outline is painted
  // instead, at device size.
  if (bounds.width() > 2 && bounds.height() > 2 && ratio == 1.0) {
    // FreeType's own coverage of the glyph, tinted: several times faster
    // than filling its outline.
    const QImage coverage = raw.alphaMapForGlyph(index, QRawFont::PixelAntialiasing);
    if (!coverage.isNull()) {
      picture.Offset = logical.topLeft().toPoint();
      picture.Image = Tinted(coverage, color);
      imageBytes_ += picture.Image.sizeInBytes();
      return *images_.insert(key, std::move(picture));
    }
  }
  // A glyph with no ink, such as a space, has bounds of at most 2 px after the padding. Its image
  // stays null, and Draw skips it.
  if (bounds.width() > 2 && bounds.height() > 2) {
    picture.Image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    picture.Image.fill(Qt::transparent);
    picture.Offset = bounds.topLeft();
    QGlyphRun glyph;
    glyph.setRawFont(raw);
    glyph.setGlyphIndexes({index});
    glyph.setPositions({QPointF(0, 0)});
    QPainter painter(&picture.Image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor::fromRgba(color));
    painter.translate(-bounds.left(), -bounds.top());
    painter.scale(ratio, ratio);
    painter.drawGlyphRun(QPointF(0, 0), glyph);
    painter.end();
    // The image's pixel ratio makes drawImage at a logical point cover exactly its device pixels.
    picture.Image.setDevicePixelRatio(ratio);
    imageBytes_ += picture.Image.sizeInBytes();
  }
  return *images_.insert(key, std::move(picture));
}

void TextPainter::Draw(QPainter& painter, const QRect& rect, const QString& text, int pixelSize,
                       const QColor& color, Qt::Alignment align) {
  if (text.isEmpty())
    return;
  // Emptied between texts, never while one is drawn from them.
  if (imageBytes_ > kMaxImageBytes || runs_.size() > kMaxRuns)
    Clear();
  const Run& run = Shape(text, pixelSize);
  const qreal height = run.Line.Ascent + run.Line.Descent;
  qreal x = rect.x();
  // Right alignment with a 120-wide run in a 300-wide box moves x by 180. Centring moves it by 90.
  if (align & Qt::AlignRight)
    x += rect.width() - run.Line.Width;
  else if (align & Qt::AlignHCenter)
    x += (rect.width() - run.Line.Width) / 2;
  qreal top = rect.y();
  if (align & Qt::AlignBottom)
    top += rect.height() - height;
  else if (align & Qt::AlignVCenter)
    top += (rect.height() - height) / 2;
  const QPointF origin(x, top + run.Line.Ascent);
  const QRgb rgba = color.rgba();
  // A painter with no device draws at ratio 1.
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
  // Each glyph on a whole device pixel.
  for (const Glyph& glyph : run.Glyphs) {
    const GlyphImage& picture = Picture(glyph.Font, glyph.Index, rgba, ratio);
    if (picture.Image.isNull())
      continue;
    // The pen position is rounded in device pixels, then moved by the glyph image's offset.
    const QPointF at = (origin + glyph.Position) * ratio;
    const QPoint device(static_cast<int>(std::lround(at.x())) + picture.Offset.x(),
                        static_cast<int>(std::lround(at.y())) + picture.Offset.y());
    if (ratio == 1.0)
      painter.drawImage(device, picture.Image);
    else
      painter.drawImage(QPointF(device) / ratio, picture.Image);
  }
}

}  // namespace velmora::audience
