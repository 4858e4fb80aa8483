/*
 * Paints the leaders display: a black box framed in silver, a blue inner panel with the heading
 * and the score caption, then up to kMaxRows rows of names and scores taken from Leaders.
 * paintEvent hands its painter to PaintTo, which does all the drawing and can be given any other
 * painter too. A car whose CarIndex appears in the list from SetWithdrawnCars shows its name and
 * the withdrawn mark instead of a score.
 */
#include "leader_box.h"

#include <QPainter>
#include <algorithm>

#include "display_paint.h"

namespace velmora {

using namespace displays;

TLeaderBox::TLeaderBox(QWidget* parent) : QWidget(parent) {
  setFixedSize(kWidth, kHeight);
  // The first framed rectangle covers the whole widget, so Qt need not clear the background before
  // painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void TLeaderBox::SetLeaderCount(int count) {
  // Clamping first keeps the size_t cast from turning a negative count into a huge size.
  leaderCount_ = std::max(count, 0);
  leaders_.Items.resize(static_cast<size_t>(leaderCount_));
}

bool TLeaderBox::IsWithdrawn(const TLeader& leader) const {
  return std::find(withdrawn_.begin(), withdrawn_.end(), leader.CarIndex) != withdrawn_.end();
}

void TLeaderBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(painter);
}

void TLeaderBox::PaintTo(QPainter& painter) const {
  // PaintTo changes the painter's font, so save and restore leave the caller's painter as it was.
  painter.save();
  DrawFramedRect(painter, 0, 0, kWidth, kHeight, kBlack, kSilver);
  DrawFramedRect(painter, 10, 10, 215, 270, kBlack, kBlue);

  painter.setFont(DisplayFont(11));
  DrawTextAt(painter, 20, 20, QStringLiteral("Leaders"), kWhite);
  DrawTextAt(painter, 140, 20, ToDisplayText(scoreType_), kWhite);

  // Standings of one or two cars are not worth a list.
  if (leaders_.Items.size() >= kMinRows) {
    painter.setFont(DisplayFont(10));
    // With 12 leaders only the first 10 rows show; with 2, only the heading shows.
    const size_t rows = std::min(leaders_.Items.size(), kMaxRows);
    for (size_t i = 0; i < rows; ++i) {
      const TLeader& leader = leaders_.Items[i];
      // Row 0 sits at y 52 and row 9 at y 232, inside the blue panel that ends at y 280.
      const int y = 52 + 20 * static_cast<int>(i);
      if (IsWithdrawn(leader)) {
        const QString mark = QString::fromLatin1(kWithdrawnMark);
        // The name gets what is left of kTextRight after the mark, so name and mark together end
        // by x 210.
        const int room = kTextRight - kNameLeft - painter.fontMetrics().horizontalAdvance(mark);
        const QString name =
            painter.fontMetrics().elidedText(ToDisplayText(leader.Name), Qt::ElideRight, room);
        DrawTextAt(painter, kNameLeft, y, name + mark, kYellow);
        continue;
      }
      const QString name =
          painter.fontMetrics().elidedText(ToDisplayText(leader.Name), Qt::ElideRight, kNameWidth);
      DrawTextAt(painter, kNameLeft, y, name, kYellow);
      // An entry whose score is not above zero shows its name alone.
      if (leader.Score > Currency()) {
        DrawTextAt(painter, kScoreLeft, y, QString::fromStdString(CurrencyToText(leader.Score)),
                   kYellow);
      }
    }
  }
  painter.restore();
}

}  // namespace velmora
