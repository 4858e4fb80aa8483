/*
 * Turns a race snapshot, a scene and a window size into a list of filled rectangles and a list of
 * fitted text boxes; nothing is measured from the screen except font metrics. Each scene function
 * makes a Builder for the window size and lays the title band first, which returns the top edge of
 * the body. It then appends fills and texts in painting order and hands the result out with Take.
 * Standings and round results flatten their data into Lines and share PagedTable, which works out
 * how many rows fit and so how many pages there are. The podium pages its groups four at a time,
 * and LayOutScene picks the scene function.
 */
#include "audience_layout.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "round_results.h"

namespace velmora::audience {

namespace {

const QColor kBackground{0, 0, 0};
const QColor kText{255, 255, 255};
const QColor kYellow{255, 255, 0};
const QColor kDim{170, 170, 170};
const QColor kRule{70, 70, 70};
const QColor kGold{212, 175, 55};
const QColor kSilver{192, 192, 192};
const QColor kBronze{205, 127, 50};

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// Rounds half away from zero, so every box edge and size is a whole pixel: 0.025 × 1000 gives 25.
int Round(double value) {
  return static_cast<int>(std::lround(value));
}

// Fills boxes from fractions of the window.
class Builder {
 public:
  // Holds the window size and the layout being filled. Margins are 2.5 % of each dimension, so a
  // 1920 x 1080 window gets 48 px left and right, 27 px top and bottom, and an inner width of
  // 1824.
  explicit Builder(QSize size) : w_(size.width()), h_(size.height()) {}

  int W() const { return w_; }
  int H() const { return h_; }
  int MarginX() const { return Round(w_ * 0.025); }
  int MarginY() const { return Round(h_ * 0.025); }
  int InnerWidth() const { return w_ - 2 * MarginX(); }

  void Fill(const QRect& rect, const QColor& color) { out_.Fills.push_back({rect, color}); }

  // The text at `pixelSize`, shrunk to no less than 60 % of it to fit the
  // box's width, and cut with an ellipsis only below that.
  void Text(const QRect& rect, const QString& text, int pixelSize, const QColor& color,
            Qt::Alignment align, int role) {
    // An empty text or a box with no area adds nothing, so callers may pass blank cells freely.
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
      return;
    // The starting size is never taller than the box and never below 1.
    int size = std::max(1, std::min(pixelSize, rect.height()));
    QString fitted = text;
    int advance = QFontMetrics(AudienceFont(size)).horizontalAdvance(text);
    if (advance > rect.width()) {
      const int smallest = std::max(1, Round(size * 0.6));
      // The first guess scales linearly. Text 1200 px wide at size 60 in a 900 px box gives 60 ×
      // 900 / 1200 = 45, which is above the floor Round(36) = 36. The loop then steps down one
      // pixel at a time, because advances do not scale exactly with size.
      size = std::max(smallest, size * rect.width() / std::max(advance, 1));
      QFontMetrics metrics(AudienceFont(size));
      while (size > smallest && metrics.horizontalAdvance(text) > rect.width())
        metrics = QFontMetrics(AudienceFont(--size));
      // Still too wide at the floor size: the text is cut from the right with an ellipsis, kept at
      // that floor size.
      if (metrics.horizontalAdvance(text) > rect.width())
        fitted = metrics.elidedText(text, Qt::ElideRight, rect.width());
    }
    // The stored size is the fitted one, so the painter draws at exactly the size that was
    // measured here.
    out_.Texts.push_back({rect, fitted, size, color, align, role});
  }

