/*
 * Lays out styled HTML runs as glyphs for the PDF painter. A face (font plus metrics) is built
 * lazily for each size, bold and italic combination and caches the pieces it has laid out, keyed
 * by their text. A piece is laid out from the raw font's kerned advances when the text is plain
 * and every glyph exists, and otherwise by a full QTextLayout. Each glyph set refers to its font
 * by an index into fonts_. Lay keeps a line whole when it fits; otherwise Wrap breaks it at
 * spaces, and BreakWord cuts any word wider than the line.
 */
#include "pdf_text.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace velmora {
namespace {

// HTML font sizes 1 to 7 against the body's size 3, as a browser scales them.
constexpr std::array<double, 7> kSizeScale = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
// Wide enough for any text on one line.
constexpr double kUnbounded = 1e7;

// Out-of-range sizes clamp to the ends, so size 0 acts as 1 and size 9 as 7.
int SizeOf(const HtmlStyle& style) {
  return std::clamp(style.Size, 1, 7);
}

// Four slots per size for the bold and italic combinations: size 3 bold italic gives (3 - 1) * 4 +
// 2 + 1 = 11, and the largest index is 27.
size_t FaceIndex(const HtmlStyle& style) {
  return static_cast<size_t>((SizeOf(style) - 1) * 4 + (style.Bold ? 2 : 0) +
                             (style.Italic ? 1 : 0));
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Positive leading counts as part of the descent, so a line's height includes it; negative leading
// is ignored.
double DescentOf(const QFontMetricsF& metrics) {
  return metrics.descent() + std::max(0.0, metrics.leading());
}

// Text whose glyphs need no shaping: Latin letters without combining marks,
// nothing to reorder or join.
bool IsPlainText(const QString& text) {
  // Accepts 0x20 to 0x2FF without the 0x7F to 0x9F controls; tabs, combining marks from 0x300 on
  // and surrogates all fall back to the full layout.
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    const char16_t code = c.unicode();
    return code >= 0x20 && code < 0x300 && !(code >= 0x7F && code < 0xA0);
  });
}

}  // namespace

PdfText::PdfText(QPaintDevice& device, double bodyPoints)
    : device_(device), bodyPoints_(bodyPoints) {}

PdfText::~PdfText() = default;

// Built on first use and kept for later calls; RawFont stays -1 when the sample layout yields no
// glyph run, which turns off the fast path for this face.
PdfText::Face& PdfText::FaceOf(const HtmlStyle& style) {
  std::unique_ptr<Face>& face = faces_[FaceIndex(style)];
  if (!face) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(bodyPoints_ * kSizeScale[static_cast<size_t>(SizeOf(style) - 1)]);
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    face.reset(new Face{font, QFontMetricsF(font, &device_), {}, -1, {}});
    // The font the layout picks for Latin text, at the writer's resolution.
    QTextLayout sample(QStringLiteral("x"), font, &device_);
    sample.beginLayout();
    sample.createLine();
    sample.endLayout();
    const QList<QGlyphRun> runs = sample.glyphRuns();
    if (!runs.isEmpty()) {
      face->Raw = runs.front().rawFont();
      face->RawFont = FontNumber(face->Raw);
    }
  }
  return *face;
}

// A linear search, so a raw font shared by several faces or runs gets a single number, namely its
// position in fonts_.
int PdfText::FontNumber(const QRawFont& font) {
  const auto found = std::find(fonts_.begin(), fonts_.end(), font);
  if (found != fonts_.end())
    return static_cast<int>(found - fonts_.begin());
  fonts_.push_back(font);
  return static_cast<int>(fonts_.size()) - 1;
}

const TextPiece& PdfText::Piece(const HtmlStyle& style, std::string_view text) {
  return PieceOf(FaceOf(style), text);
}

// A second request for the same text on the same face returns the cached piece without laying it
// out again.
const TextPiece& PdfText::PieceOf(Face& face, std::string_view text) {
  const auto found = face.Pieces.find(text);
  if (found != face.Pieces.end())
    return found->second;
  TextPiece piece;
  const QString qtext = ToQString(text);
  if (!LayPlainText(face, qtext, piece))
    LayText(face, qtext, piece);
  return face.Pieces.emplace(std::string(text), std::move(piece)).first->second;
}

