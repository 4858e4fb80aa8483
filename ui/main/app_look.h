// The look every Velmora window is laid out for: the same widget style on
// every desktop and an 8-point Arial, so that captions fit the fixed sizes
// and places of the controls.
#pragma once

namespace velmora {

// Call once after the QApplication exists and before any window is made.
void SetApplicationLook();

}  // namespace velmora
