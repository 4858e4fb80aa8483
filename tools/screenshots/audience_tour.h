// The audience displays' part of the tour: the Race day menu's Displays
// section, the audience window in each scene, the web display's window with
// its address and code, and the pages on a phone-sized browser.
#pragma once

#include <QString>

namespace velmora {
class AppWindows;
}

namespace velmora::shots {

class PictureFolder;

// Runs on the windows of a race that is loaded and partly raced; the number
// of steps that went wrong. With `browser` (a Chromium program) the pages are
// also taken as a phone shows them; without, they are left out.
int RunAudienceTour(PictureFolder& pictures, AppWindows& windows, const QString& browser);

}  // namespace velmora::shots
