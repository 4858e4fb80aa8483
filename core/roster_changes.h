// Changing the field of a running race: a racer who leaves, a racer who
// comes late. Results already raced stay as they are, no other racer's runs
// change, and the message tells what changed and how fair the schedule is
// now, computed from the heats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "notifier.h"
#include "race_random.h"
#include "race_types.h"

namespace velmora {

struct RosterChange {
  bool Done = false;
  // The refusal when not done; else what changed and the fairness of the
  // schedule, e.g. "Added 2 heats; every car runs every lane once".
  std::string Message;
  int32_t Position = 0;      // the racer withdrawn or added (1-based)
  int32_t Round = 0;         // the round a late racer joined
  int32_t LanesChanged = 0;  // lanes emptied by a withdrawal, or filled by a late racer
  int32_t HeatsAdded = 0;
  std::vector<int32_t> RemovedRounds;  // appended rounds taken back, numbered as before
};

// Withdraws the racer at `position`: its lanes in every heat not yet raced
// become empty, results already raced stay, it takes part in no tie-breaker
// and no finals and is listed after every racer still in the race. Appended
// rounds that hold no raced heat are taken back, and the completion check
// runs (a heat left without a car holds nothing up). Refused, with nothing
// changed, for a position that is not a racer or a racer already withdrawn.
RosterChange WithdrawRacer(RaceState& race, int32_t position, RaceRandom& random,
                           Notifier& notifier);

struct LateRacer {
  std::string CarName;
  std::string RacerName;
  std::string CarNumber;
  std::string Group;  // a group of the race, letter case aside; empty for none
};

// True when each group races a round of its own, named after the group as
// race creation names them: a late racer then needs a group.
bool IsGroupRace(const RaceState& race);

// Adds a racer after the last one and gives it the runs of the round it
// joins: under "Top 3 ..." and "Groups do not race other groups" the first
// round named after its group, otherwise round 1. In each lane it needs as
// many runs as the racer of that round (not withdrawn) who runs the lane
// least. The empty lanes of the round's heats not yet raced take it first,
// in heat and lane order, where it still needs the lane and is not in the
// heat already; then a heat is appended (before the spare heat) for each run
// still needed, with the racer in the lowest such lane and the other lanes
// empty. Appended rounds after that round holding no raced heat are taken
// back. Refused, with nothing changed, once the finals have a raced heat,
// for a text the race file cannot hold, a group the race does not have, no
// group where the groups race apart, or a round that would grow too large.
RosterChange AddLateRacer(RaceState& race, const LateRacer& racer, RaceRandom& random,
                          Notifier& notifier);

}  // namespace velmora
