// The user guide's pictures of the roster on race day: the Race day menu's
// roster tools, check-in with a few cars scanned, a racer withdrawn and a
// late racer added, with their questions and messages.
#pragma once

namespace velmora {
struct RaceState;
class AppWindows;
}  // namespace velmora

namespace velmora::shots {

class PictureFolder;
class TourPrompter;

struct RosterTourParts {
  PictureFolder& pictures;
  TourPrompter& prompter;
  AppWindows& windows;
  RaceState& race;
};

// Check-in opened from the Race day menu while the example race is on show
// (before the wizard's New Race numbers the first racers anew). Returns the
// steps that went wrong.
int CheckInTour(const RosterTourParts& parts);

// A racer withdrawn and a late racer added to the race on show. Returns the
// steps that went wrong.
int RaceDayRosterTour(const RosterTourParts& parts);

}  // namespace velmora::shots
