// Draws the main window's button pictures: a normal and a brighter
// mouse-over look for each button, at the size the window gives it, on the
// window's grey so that no transparency is needed. Run by assets/buttons/redraw.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Fills the whole image, so the corners outside the rounded face match the window; RGB32 has no
// alpha.
const QColor kWindowGrey(128, 128, 128);

using Icon = std::function<void(QPainter&, const QRectF&)>;

// One entry yields a normal and an "-over" picture of exactly width by height pixels.
struct Button {
  const char* file;  // without extension
  int width;
  int height;
  const char* label;
  QColor colour;
  Icon icon;
  bool iconAbove;  // tall buttons: icon above the label; wide ones: beside it
};

// The shaft spans 45% of the half-height above and below the centre, and the head runs from the
// centre to the far edge. When right is false, d mirrors the arrow to point left.
void Arrow(QPainter& p, const QRectF& r, bool right) {
  QPainterPath path;
  const double cx = r.center().x(), cy = r.center().y(), w = r.width() / 2, h = r.height() / 2;
  const double d = right ? 1 : -1;
  path.moveTo(cx - d * w, cy - h * 0.45);
  path.lineTo(cx, cy - h * 0.45);
  path.lineTo(cx, cy - h);
  path.lineTo(cx + d * w, cy);
  path.lineTo(cx, cy + h);
  path.lineTo(cx, cy + h * 0.45);
  path.lineTo(cx - d * w, cy + h * 0.45);
  path.closeSubpath();
  p.drawPath(path);
}

void Play(QPainter& p, const QRectF& r) {
  QPainterPath path;
  path.moveTo(r.left() + r.width() * 0.2, r.top());
  path.lineTo(r.right() - r.width() * 0.05, r.center().y());
  path.lineTo(r.left() + r.width() * 0.2, r.bottom());
  path.closeSubpath();
  p.drawPath(path);
}

void StopSquare(QPainter& p, const QRectF& r) {
  const double s = std::min(r.width(), r.height()) * 0.85;
  p.drawRoundedRect(QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s), 2, 2);
}

// Three bars a quarter wide with half-bar gaps: 3w + 2(w/2) = 4w, the full width. They stand on
// the bottom at 50%, 85% and 65% of the height.
void Bars(QPainter& p, const QRectF& r) {
  const double w = r.width() / 4;
  const double heights[] = {0.5, 0.85, 0.65};
  for (int i = 0; i < 3; ++i) {
    const double h = r.height() * heights[i];
    p.drawRect(QRectF(r.left() + i * (w + w / 2), r.bottom() - h, w, h));
  }
}

// The sheet is 0.76 of the height wide and centred. save and restore keep Draw's pen for the icons
// drawn after it.
void Page(QPainter& p, const QRectF& r) {
  const QRectF sheet(r.center().x() - r.height() * 0.38, r.top(), r.height() * 0.76, r.height());
  p.drawRect(sheet);
  QPen lines(QColor(60, 60, 60), 1.5);
  p.save();
  p.setPen(lines);
  for (int i = 1; i <= 3; ++i) {
    const double y = sheet.top() + sheet.height() * i / 4.5 + 2;
    p.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
  }
  p.restore();
}

// A 2 px white pole, then a 3 by 3 chequer of cells a quarter of the height, covering the top
// three quarters. The top-left cell is white because the colour follows (row + col) parity.
void Flag(QPainter& p, const QRectF& r) {
  const double cell = r.height() / 4;
  p.save();
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(r.left(), r.top(), 2, r.height()), Qt::white);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      p.fillRect(QRectF(r.left() + 2 + col * cell, r.top() + row * cell, cell, cell),
                 (row + col) % 2 ? QColor(20, 20, 20) : Qt::white);
  p.restore();
}

// Drawn along the x axis, then turned 45 degrees about the centre. The body runs from -len/2 to
// 0.3 len and the tip from there to len/2.
void Pencil(QPainter& p, const QRectF& r) {
  p.save();
  p.translate(r.center());
  p.rotate(-45);
  const double len = r.height() * 0.95, w = r.height() * 0.28;
  p.drawRect(QRectF(-len / 2, -w / 2, len * 0.8, w));
  QPainterPath tip;
  tip.moveTo(len * 0.3, -w / 2);
  tip.lineTo(len / 2, 0);
  tip.lineTo(len * 0.3, w / 2);
  tip.closeSubpath();
  p.drawPath(tip);
  p.restore();
}

void Folder(QPainter& p, const QRectF& r) {
  QPainterPath path;
  path.moveTo(r.left(), r.bottom());
  path.lineTo(r.left(), r.top() + 2);
  path.lineTo(r.left() + r.width() * 0.4, r.top() + 2);
  path.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.22);
  path.lineTo(r.right(), r.top() + r.height() * 0.22);
  path.lineTo(r.right(), r.bottom());
  path.closeSubpath();
  p.drawPath(path);
}

