/*
 * Holds the main window's placement table and applies it. Each row names a control by object name,
 * gives its rectangle at the designed size, and says through its anchor how the difference between
 * the current and designed size moves or stretches it.
 */
#include "main_layout.h"

#include <QWidget>

#include <array>

namespace velmora {
namespace {

using A = MainAnchor;

// Rows are matched to controls by object name, so each name here must equal the object name of a
// direct child of the form; a row whose control does not exist is skipped.
constexpr std::array<MainControlPlace, 20> kPlaces = {{
    {"RaceBoard1", {5, 40, 0, 0}, A::kTopLeft},
    {"OnDeckGrid1", {560, 40, 0, 0}, A::kBottomRight},
    {"LeaderBox1", {560, 248, 0, 0}, A::kBottomRight},
    // The title spans the width; its height is its font's.
    {"Race_Name_Label", {0, 0, 0, 0}, A::kTopWidth},
    {"Logo_Picture", {0, 0, 73, 41}, A::kTopLeft},
    {"Prev_Heat_Button", {8, 448, 59, 65}, A::kBottomLeft},
    {"Next_Heat_Button", {72, 448, 60, 65}, A::kBottomLeft},
    {"StartStop_Timer_Button", {136, 448, 66, 64}, A::kBottomLeft},
    {"Results_Button", {208, 448, 87, 42}, A::kBottomLeft},
    {"Reports_Button", {208, 488, 87, 42}, A::kBottomLeft},
    {"New_Race_Button", {296, 448, 99, 42}, A::kBottomLeft},
    {"Manual_TimeEntry_Button", {296, 488, 99, 42}, A::kBottomLeft},
    {"Load_Race_Button", {400, 448, 77, 38}, A::kBottomLeft},
    {"Save_Race_Button", {480, 446, 79, 41}, A::kBottomLeft},
    {"Round_Label", {456, 488, 0, 0}, A::kBottomLeft},
    {"Rounds_ComboBox", {408, 506, 145, 22}, A::kBottomLeft},
    {"AutomaticProgression_CheckBox", {8, 514, 129, 17}, A::kBottomLeft},
    {"AutoProgressionDelay_ComboBox", {144, 514, 57, 22}, A::kBottomLeft},
    {"Help_Button", {696, 8, 0, 0}, A::kTopLeft},
    // Below the leader box, in the window's free corner: no control of the
    // race moves for it.
    {"RaceDay_Button", {565, 533, 110, 26}, A::kBottomRight},
}};

}  // namespace

std::span<const MainControlPlace> MainFormPlaces() {
  return kPlaces;
}

// A linear search of the table. The first row with the name wins, and an unknown name gives a null
// QRect, whose size is empty.
QRect MainFormGeometry(std::string_view objectName) {
  for (const MainControlPlace& place : kPlaces) {
    if (place.ObjectName == objectName)
      return place.Geometry;
  }
  return {};
}

void PlaceMainFormControls(QWidget& form) {
  // dx and dy are how far the window is from its designed size. For example, at 600 high dy is 36,
  // so Prev_Heat_Button moves from y 448 to 484; a window lower than 564 gives a negative dy.
  const int dx = form.width() - kMainFormSize.width();
  const int dy = form.height() - kMainFormSize.height();
  for (const MainControlPlace& place : kPlaces) {
    QWidget* control = form.findChild<QWidget*>(
        QLatin1String(place.ObjectName.data(), static_cast<qsizetype>(place.ObjectName.size())),
        Qt::FindDirectChildrenOnly);
    if (control == nullptr)
      continue;
    QPoint at = place.Geometry.topLeft();
    if (place.Anchor == A::kBottomLeft || place.Anchor == A::kBottomRight)
      at.ry() += dy;
    if (place.Anchor == A::kBottomRight)
      at.rx() += dx;
    QSize size = place.Geometry.size();
    // kTopWidth keeps the control's current height and takes the full width, so the control must
    // be given its height before this runs.
    if (place.Anchor == A::kTopWidth)
      size = QSize(form.width(), control->height());
    // A row with an empty size sets only the position, leaving the size the control was given when
    // it was made.
    if (size.isEmpty())
      control->move(at);
    else
      control->setGeometry(QRect(at, size));
  }
}

}  // namespace velmora
