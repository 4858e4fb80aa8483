// An immutable copy of what the audience sees of a race, made on the user
// interface thread after every change and handed to the audience window and
// the web display, which never touch the race itself.
//
// Every text is UTF-8: a race text that is valid UTF-8 is kept, any other is
// read as Latin-1, the way the main window's displays show it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "race_types.h"

namespace velmora {

struct SnapshotLane {
  std::string Name;
  uint32_t Rgb = 0;  // 0xRRGGBB
};

struct SnapshotCar {
  std::string CarName;
  std::string RacerName;  // shortened when the snapshot was made that way
  std::string CarNumber;
  int32_t Group = -1;  // index into RaceSnapshot::GroupNames, -1 for none
  bool Withdrawn = false;
};

// One lane of one heat.
struct SnapshotEntry {
  int32_t Car = -1;  // 0-based index into Cars, -1 for an empty lane
  Currency Time;     // 0 until the heat is raced
  int32_t Place = 0;
};

struct SnapshotHeat {
  int32_t Number = 0;  // 1-based within its round
  bool Raced = false;
  std::vector<SnapshotEntry> Lanes;  // LaneCount entries
};

struct SnapshotRound {
  int32_t Number = 0;               // 1-based
  std::string Name;                 // empty, "Tie Breakers" or "Finals"
  std::vector<SnapshotHeat> Heats;  // the real heats only
};

// A heat by its 1-based round and heat numbers; 0 and 0 for none.
struct HeatRef {
  int32_t Round = 0;
  int32_t Heat = 0;
  bool IsSet() const { return Round > 0 && Heat > 0; }
  bool operator==(const HeatRef&) const = default;
};

struct SnapshotStanding {
  int32_t Place = 0;  // 1-based
  int32_t Car = 0;    // 0-based index into Cars
  Currency Score;
  bool HasResult = false;  // the car has run in a raced heat
};

struct SnapshotGroup {
  std::string Name;
  std::vector<SnapshotStanding> Standings;  // best first, places within the group
};

struct RaceSnapshot {
  uint64_t Version = 0;  // grows with every snapshot a maker hands out
  std::string RaceName;
  std::string VehicleType;
  std::string ScoreCaption;  // "Avg Time", "Avg Pts", ...
  velmora::ScoringType ScoringType = velmora::ScoringType::AverageTime;
  std::vector<SnapshotLane> Lanes;
  std::vector<std::string> GroupNames;
  std::vector<SnapshotCar> Cars;
  std::vector<SnapshotRound> Rounds;
  HeatRef OnShow;  // the heat on the main window's race board
  HeatRef OnDeck;  // the heat that runs after it, in the next round after a round's last
  std::vector<SnapshotStanding> Standings;  // overall, best first
  std::vector<SnapshotGroup> Groups;        // one per group name
  bool RaceComplete = false;                // every heat of every round raced
  bool FinalsRaced = false;                 // a "Finals" round has all its heats raced
  int32_t FinalsRound = 0;                  // the last such round, 0 for none
  std::vector<int32_t> FinalsOrder;         // its cars, best first (RoundResults)

  const SnapshotRound* RoundAt(int32_t number) const;
  const SnapshotHeat* HeatAt(HeatRef ref) const;
  const SnapshotCar* CarAt(int32_t index) const;
};

struct SnapshotOptions {
  // Racers shown as first name and last initial (ShortRacerName).
  bool ShortRacerNames = false;
};

// Makes snapshots with a version one higher than the last one it made.
class RaceSnapshotMaker {
 public:
  std::shared_ptr<const RaceSnapshot> Make(const RaceState& race, const SnapshotOptions& options);
  uint64_t LastVersion() const { return last_; }

 private:
  uint64_t last_ = 0;
};

// The snapshot of a race with the given version; reads only what the race
// really holds, bounded by RoundCount, RacerCount and the lists' lengths.
RaceSnapshot MakeRaceSnapshot(const RaceState& race, const SnapshotOptions& options,
                              uint64_t version);

// A racer's name as first name and last initial: every word but the last is
// kept, the last becomes its first letter and a point ("Ann Marie Smith" ->
// "Ann Marie S."). A trailing "Jr", "Sr", "II", "III" or "IV" is dropped
// first, so the initial is the family name's. One word is kept as it is;
// spaces are tidied. Takes and gives UTF-8.
std::string ShortRacerName(const std::string& name);

}  // namespace velmora