// Plain text the face's font has every glyph of, from the glyphs' kerned
// advances: a tenth of the time of a full layout.
bool PdfText::LayPlainText(const Face& face, const QString& text, TextPiece& piece) {
  if (face.RawFont < 0 || !IsPlainText(text))
    return false;
  GlyphSet glyphs;
  glyphs.Font = face.RawFont;
  glyphs.Indexes = face.Raw.glyphIndexesForString(text);
  // A count mismatch or glyph index 0 (the font's missing glyph) sends the text to the full
  // layout, which can pick other fonts.
  if (glyphs.Indexes.size() != text.size() || glyphs.Indexes.contains(0))
    return false;
  const QList<QPointF> advances =
      face.Raw.advancesForGlyphIndexes(glyphs.Indexes, QRawFont::KernedAdvances);
  glyphs.Positions.reserve(advances.size());
  // Each glyph sits where the advances before it end: advances 5 and 6 give positions 0 and 5 and
  // a width of 11.
  double x = 0;
  for (const QPointF& advance : advances) {
    glyphs.Positions.append(QPointF(x, 0));
    x += advance.x();
  }
  piece.Width = x;
  piece.Glyphs.push_back(std::move(glyphs));
  return true;
}

void PdfText::LayText(const Face& face, const QString& text, TextPiece& piece) {
  QTextLayout layout(text, face.Font, &device_);
  // No wrapping and a huge line width keep the whole piece on one line.
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid())
    line.setLineWidth(kUnbounded);
  layout.endLayout();
  if (!line.isValid())
    return;
  piece.Width = line.naturalTextWidth();
  // Shifting by the ascent puts the baseline at y 0, the same origin that the plain path uses.
  const double baseline = line.ascent();
  // A run may use a fallback font, so each run keeps its own font number.
  for (const QGlyphRun& run : layout.glyphRuns()) {
    GlyphSet glyphs;
    glyphs.Font = FontNumber(run.rawFont());
    glyphs.Indexes = run.glyphIndexes();
    glyphs.Positions = run.positions();
    for (QPointF& position : glyphs.Positions)
      position.ry() -= baseline;
    piece.Glyphs.push_back(std::move(glyphs));
  }
}

// A line's ascent and descent are the largest among its pieces' faces, so mixed sizes take the
// tallest.
void PdfText::AddPiece(PaintedLine& line, const TextPiece& piece, double x, const Face& face) {
  line.Pieces.push_back(PlacedPiece{&piece, x});
  line.Ascent = std::max(line.Ascent, face.Metrics.ascent());
  line.Descent = std::max(line.Descent, DescentOf(face.Metrics));
}

double PdfText::NaturalWidth(const HtmlLine& line) {
  double width = 0;
  for (const HtmlRun& run : line.Runs)
    width += Piece(run.Style, run.Text).Width;
  return width;
}

double PdfText::WidestWord(const HtmlLine& line) {
  double widest = 0;
  for (const HtmlRun& run : line.Runs) {
    Face& face = FaceOf(run.Style);
    const std::string_view text = run.Text;
    // Splits at single spaces; the empty parts between consecutive spaces are skipped.
    for (size_t at = 0; at < text.size();) {
      const size_t end = std::min(text.find(' ', at), text.size());
      if (end > at)
        widest = std::max(widest, PieceOf(face, text.substr(at, end - at)).Width);
      at = end + 1;
    }
  }
  return widest;
}

double PdfText::BodyLineHeight() {
  const QFontMetricsF& metrics = FaceOf(HtmlStyle()).Metrics;
  return metrics.ascent() + DescentOf(metrics);
}

