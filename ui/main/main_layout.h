// Where the main window's controls stand at the window's designed size, and
// how each follows when the window grows: one row per control, read when the
// controls are made and at every resize.
#pragma once

#include <QRect>
#include <QSize>

#include <span>
#include <string_view>

class QWidget;

namespace velmora {

enum class MainAnchor {
  kTopLeft,      // stays where it is
  kBottomLeft,   // keeps its distance to the bottom edge
  kBottomRight,  // keeps its distances to the right and bottom edges
  kTopWidth,     // stays at the top and spans the window's width
};

struct MainControlPlace {
  std::string_view ObjectName;
  QRect Geometry;  // an empty size: the control keeps its own size
  MainAnchor Anchor;
};

// The designed size of the window: 793 x 564, at least 562 high.
inline constexpr QSize kMainFormSize{793, 564};
inline constexpr int kMainFormMinHeight = 562;

std::span<const MainControlPlace> MainFormPlaces();

// The geometry of a control at the designed size; an empty rectangle for a
// name the table does not hold.
QRect MainFormGeometry(std::string_view objectName);

// Puts every control of the table that `form` has where its row says for the
// form's current size.
void PlaceMainFormControls(QWidget& form);

}  // namespace velmora