  // The band at the top: the race's name left, the caption right.
  int TitleBand(const RaceSnapshot* snapshot, const QString& caption) {
    // At 1080 px high the band starts at 27, is Round(97.2) = 97 tall with 59 px text, and sits
    // over a 3 px rule. The body then starts at 27 + 97 + 22 = 146.
    const int top = MarginY();
    const int height = Round(h_ * 0.09);
    const int size = Round(h_ * 0.055);
    // A snapshot with neither a name nor any rounds counts as no race.
    const QString name =
        snapshot == nullptr || (snapshot->RaceName.empty() && snapshot->Rounds.empty())
            ? QString("No race yet")
            : Q(snapshot->RaceName);
    // The name gets 55 % of the inner width minus half a margin as a gap. The caption gets the
    // remainder and is right-aligned.
    const int split = Round(InnerWidth() * 0.55);
    Text(QRect(MarginX(), top, split - MarginX() / 2, height), name, size, kText,
         Qt::AlignLeft | Qt::AlignVCenter, kTitle);
    Text(QRect(MarginX() + split, top, InnerWidth() - split, height), caption, size, kYellow,
         Qt::AlignRight | Qt::AlignVCenter, kTitle);
    Fill(QRect(MarginX(), top + height, InnerWidth(), std::max(2, Round(h_ * 0.003))), kRule);
    return top + height + Round(h_ * 0.02);
  }

  // A single dim line across the inner width, used when a scene has nothing to show.
  void Note(int top, const QString& text) {
    Text(QRect(MarginX(), top, InnerWidth(), Round(h_ * 0.1)), text, Round(h_ * 0.05), kDim,
         Qt::AlignLeft | Qt::AlignVCenter, kNote);
  }

  // Moves the layout out, leaving out_ moved-from; each scene function calls it once, as its last
  // step.
  SceneLayout Take() { return std::move(out_); }
  // Lets a scene set PageCount on the layout while it is still being built.
  SceneLayout& Out() { return out_; }