void PdfText::Lay(const HtmlLine& line, double width, std::vector<PaintedLine>& out) {
  // A line without runs still takes one body-sized line height, so empty paragraphs keep their
  // space.
  if (line.Runs.empty()) {
    const QFontMetricsF& metrics = FaceOf(HtmlStyle()).Metrics;
    PaintedLine blank;
    blank.Ascent = metrics.ascent();
    blank.Descent = DescentOf(metrics);
    out.push_back(std::move(blank));
    return;
  }
  PaintedLine whole;
  double x = 0;
  for (const HtmlRun& run : line.Runs) {
    Face& face = FaceOf(run.Style);
    const TextPiece& piece = PieceOf(face, run.Text);
    AddPiece(whole, piece, x, face);
    x += piece.Width;
  }
  whole.Width = x;
  // The whole line's pieces include their spaces; only when it overflows is it rebuilt word by
  // word.
  if (x <= width) {
    out.push_back(std::move(whole));
    return;
  }
  Wrap(line, width, out);
}

void PdfText::Wrap(const HtmlLine& line, double width, std::vector<PaintedLine>& out) {
  PaintedLine current;
  double x = 0;
  for (const HtmlRun& run : line.Runs) {
    Face& face = FaceOf(run.Style);
    const double space = face.Metrics.horizontalAdvance(QLatin1Char(' '));
    const std::string_view text = run.Text;
    // Reset for each run, so a space that ends one run adds no gap before the next run's first
    // word, while a space that starts a run does.
    bool spaceBefore = false;
    for (size_t at = 0; at <= text.size();) {
      const size_t end = std::min(text.find(' ', at), text.size());
      if (end > at) {
        const TextPiece& piece = PieceOf(face, text.substr(at, end - at));
        // Several spaces collapse into one gap, measured in this run's face, and no gap opens a
        // line.
        double gap = spaceBefore && !current.Pieces.empty() ? space : 0;
        // The line is closed at the last word that fitted; the dropped gap keeps the new line
        // flush left.
        if (!current.Pieces.empty() && x + gap + piece.Width > width) {
          current.Width = x;
          out.push_back(std::move(current));
          current = PaintedLine();
          x = 0;
          gap = 0;
        }
        // Only a word that overflows an empty line is cut; a word that merely fails to fit after
        // others moves to the next line whole.
        if (current.Pieces.empty() && piece.Width > width) {
          BreakWord(run.Style, text.substr(at, end - at), width, out, current, x);
        } else {
          AddPiece(current, piece, x + gap, face);
          x += gap + piece.Width;
        }
      }
      spaceBefore = end < text.size();
      at = end + 1;
    }
  }
  if (!current.Pieces.empty()) {
    current.Width = x;
    out.push_back(std::move(current));
  }
}

// A word wider than the line, cut into lines of as many characters as fit
// (at least one); its last part starts `current`.
void PdfText::BreakWord(const HtmlStyle& style, std::string_view word, double width,
                        std::vector<PaintedLine>& out, PaintedLine& current, double& x) {
  Face& face = FaceOf(style);
  const QString text = ToQString(word);
  for (qsizetype from = 0; from < text.size();) {
    qsizetype low = 1;
    qsizetype high = text.size() - from;
    // Binary search for the most characters that fit, with at least one: twelve characters 10 wide
    // and a width of 50 give 5.
    while (low < high) {
      const qsizetype mid = (low + high + 1) / 2;
      if (face.Metrics.horizontalAdvance(text.mid(from, mid)) <= width)
        low = mid;
      else
        high = mid - 1;
    }
    // Never between the halves of a surrogate pair.
    if (from + low < text.size() && text[from + low - 1].isHighSurrogate())
      low += low > 1 ? -1 : 1;
    // Converted back to UTF-8 so the part shares the face's text-keyed cache.
    const TextPiece& piece = PieceOf(face, text.mid(from, low).toStdString());
    from += low;
    // Every part but the last becomes a line of its own; the last part starts `current`, and `x`
    // moves past it so the following words continue on its line.
    if (from < text.size()) {
      PaintedLine part;
      AddPiece(part, piece, 0, face);
      part.Width = piece.Width;
      out.push_back(std::move(part));
    } else {
      AddPiece(current, piece, 0, face);
      x = piece.Width;
    }
  }
}

}  // namespace velmora
