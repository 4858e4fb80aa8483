// Draws the four certificate border pictures (BLACK, BLUE, GREEN, RED; JPEG,
// 564 x 421): an ivory sheet with a braided band, corner medallions, a fine
// double rule inside the band and a rosette seal at the lower right. The
// certificate text is drawn over the open middle, so the ornament keeps to
// the edges and to the corner below the last line of text.
//
// Built and run by hand (draw-borders.sh); the pictures it writes are
// committed beside it.
//
// Text lines end near y = 300 on the picture, so the seal sits below them.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QtMath>

#include <cstdio>

namespace {

constexpr int kWidth = 564;
constexpr int kHeight = 421;

struct Palette {
  const char* name;
  QColor dark;
  QColor mid;
  QColor light;
};

const QColor kPaper(253, 251, 243);
const QColor kGold(201, 166, 82);
const QColor kDeepGold(146, 112, 42);

// A wave along the straight line a-b, `amplitude` across it, `period` long,
// starting at `phase` (radians).
QPainterPath Wave(QPointF a, QPointF b, double amplitude, double period, double phase) {
  const QPointF along = b - a;
  const double length = std::hypot(along.x(), along.y());
  const QPointF unit = along / length;
  const QPointF normal(-unit.y(), unit.x());
  QPainterPath path;
  for (double s = 0; s <= length; s += 1.0) {
    const QPointF p = a + unit * s + normal * (amplitude * std::sin(phase + 2 * M_PI * s / period));
    if (s == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  return path;
}

// A star of `points` points around `centre`.
QPainterPath Star(QPointF centre, double outer, double inner, int points, double turn = 0) {
  QPainterPath path;
  for (int i = 0; i < 2 * points; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double angle = turn - M_PI / 2 + M_PI * i / points;
    const QPointF p = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

void DrawBand(QPainter& p, const Palette& c) {
  // The band runs between insets 10 and 34 on every side.
  const QRectF outer(10, 10, kWidth - 20, kHeight - 20);
  const QRectF inner(34, 34, kWidth - 68, kHeight - 68);
  QPainterPath band;
  band.addRect(outer);
  band.addRect(inner);
  band.setFillRule(Qt::OddEvenFill);
  p.fillPath(band, c.dark);

  // Two gold waves in opposite phase braid along the middle of each side.
  p.save();
  p.setClipPath(band);
  const double mid = 22;
  const QPointF corners[4] = {
      {mid, mid}, {kWidth - mid, mid}, {kWidth - mid, kHeight - mid}, {mid, kHeight - mid}};
  for (int side = 0; side < 4; ++side) {
    const QPointF a = corners[side];
    const QPointF b = corners[(side + 1) % 4];
    p.setPen(QPen(c.light, 1.0));
    p.drawPath(Wave(a, b, 7, 26, 0));
    p.drawPath(Wave(a, b, 7, 26, M_PI));
    p.setPen(QPen(kGold, 1.6));
    p.drawPath(Wave(a, b, 4, 26, M_PI / 2));
    p.drawPath(Wave(a, b, 4, 26, 3 * M_PI / 2));
  }
  p.restore();

  // Hairlines edging the band.
  p.setPen(QPen(kGold, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(outer.adjusted(2.5, 2.5, -2.5, -2.5));
  p.drawRect(inner.adjusted(-2.5, -2.5, 2.5, 2.5));

  // A fine double rule inside the band.
  p.setPen(QPen(kDeepGold, 1.5));
  p.drawRect(QRectF(41, 41, kWidth - 82, kHeight - 82));
  p.setPen(QPen(c.mid, 0.8));
  p.drawRect(QRectF(45, 45, kWidth - 90, kHeight - 90));
}

void DrawMedallion(QPainter& p, const Palette& c, QPointF centre) {
  p.setPen(QPen(kDeepGold, 1.5));
  p.setBrush(c.dark);
  p.drawEllipse(centre, 19, 19);
  p.setPen(QPen(kGold, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, 15, 15);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawPath(Star(centre, 12, 5, 8));
  p.setBrush(c.light);
  p.drawEllipse(centre, 3, 3);
}

// A small leaf-and-diamond flourish in an inner corner; `sx` and `sy` point
// from the corner into the sheet. Kept within 21 pixels of the corner, clear
// of the heading that starts just inside the top-left one.
void DrawFlourish(QPainter& p, const Palette& c, QPointF corner, int sx, int sy) {
  p.save();
  p.translate(corner);
  p.scale(sx * 0.6, sy * 0.6);
  p.setPen(QPen(c.mid, 2.0));
  p.setBrush(Qt::NoBrush);
  QPainterPath curl;
  curl.moveTo(4, 34);
  curl.cubicTo(4, 14, 14, 4, 34, 4);
  p.drawPath(curl);
  QPainterPath leaf;
  leaf.moveTo(8, 8);
  leaf.quadTo(22, 10, 24, 24);
  leaf.quadTo(10, 22, 8, 8);
  p.setBrush(c.light);
  p.drawPath(leaf);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  QPolygonF diamond;
  diamond << QPointF(28, 22) << QPointF(34, 28) << QPointF(28, 34) << QPointF(22, 28);
  p.drawPolygon(diamond);
  p.restore();
}

void DrawSeal(QPainter& p, const Palette& c, QPointF centre) {
  // Ribbon tails first, behind the rosette.
  p.setPen(Qt::NoPen);
  for (int side : {-1, 1}) {
    QPolygonF tail;
    tail << centre + QPointF(side * 6, 10) << centre + QPointF(side * 24, 10)
         << centre + QPointF(side * 29, 44) << centre + QPointF(side * 21, 38)
         << centre + QPointF(side * 13, 46);
    p.setBrush(c.dark);
    p.drawPolygon(tail);
  }
  // Scalloped rosette.
  QPainterPath rosette;
  const int scallops = 24;
  for (int i = 0; i <= scallops * 8; ++i) {
    const double angle = 2 * M_PI * i / (scallops * 8);
    const double r = 31 + 3 * std::abs(std::sin(scallops * angle / 2));
    const QPointF pt = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    if (i == 0)
      rosette.moveTo(pt);
    else
      rosette.lineTo(pt);
  }
  rosette.closeSubpath();
  p.setBrush(kGold);
  p.setPen(QPen(kDeepGold, 1.0));
  p.drawPath(rosette);
  p.setBrush(c.dark);
  p.setPen(QPen(kGold, 1.5));
  p.drawEllipse(centre, 24, 24);
  p.setPen(QPen(c.light, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, 20, 20);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawPath(Star(centre, 14, 6, 5));
}

QImage DrawBorder(const Palette& c) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(kPaper);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawBand(p, c);
  const double m = 22;
  DrawMedallion(p, c, {m, m});
  DrawMedallion(p, c, {kWidth - m, m});
  DrawMedallion(p, c, {kWidth - m, kHeight - m});
  DrawMedallion(p, c, {m, kHeight - m});
  const double in = 47;
  DrawFlourish(p, c, {in, in}, 1, 1);
  DrawFlourish(p, c, {kWidth - in, in}, -1, 1);
  DrawFlourish(p, c, {kWidth - in, kHeight - in}, -1, -1);
  DrawFlourish(p, c, {in, kHeight - in}, 1, -1);
  DrawSeal(p, c, {446, 334});
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  const Palette palettes[] = {
      {"BLACK", QColor(28, 28, 32), QColor(92, 92, 98), QColor(205, 205, 210)},
      {"BLUE", QColor(20, 46, 122), QColor(62, 102, 182), QColor(192, 207, 236)},
      {"GREEN", QColor(16, 86, 42), QColor(62, 140, 82), QColor(192, 226, 197)},
      {"RED", QColor(140, 16, 28), QColor(198, 62, 62), QColor(241, 197, 197)},
  };
  for (const Palette& palette : palettes) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(palette.name) + ".jpg";
    if (!DrawBorder(palette).save(path, "JPEG", 92)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
