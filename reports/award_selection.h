// Which award certificates a race gets: overall places (every racer in
// standings order, as the awards window always made them), places within
// each group, and the podium of the raced finals. A withdrawn racer never
// gets one, and the racers after a withdrawn one keep their places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race_types.h"

namespace velmora {

struct AwardChoice {
  bool OverallPlaces = true;
  bool GroupPlaces = false;
  // The best of each group that get a group certificate; 0 for every racer
  // of the group.
  int32_t PerGroup = 3;
  bool FinalsPodium = false;
};

enum class AwardKind { Overall, Group, Finals };

struct Award {
  AwardKind Kind = AwardKind::Overall;
  int32_t Place = 0;  // 1-based, within the standings the kind names
  // 0-based index into Cars; -1 when the standings name no racer of the race
  // (a damaged race), which prints empty names rather than reading past it.
  int32_t Car = -1;
  int32_t Group = -1;  // Group: index into GroupNames
};

// The certificates in printing order: the overall places best first, then
// each group in group order, its places best first, then the finals podium.
//
// Overall places follow Leaders (at most RacerCount entries); places among
// equal scores are still consecutive. Group places follow each group's own
// standings the same way. The finals podium is the first three places of
// the last "Finals" round whose heats are all raced, in that round's own
// order (equal results share a place); nothing until then. Groups count only
// when the race uses groups.
std::vector<Award> SelectAwards(const RaceState& race, const AwardChoice& choice);

// What the place line of a certificate says after "Place: ": "1st",
// "1st Tigers" (the group's name as the race holds it), "1st Finals".
std::string AwardPlaceText(const RaceState& race, const Award& award);

// Why a race with racers gets no certificate of this choice, as a sentence
// for the user; empty when it gets some.
std::string NoAwardsReason(const RaceState& race, const AwardChoice& choice);

}  // namespace velmora
