// Text of the report pages measured and laid out as glyphs. Each distinct
// text of each style is laid out once and kept, so the thousands of cells
// of a large race cost a look-up each: Latin text straight from the font's
// glyphs and advances, any other through Qt's text layout with its shaping
// and font fallback. Qt Gui only.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report_html.h"

class QPaintDevice;

namespace velmora {

// Glyphs of one font (PdfText::Font), placed from the start of their text
// on its baseline.
struct GlyphSet {
  int Font = 0;
  QList<quint32> Indexes;
  QList<QPointF> Positions;
};

// A text of one style, laid out: more than one set where fonts stand in
// for characters the first lacks.
struct TextPiece {
  double Width = 0;
  std::vector<GlyphSet> Glyphs;
};

struct PlacedPiece {
  const TextPiece* Piece = nullptr;
  double X = 0;  // from the line's start
};

// One line as painted, as high as its tallest style.
struct PaintedLine {
  std::vector<PlacedPiece> Pieces;
  double Width = 0;
  double Ascent = 0;
  double Descent = 0;  // with the font's leading below
  double Height() const { return Ascent + Descent; }
};

class PdfText {
 public:
  // Text on `device` (the PDF writer) in the body's size of `bodyPoints`.
  PdfText(QPaintDevice& device, double bodyPoints);
  ~PdfText();
  PdfText(const PdfText&) = delete;
  PdfText& operator=(const PdfText&) = delete;

  const TextPiece& Piece(const HtmlStyle& style, std::string_view text);
  // The line's width without breaks, and its widest word.
  double NaturalWidth(const HtmlLine& line);
  double WidestWord(const HtmlLine& line);
  // The line broken at spaces to lines no wider than `width` (a word wider
  // than that between characters); an empty line gives one blank line.
  void Lay(const HtmlLine& line, double width, std::vector<PaintedLine>& out);
  // The height of a blank line of the body's text.
  double BodyLineHeight();
  const QRawFont& Font(int font) const { return fonts_[static_cast<size_t>(font)]; }
  int Fonts() const { return static_cast<int>(fonts_.size()); }

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  struct Face {
    QFont Font;
    QFontMetricsF Metrics;
    QRawFont Raw;  // the font itself at the writer's resolution
    int RawFont = -1;
    std::unordered_map<std::string, TextPiece, TextHash, std::equal_to<>> Pieces;
  };

  Face& FaceOf(const HtmlStyle& style);
  const TextPiece& PieceOf(Face& face, std::string_view text);
  bool LayPlainText(const Face& face, const QString& text, TextPiece& piece);
  void LayText(const Face& face, const QString& text, TextPiece& piece);
  int FontNumber(const QRawFont& font);
  void Wrap(const HtmlLine& line, double width, std::vector<PaintedLine>& out);
  void BreakWord(const HtmlStyle& style, std::string_view word, double width,
                 std::vector<PaintedLine>& out, PaintedLine& current, double& x);
  static void AddPiece(PaintedLine& line, const TextPiece& piece, double x, const Face& face);

  QPaintDevice& device_;
  double bodyPoints_;
  std::array<std::unique_ptr<Face>, 28> faces_;  // bold, italic, size 1 to 7
  std::vector<QRawFont> fonts_;
};

}  // namespace velmora
