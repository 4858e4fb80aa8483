// Where the audience window puts each text and colour block of a scene, for
// a window size: everything is sized from the window, so the same scene
// reads the same on a 1024 x 768 projector and a 3840 x 2160 TV. The window
// paints exactly these boxes, and tests check them.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "audience_scene.h"
#include "race_snapshot.h"

namespace velmora::audience {

struct TextBox {
  QRect Rect;         // the text stays inside it
  QString Text;       // already fitted: shrunk, and cut with "..." only when it must be
  int PixelSize = 0;  // the font's pixel size
  QColor Color;
  Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
  int Role = 0;  // TextRole, for tests
};

struct FillBox {
  QRect Rect;
  QColor Color;
};

enum TextRole {
  kTitle = 1,    // race name and scene caption
  kHeading = 2,  // column headings, section names
  kLaneRow = 3,  // the heat on show: lane, car, racer, number, time, place
  kDeckRow = 4,  // on deck
  kTableRow = 5,
  kPodium = 6,
  kNote = 7,
};

struct SceneLayout {
  std::vector<FillBox> Fills;
  std::vector<TextBox> Texts;
  int PageCount = 1;  // pages of the scene at this size (standings, results, podium groups)
};

// The scene laid out for `size`, on page `page` (0-based, taken modulo the
// page count). A null snapshot lays out "No race yet".
SceneLayout LayOutScene(const RaceSnapshot* snapshot, AudienceScene scene, int page, QSize size);

// The font every text of the audience window is drawn in, at a pixel size.
QFont AudienceFont(int pixelSize);

// A lane colour's readable text colour: black on light lanes, white on dark.
QColor TextColorOn(const QColor& background);

}  // namespace velmora::audience