 private:
  int w_;
  int h_;
  SceneLayout out_;
};

struct Column {
  double Width;  // fraction of the inner width
  Qt::Alignment Align;
};

// Left edges and widths of columns across the inner width, with a gap.
std::vector<QRect> ColumnRects(const Builder& b, const std::vector<Column>& columns, int top,
                               int height) {
  // Each column spans Round(inner × fraction) and x advances by that width. The rect is shifted
  // right by half the gap and narrowed by the whole gap. At 1920 wide the gap is 15, so a 0.14
  // column spans 255 px and its rect is 240 px wide, starting 7 px in.
  std::vector<QRect> rects;
  int x = b.MarginX();
  const int gap = Round(b.W() * 0.008);
  for (const Column& column : columns) {
    const int width = Round(b.InnerWidth() * column.Width);
    rects.emplace_back(x + gap / 2, top, std::max(0, width - gap), height);
    x += width;
  }
  return rects;
}

// Empty when the round is not found. Otherwise "Round N", then the round's name in brackets if it
// has one, then ", heat H of T", where T is that round's heat count.
QString HeatCaption(const RaceSnapshot& snapshot, HeatRef ref) {
  const SnapshotRound* round = snapshot.RoundAt(ref.Round);
  if (round == nullptr)
    return {};
  QString caption = QString("Round %1").arg(ref.Round);
  if (!round->Name.empty())
    caption += " (" + Q(round->Name) + ")";
  return caption + QString(", heat %1 of %2").arg(ref.Heat).arg(round->Heats.size());
}

// A time that is not positive becomes an empty cell rather than being formatted.
QString Time(Currency time) {
  return time > Currency() ? Q(CurrencyToText(time, '.')) : QString();
}

void LaneSwatch(Builder& b, const QRect& cell, const SnapshotLane& lane, int size, int role) {
  // Forces the alpha byte to opaque, whatever the top byte of Rgb holds.
  const QColor color(static_cast<QRgb>(lane.Rgb | 0xFF000000u));
  // The swatch is inset by a tenth of the cell height at top and bottom. The lane name on it is
  // black or white, as TextColorOn picks for the lane colour.
  const int inset = std::max(1, cell.height() / 10);
  const QRect swatch = cell.adjusted(0, inset, 0, -inset);
  b.Fill(swatch, color);
  b.Text(swatch.adjusted(inset, 0, -inset, 0), Q(lane.Name), size, TextColorOn(color),
         Qt::AlignLeft | Qt::AlignVCenter, role);
}

void OnDeck(Builder& b, const RaceSnapshot& snapshot, int top, int height) {
  const int headingHeight = Round(height * 0.3);
  const SnapshotHeat* next = snapshot.HeatAt(snapshot.OnDeck);
  const QString heading = next == nullptr ? QString("On deck: no more heats")
                                          : "On deck: " + HeatCaption(snapshot, snapshot.OnDeck);
  b.Text(QRect(b.MarginX(), top, b.InnerWidth(), headingHeight), heading,
         Round(headingHeight * 0.75), kDim, Qt::AlignLeft | Qt::AlignVCenter, kHeading);
  if (next == nullptr)
    return;
  // Lanes are capped at the smaller of the heat's entries and the race's lanes, in at most four
  // columns. Six lanes give 4 columns and (6 + 3) / 4 = 2 rows. Zero lanes give one column, no
  // rows and an empty loop.
  const int lanes = static_cast<int>(std::min(next->Lanes.size(), snapshot.Lanes.size()));
  const int columns = std::max(1, std::min(lanes, 4));
  const int rows = (lanes + columns - 1) / columns;
  const int cellHeight = (height - headingHeight) / std::max(rows, 1);
  const int cellWidth = b.InnerWidth() / columns;
  for (int lane = 0; lane < lanes; ++lane) {
    const QRect cell(b.MarginX() + (lane % columns) * cellWidth,
                     top + headingHeight + (lane / columns) * cellHeight, cellWidth, cellHeight);
    const int size = Round(cellHeight * 0.55);
    // The lane swatch takes the left 28 % of the cell, and the car name follows after a 4 % gap.
    const QRect swatch(cell.left(), cell.top(), Round(cellWidth * 0.28), cell.height());
    LaneSwatch(b, swatch, snapshot.Lanes[static_cast<size_t>(lane)], size, kDeckRow);
    const SnapshotCar* car = snapshot.CarAt(next->Lanes[static_cast<size_t>(lane)].Car);
    b.Text(QRect(swatch.right() + Round(cellWidth * 0.04), cell.top(),
                 cellWidth - swatch.width() - Round(cellWidth * 0.08), cell.height()),
           car == nullptr ? QString("\u2013") : Q(car->CarName), size,
           car == nullptr ? kDim : kText, Qt::AlignLeft | Qt::AlignVCenter, kDeckRow);
  }
}

// Lays out the heat on show as a table of lanes, with the on-deck band in the bottom 20 % of the
// window. This scene ignores the page.
SceneLayout NowRacing(const RaceSnapshot* snapshot, QSize window) {
  Builder b(window);
  const SnapshotHeat* heat = snapshot == nullptr ? nullptr : snapshot->HeatAt(snapshot->OnShow);
  const QString caption =
      heat == nullptr ? QString("Now racing") : HeatCaption(*snapshot, snapshot->OnShow);
  const int top = b.TitleBand(snapshot, caption);
  if (heat == nullptr) {
    b.Note(top, "No heat on show.");
    return b.Take();
  }
  const int lanes = static_cast<int>(std::min(heat->Lanes.size(), snapshot->Lanes.size()));
  const int deckHeight = Round(b.H() * 0.2);
  const int headHeight = Round(b.H() * 0.05);
  // Rows share the space between the headings and the deck, but no row is taller than 13 % of the
  // height. At 1080 high with the body at 146: rowsArea = 1080 − 146 − 54 − 216 − 54 = 610, so
  // four lanes get min(152, 140) = 140 px.
  const int rowsArea = b.H() - top - headHeight - deckHeight - 2 * b.MarginY();
  const int rowHeight = std::min(rowsArea / std::max(lanes, 1), Round(b.H() * 0.13));
  // The six fractions add up to the whole inner width.
  const std::vector<Column> columns = {{0.14, Qt::AlignLeft},  {0.29, Qt::AlignLeft},
                                       {0.24, Qt::AlignLeft},  {0.09, Qt::AlignLeft},
                                       {0.14, Qt::AlignRight}, {0.10, Qt::AlignRight}};
  const QString vehicle = snapshot->VehicleType.empty() ? QString("Car") : Q(snapshot->VehicleType);
  const QStringList headings = {"Lane", vehicle, "Racer", "#", "Time", "Place"};
  const std::vector<QRect> head = ColumnRects(b, columns, top, headHeight);
  for (size_t c = 0; c < head.size(); ++c)
    b.Text(head[c], headings[static_cast<int>(c)], Round(headHeight * 0.7), kDim,
           columns[c].Align | Qt::AlignVCenter, kHeading);
  const int size = Round(rowHeight * 0.6);
  for (int lane = 0; lane < lanes; ++lane) {
    const int y = top + headHeight + lane * rowHeight;
    const std::vector<QRect> cells = ColumnRects(b, columns, y, rowHeight);
    b.Fill(QRect(b.MarginX(), y + rowHeight - 1, b.InnerWidth(), 1), kRule);
    LaneSwatch(b, cells[0], snapshot->Lanes[static_cast<size_t>(lane)], Round(size * 0.8),
               kLaneRow);
    const SnapshotEntry& entry = heat->Lanes[static_cast<size_t>(lane)];
    const SnapshotCar* car = snapshot->CarAt(entry.Car);
    // A lane with no car shows a dash, and its other cells stay blank.
    if (car == nullptr) {
      b.Text(cells[1], "\u2013", size, kDim, Qt::AlignLeft | Qt::AlignVCenter, kLaneRow);
      continue;
    }
    b.Text(cells[1], Q(car->CarName), size, kText, Qt::AlignLeft | Qt::AlignVCenter, kLaneRow);
    b.Text(cells[2], Q(car->RacerName), Round(size * 0.85), kText, Qt::AlignLeft | Qt::AlignVCenter,
           kLaneRow);
    b.Text(cells[3], Q(car->CarNumber), size, kText, Qt::AlignLeft | Qt::AlignVCenter, kLaneRow);
    // Time and place appear only once the heat is raced and the lane's time is positive.
    if (heat->Raced && entry.Time > Currency()) {
      b.Text(cells[4], Time(entry.Time), size, kText, Qt::AlignRight | Qt::AlignVCenter, kLaneRow);
      b.Text(cells[5], Q(OrdinalText(entry.Place)), size, kYellow,
             Qt::AlignRight | Qt::AlignVCenter, kLaneRow);
    }
  }
  // The deck is anchored to the bottom margin, whatever number of rows is above it.
  OnDeck(b, *snapshot, b.H() - b.MarginY() - deckHeight, deckHeight);
  return b.Take();
}

// One line of a paged table: a section heading or a row of cells.
struct Line {
  // A section line draws only its first cell, as a full-width heading with no rule.
  bool Section = false;
  QStringList Cells;
  bool Highlight = false;  // the place cell in yellow
};

// Rows are a fixed 6.5 % of the height, so the page count depends on the window. At 1080 high with
// the body at 146: (1080 − 146 − 54 − 27) / 70 = 12 lines a page, so 30 lines make 3 pages.
SceneLayout PagedTable(const RaceSnapshot* snapshot, const QString& caption,
                       const std::vector<Column>& columns, const QStringList& headings,
                       const std::vector<Line>& lines, int page, QSize window) {
  Builder b(window);
  const int top = b.TitleBand(snapshot, caption);
  if (lines.empty()) {
    b.Note(top, "No results yet.");
    return b.Take();
  }
  const int headHeight = Round(b.H() * 0.05);
  const int rowHeight = Round(b.H() * 0.065);
  // At least one line fits per page, so a tiny window never divides by zero below.
  const int perPage = std::max(1, (b.H() - top - headHeight - b.MarginY()) / rowHeight);
  const int pages = static_cast<int>((lines.size() + perPage - 1) / perPage);
  // The page wraps in both directions: with 3 pages, page 4 shows page 1 and page −1 shows page 2.
  page = ((page % pages) + pages) % pages;
  SceneLayout& out = b.Out();
  // Writes the page count into the layout; the window reads it through Layout().PageCount to drive
  // its page timer.
  out.PageCount = pages;
  const std::vector<QRect> head = ColumnRects(b, columns, top, headHeight);
  for (size_t c = 0; c < head.size(); ++c)
    b.Text(head[c], headings[static_cast<int>(c)], Round(headHeight * 0.7), kDim,
           columns[c].Align | Qt::AlignVCenter, kHeading);
  const int size = Round(rowHeight * 0.6);
  const size_t first = static_cast<size_t>(page) * static_cast<size_t>(perPage);
  for (size_t i = first; i < lines.size() && i < first + static_cast<size_t>(perPage); ++i) {
    const int y = top + headHeight + static_cast<int>(i - first) * rowHeight;
    const Line& line = lines[i];
    if (line.Section) {
      b.Text(QRect(b.MarginX(), y, b.InnerWidth(), rowHeight), line.Cells.value(0), size, kYellow,
             Qt::AlignLeft | Qt::AlignBottom, kHeading);
      continue;
    }
    b.Fill(QRect(b.MarginX(), y + rowHeight - 1, b.InnerWidth(), 1), kRule);
    const std::vector<QRect> cells = ColumnRects(b, columns, y, rowHeight);
    // Cells beyond the column count are dropped. A line with fewer cells leaves its last columns
    // blank.
    for (size_t c = 0; c < cells.size() && c < static_cast<size_t>(line.Cells.size()); ++c) {
      // Only the place cell of a line that has a result turns yellow.
      const QColor color = c == 0 && line.Highlight ? kYellow : kText;
      b.Text(cells[c], line.Cells[static_cast<int>(c)], size, color,
             columns[c].Align | Qt::AlignVCenter, kTableRow);
    }
  }
  // The "page / pages" counter sits in the bottom margin and appears only when there is more than
  // one page.
  if (pages > 1) {
    const QString counter = QString("%1 / %2").arg(page + 1).arg(pages);
    b.Text(QRect(b.MarginX(), b.H() - b.MarginY(), b.InnerWidth(), b.MarginY()), counter,
           Round(b.MarginY() * 0.8), kDim, Qt::AlignRight | Qt::AlignVCenter, kNote);
  }
  return b.Take();
}

// The place is blank for a car without a result, and a car index that is not found blanks the
// name, racer and number cells. The value is the fifth cell.
Line CarLine(const RaceSnapshot& snapshot, int32_t place, int32_t carIndex, const QString& value,
             bool placed) {
  const SnapshotCar* car = snapshot.CarAt(carIndex);
  Line line;
  line.Highlight = placed;
  line.Cells = {placed ? Q(OrdinalText(place)) : QString(), car ? Q(car->CarName) : QString(),
                car ? Q(car->RacerName) : QString(), car ? Q(car->CarNumber) : QString(), value};
  return line;
}

SceneLayout Standings(const RaceSnapshot* snapshot, int page, QSize size) {
  std::vector<Line> lines;
  if (snapshot != nullptr && !snapshot->Standings.empty()) {
    // With groups, "Overall" and its standings come first, then each group under its name. All of
    // it is paged as one list, so a page can break inside a group.
    const auto add = [&](const std::vector<SnapshotStanding>& standings) {
      for (const SnapshotStanding& s : standings) {
        // A score is shown only for a car with a result and a positive score.
        const bool scored = s.HasResult && s.Score > Currency();
        lines.push_back(
            CarLine(*snapshot, s.Place, s.Car, scored ? Time(s.Score) : QString(), s.HasResult));
      }
    };
    if (!snapshot->Groups.empty())
      lines.push_back({true, {"Overall"}, false});
    add(snapshot->Standings);
    for (const SnapshotGroup& group : snapshot->Groups) {
      lines.push_back({true, {Q(group.Name)}, false});
      add(group.Standings);
    }
  }
  const QString vehicle = snapshot == nullptr || snapshot->VehicleType.empty()
                              ? QString("Car")
                              : Q(snapshot->VehicleType);
  const QString score = snapshot == nullptr ? QString("Score") : Q(snapshot->ScoreCaption);
  return PagedTable(snapshot, "Standings",
                    {{0.11, Qt::AlignLeft},
                     {0.33, Qt::AlignLeft},
                     {0.28, Qt::AlignLeft},
                     {0.10, Qt::AlignLeft},
                     {0.18, Qt::AlignRight}},
                    {"Place", vehicle, "Racer", "#", score}, lines, page, size);
}

SceneLayout Results(const RaceSnapshot* snapshot, int page, QSize size) {
  std::vector<Line> lines;
  QString caption = "Round results";
  if (snapshot != nullptr) {
    // ResultsRound chooses the round. The caption uses the round's name when it has one, else its
    // number, and stays generic if the round is not found.
    const int32_t round = ResultsRound(*snapshot);
    if (const SnapshotRound* r = snapshot->RoundAt(round)) {
      caption = QString("Round %1 results").arg(round);
      if (!r->Name.empty())
        caption = Q(r->Name) + " results";
    }
    for (const RoundResultRow& row : RoundResults(*snapshot, round)) {
      Line line = CarLine(*snapshot, row.Place, row.Car, Time(row.Average), row.HasResult);
      // Best is appended as a sixth cell, matching the sixth column.
      line.Cells.append(Time(row.Best));
      lines.push_back(line);
    }
  }
  const QString vehicle = snapshot == nullptr || snapshot->VehicleType.empty()
                              ? QString("Car")
                              : Q(snapshot->VehicleType);
  return PagedTable(snapshot, caption,
                    {{0.10, Qt::AlignLeft},
                     {0.30, Qt::AlignLeft},
                     {0.25, Qt::AlignLeft},
                     {0.09, Qt::AlignLeft},
                     {0.13, Qt::AlignRight},
                     {0.13, Qt::AlignRight}},
                    {"Place", vehicle, "Racer", "#", "Average", "Best"}, lines, page, size);
}

SceneLayout PodiumScene(const RaceSnapshot* snapshot, int page, QSize size) {
  Builder b(size);
  const Podium podium = snapshot == nullptr ? Podium{} : PodiumOf(*snapshot);
  const int top = b.TitleBand(snapshot, podium.Final ? "Finals podium" : "Leaders so far");
  if (snapshot == nullptr || podium.Overall.empty()) {
    b.Note(top, "No results yet.");
    return b.Take();
  }
  // Three steps: second, first, third.
  const int area = Round(b.H() * (podium.Groups.empty() ? 0.72 : 0.42));
  const int stepWidth = b.InnerWidth() / 3;
  const int nameHeight = Round(area * 0.22);
  const int racerHeight = Round(area * 0.14);
  const double heights[] = {1.0, 0.75, 0.55};
  const QColor colors[] = {kGold, kSilver, kBronze};
  // The first three Overall entries go to the middle, left and right thirds in that order. Each
  // block's height and colour follow that entry's place clamped to 1–3, so two entries both placed
  // first both get full-height gold blocks.
  const int slot[] = {1, 0, 2};
  for (size_t i = 0; i < podium.Overall.size() && i < 3; ++i) {
    const PodiumPlace& place = podium.Overall[i];
    const size_t step = static_cast<size_t>(std::clamp(place.Place, 1, 3) - 1);
    const int x = b.MarginX() + slot[i] * stepWidth;
    // At 1080 high with no groups, area = 778, the name row is 171 and the racer row 109. That
    // leaves blockMax 498, so first place gets 498, second Round(373.5) = 374 and third
    // Round(273.9) = 274.
    const int blockMax = area - nameHeight - racerHeight;
    const int blockHeight = Round(blockMax * heights[step]);
    // Blocks share a bottom edge at top + area, and the name and racer rows stack just above each
    // block.
    const int blockTop = top + area - blockHeight;
    const SnapshotCar* car = snapshot->CarAt(place.Car);
    const int inset = Round(stepWidth * 0.06);
    b.Text(QRect(x + inset, blockTop - nameHeight - racerHeight, stepWidth - 2 * inset, nameHeight),
           car ? Q(car->CarName) : QString(), Round(nameHeight * 0.75), kText, Qt::AlignCenter,
           kPodium);
    b.Text(QRect(x + inset, blockTop - racerHeight, stepWidth - 2 * inset, racerHeight),
           car ? Q(car->RacerName) + "  #" + Q(car->CarNumber) : QString(),
           Round(racerHeight * 0.7), kDim, Qt::AlignCenter, kPodium);
    const QRect block(x + inset, blockTop, stepWidth - 2 * inset, blockHeight);
    b.Fill(block, colors[step]);
    // The place label uses the block's upper two-thirds, at half the block's height but no more
    // than 1.2 name rows.
    b.Text(block.adjusted(0, 0, 0, -block.height() / 3), Q(OrdinalText(place.Place)),
           Round(std::min(blockHeight * 0.5, nameHeight * 1.2)), kBackground, Qt::AlignCenter,
           kPodium);
  }
  if (podium.Groups.empty())
    return b.Take();
  // The groups below, four to a page.
  const int perPage = 4;
  const int pages = static_cast<int>((podium.Groups.size() + perPage - 1) / perPage);
  page = ((page % pages) + pages) % pages;
  b.Out().PageCount = pages;
  const int groupsTop = top + area + Round(b.H() * 0.03);
  // The area below is cut into four rows: the group name in the first row and the places in the
  // rows after it.
  const int rowHeight = (b.H() - groupsTop - b.MarginY()) / 4;
  // The width divides by at most four groups in total, not by the groups on this page. With six
  // groups, the second page's two groups still get quarter-width columns.
  const int columnWidth =
      b.InnerWidth() / std::min<int>(perPage, static_cast<int>(podium.Groups.size()));
  for (int g = 0; g < perPage; ++g) {
    const size_t index = static_cast<size_t>(page * perPage + g);
    if (index >= podium.Groups.size())
      break;
    const PodiumGroup& group = podium.Groups[index];
    const int x = b.MarginX() + g * columnWidth;
    const int inset = Round(columnWidth * 0.04);
    b.Text(QRect(x + inset, groupsTop, columnWidth - 2 * inset, rowHeight), Q(group.Name),
           Round(rowHeight * 0.6), kYellow, Qt::AlignLeft | Qt::AlignVCenter, kHeading);
    for (size_t p = 0; p < group.Places.size(); ++p) {
      const SnapshotCar* car = snapshot->CarAt(group.Places[p].Car);
      const QString text =
          Q(OrdinalText(group.Places[p].Place)) + "  " + (car ? Q(car->CarName) : QString());
      b.Text(QRect(x + inset, groupsTop + static_cast<int>(p + 1) * rowHeight,
                   columnWidth - 2 * inset, rowHeight),
             text, Round(rowHeight * 0.55), kText, Qt::AlignLeft | Qt::AlignVCenter, kPodium);
    }
  }
  return b.Take();
}

}  // namespace

QFont AudienceFont(int pixelSize) {
  QFont font("Arial");
  font.setBold(true);
  // Hinting does nothing for text this large but costs time at every new
  // size.
  font.setHintingPreference(QFont::PreferNoHinting);
  // The size is clamped to at least 1, since a QFont pixel size must be positive.
  font.setPixelSize(std::max(1, pixelSize));
  return font;
}

QColor TextColorOn(const QColor& background) {
  // Weighted brightness: yellow (255, 255, 0) gives 225.9, which is above 140, so its text is
  // black. Pure blue gives 29.1, so its text is white.
  const double luminance =
      0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
  return luminance > 140 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

// Dispatches on the scene. A value outside the four cases gets an empty layout with PageCount 1.
SceneLayout LayOutScene(const RaceSnapshot* snapshot, AudienceScene scene, int page, QSize size) {
  switch (scene) {
    case AudienceScene::NowRacing:
      return NowRacing(snapshot, size);
    case AudienceScene::Standings:
      return Standings(snapshot, page, size);
    case AudienceScene::RoundResults:
      return Results(snapshot, page, size);
    case AudienceScene::FinalsPodium:
      return PodiumScene(snapshot, page, size);
  }
  return {};
}

}  // namespace velmora::audience