void Disk(QPainter& p, const QRectF& r) {
  const double s = std::min(r.width(), r.height());
  const QRectF d(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
  p.drawRoundedRect(d, 2, 2);
  p.save();
  p.setBrush(QColor(60, 60, 60));
  p.drawRect(QRectF(d.left() + s * 0.22, d.top(), s * 0.56, s * 0.32));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(d.left() + s * 0.18, d.top() + s * 0.55, s * 0.64, s * 0.45));
  p.restore();
}

// Layers in order: grey background, gradient face, icon, then the outlined lettering.
QImage Draw(const Button& b, bool over) {
  QImage image(b.width, b.height, QImage::Format_RGB32);
  image.fill(kWindowGrey);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // With the face inset 1.5 px, even the 2.5 px mouse-over outline (1.25 px each side) stays
  // inside the image.
  const QRectF face = QRectF(image.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  // Mouse-over lightens the top more (165 against 135), darkens the bottom less (105 against 125),
  // and gives a thicker yellow outline.
  QColor top = b.colour.lighter(over ? 165 : 135);
  QColor bottom = b.colour.darker(over ? 105 : 125);
  QLinearGradient gradient(face.topLeft(), face.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  p.setPen(QPen(over ? QColor(255, 230, 80) : QColor(40, 40, 40), over ? 2.5 : 1.5));
  p.setBrush(gradient);
  p.drawRoundedRect(face, 7, 7);

  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  const QString label = QString::fromUtf8(b.label);
  // The largest lettering that fits beside or below the icon.
  const double iconBeside = b.iconAbove ? 0 : b.height * 0.5 + 6;
  int pixels = b.iconAbove ? 13 : 14;
  font.setPixelSize(pixels);
  while (pixels > 9 && QFontMetricsF(font).horizontalAdvance(label) + iconBeside > b.width - 10)
    font.setPixelSize(--pixels);
  const QFontMetricsF metrics(font);
  const double textWidth = metrics.horizontalAdvance(label);

  QRectF iconRect;
  QPointF textAt;
  if (b.iconAbove) {
    // The square icon is 42% of the height, 8 px from the top, with the baseline 10 px above the
    // bottom; both are centred across. On "prev" (65 tall) the icon is about 27 px.
    const double iconSize = b.height * 0.42;
    iconRect = QRectF((b.width - iconSize) / 2, 8, iconSize, iconSize);
    textAt = QPointF((b.width - textWidth) / 2, b.height - 10);
  } else {
    // Icon, gap and label are centred together as one group. A baseline at (height + capHeight) /
    // 2 centres the capitals vertically.
    const double iconSize = b.height * 0.5;
    const double total = iconSize + 6 + textWidth;
    const double left = (b.width - total) / 2;
    iconRect = QRectF(left, (b.height - iconSize) / 2, iconSize, iconSize);
    textAt = QPointF(left + iconSize + 6, (b.height + metrics.capHeight()) / 2);
  }

  // Icons draw with this pen and brush; those that change them undo it with save and restore.
  p.setPen(QPen(QColor(30, 30, 30), 1.2));
  p.setBrush(Qt::white);
  b.icon(p, iconRect);

  // White lettering with a dark edge reads on every face colour.
  QPainterPath text;
  // The label is drawn as a path twice: a 2.4 px dark stroke, then a white fill over it, leaving
  // about 1.2 px of dark edge outside each letter.
  text.addText(textAt, font, label);
  p.setPen(QPen(QColor(20, 20, 20, 200), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(text);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(text);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // The output folder is the first argument or the current folder, and mkpath creates it if
  // needed.
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);
  using namespace std::placeholders;
  const QColor blue(40, 90, 170), green(30, 140, 60), red(190, 40, 40), purple(110, 70, 150),
      teal(20, 125, 130), amber(200, 130, 20);
  // bind fixes Arrow's direction so it matches the two-argument Icon signature.
  const Button buttons[] = {
      {"prev", 59, 65, "Prev", blue, std::bind(Arrow, _1, _2, false), true},
      {"next", 60, 65, "Next", blue, std::bind(Arrow, _1, _2, true), true},
      {"start", 66, 64, "Start", green, Play, true},
      {"stop", 66, 64, "Stop", red, StopSquare, true},
      {"results", 87, 42, "Results", purple, Bars, false},
      {"reports", 87, 42, "Reports", purple, Page, false},
      {"newrace", 99, 42, "New Race", amber, Flag, false},
      {"manual", 99, 42, "Enter Times", amber, Pencil, false},
      {"load", 77, 38, "Load", teal, Folder, false},
      {"save", 79, 41, "Save", teal, Disk, false},
  };
  for (const Button& b : buttons) {
    for (bool over : {false, true}) {
      const QString name = QString::fromLatin1(b.file) + (over ? "-over" : "") + ".png";
      // save picks PNG from the extension. The first failure ends the run with 1, leaving the
      // pictures already written in place.
      if (!Draw(b, over).save(out + "/" + name)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        return 1;
      }
    }
  }
  return 0;
}
