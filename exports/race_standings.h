// The standings as people keep them: overall, within each group and in the
// finals, with every figure of the statistics grid. Texts are UTF-8 (a race
// text that is not valid UTF-8 is read as Latin-1, as the displays read it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race_types.h"

namespace velmora {

// A withdrawn racer has left the race: he is listed after every other racer,
// in the order among the withdrawn ones the standings give, without a place.
struct StandingsRow {
  int32_t Place = 0;       // place in this list, 1-based; 0 for a withdrawn racer
  int32_t GroupPlace = 0;  // place among the cars of the same group; 0 without one
  int32_t Car = 0;         // 0-based index into Cars
  std::string CarName;
  std::string RacerName;
  std::string CarNumber;
  std::string GroupName;   // empty when the race has no groups or the car none
  bool HasResult = false;  // the car has run in a raced heat (of the finals, there)
  bool Withdrawn = false;
  Currency AverageTime;
  Currency CumulativeTime;
  Currency AveragePoints;  // the average place
  int32_t Wins = 0;
  int32_t Losses = 0;
  Currency Score;  // what the standings sort on
};

struct StandingsList {
  std::string Title;  // "Overall", the group's name, "Finals"
  std::vector<StandingsRow> Rows;
};

struct RaceStandings {
  std::string ScoreCaption;           // "Avg Time", "Avg Pts", ...
  bool HasGroups = false;             // groups are in use and named
  StandingsList Overall;              // the race's standings, best first
  std::vector<StandingsList> Groups;  // one per group name when HasGroups
  // The last "Finals" round: its cars in that round's own order, with
  // their figures within that round (places shared by equal results).
  bool HasFinals = false;    // the race holds a "Finals" round
  bool FinalsRaced = false;  // ... and every heat of it is raced
  StandingsList Finals;      // empty until then
};

// Reads the figures the last standings computation left in the race;
// changes nothing. Only the racers and rounds the race really holds are read.
RaceStandings ComputeRaceStandings(const RaceState& race);

}  // namespace velmora
