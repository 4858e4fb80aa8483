// The audience window's large text, drawn from cached pictures of its
// glyphs. Qt's raster painter draws every glyph above 64 pixels as a path,
// on every paint: at 3840 x 2160 a scene's hundred texts took 25 ms each
// time any of them changed. Here each text is shaped once (fallback fonts
// included) and each glyph is drawn once per size and colour; painting a
// scene then only copies small pictures.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace velmora::audience {

class TextPainter {
 public:
  // What the caches may hold; beyond it they start again empty.
  static constexpr qsizetype kMaxImageBytes = 96 * 1024 * 1024;
  static constexpr qsizetype kMaxRuns = 4096;

  // Draws `text` in AudienceFont(pixelSize) on one line, placed in `rect`
  // as QPainter::drawText(rect, align | Qt::TextSingleLine, text) places it.
  void Draw(QPainter& painter, const QRect& rect, const QString& text, int pixelSize,
            const QColor& color, Qt::Alignment align);

  // The line a text takes: its width, and its height above and below the
  // baseline.
  struct Extent {
    qreal Width = 0;
    qreal Ascent = 0;
    qreal Descent = 0;
  };
  Extent Measure(const QString& text, int pixelSize);

  qsizetype ImageBytes() const { return imageBytes_; }
  qsizetype GlyphImages() const { return images_.size(); }
  void Clear();

 private:
  struct Glyph {
    int Font = 0;  // index into fonts_
    quint32 Index = 0;
    QPointF Position;  // from the line's left end on the baseline
  };
  struct Run {
    std::vector<Glyph> Glyphs;
    Extent Line;
  };
  struct GlyphImage {
    QImage Image;   // premultiplied ARGB in device pixels, null for a glyph without ink
    QPoint Offset;  // of its top left from the glyph's origin, in device pixels
  };
  struct GlyphKey {
    int Font;
    quint32 Index;
    QRgb Color;
    int Scale;  // device pixels per 100 pixels of the window
    bool operator==(const GlyphKey&) const = default;
  };
  friend size_t qHash(const GlyphKey& key, size_t seed) {
    return qHashMulti(seed, key.Font, key.Index, key.Color, key.Scale);
  }
  struct RunKey {
    QString Text;
    int PixelSize;
    bool operator==(const RunKey&) const = default;
  };
  friend size_t qHash(const RunKey& key, size_t seed) {
    return qHashMulti(seed, key.Text, key.PixelSize);
  }

  const Run& Shape(const QString& text, int pixelSize);
  int FontIndex(const QRawFont& font);
  const GlyphImage& Picture(int font, quint32 index, QRgb color, qreal ratio);

  std::vector<QRawFont> fonts_;
  QHash<RunKey, Run> runs_;
  QHash<GlyphKey, GlyphImage> images_;
  qsizetype imageBytes_ = 0;
};

}  // namespace velmora::audience
