// Where the race day tools keep their files; an empty folder keeps nothing
// there. The program uses the user's folders; tests and tools choose their
// own, or none.
#pragma once

#include <string>

namespace velmora {

struct RaceDayFolders {
  std::string Recovery;  // the recovery copy (RecoveryFolder())
  std::string TimerLog;  // the timer's daily logs (TimerLogFolder())
};

// The user's folders.
RaceDayFolders UserRaceDayFolders();

}  // namespace velmora
