/*
 * Copies the race state onto three displays: lane names and colours to the race board and the
 * on-deck grid; for the heat on show, each lane's car, and its time and place once raced, to the
 * board; the next heat's car names to the grid; and the standings and withdrawn cars to the leader
 * box. Each loop runs over the display's own list, and the lookups give nullptr or a default value
 * for a missing round, heat or lane instead of failing.
 */
#include "race_display_feed.h"

#include <algorithm>

#include "leader_box.h"
#include "on_deck_grid.h"
#include "race_board.h"

namespace velmora {

namespace {

// Heat `heatNumber` (1-based) of round `roundNumber`, or nullptr when the
// race has no such heat; the spare heat counts, as its lists are empty.
const THeat* HeatAt(const RaceState& race, int32_t roundNumber, int32_t heatNumber) {
  const THeats* round = RoundAt(race, roundNumber);
  // Heat number 3 picks Heats[2]; 0, a negative number or one past the list's size gives nullptr.
  if (round == nullptr || heatNumber < 1 || static_cast<size_t>(heatNumber) > round->Heats.size()) {
    return nullptr;
  }
  return &round->Heats[static_cast<size_t>(heatNumber) - 1];
}

// Past the list's end this gives T{}: lane 5 of a heat whose LaneCars holds 4 entries reads 0,
// meaning no car.
template <typename T>
T ValueAt(const std::vector<T>& list, size_t index) {
  return index < list.size() ? list[index] : T{};
}

void ShowLaneOnBoard(const RaceState& race, const THeat* heat, size_t lane,
                     race_board::TCurrentRacer& entry) {
  // Resetting first clears the time and place a lane showed for an earlier heat.
  entry = race_board::TCurrentRacer{};
  const int32_t position = heat == nullptr ? 0 : ValueAt(heat->LaneCars, lane);
  const TCar* car = position == 0 ? nullptr : CarAt(race, position);
  if (car == nullptr) {
    entry.CarName = kNoCarText;
    entry.RacerName = kNoCarText;
    entry.CarNumber = kNoCarText;
    return;
  }
  entry.CarName = car->CarName;
  entry.RacerName = car->RacerName;
  entry.CarNumber = car->CarNumber;
  const Currency time = ValueAt(heat->Times, lane);
  // A heat not yet raced, or a lane with no positive time, leaves time and place at their
  // defaults.
  if (heat->Raced && time > Currency()) {
    entry.Time = time;
    entry.Place = ValueAt(heat->Places, lane);
  }
}

}  // namespace

// Position 0 or a car not found gives kNoCarText; a car at position 7 with no name gives "<Racer
// 7>".
std::string OnDeckText(const RaceState& race, int32_t position) {
  const TCar* car = position == 0 ? nullptr : CarAt(race, position);
  if (car == nullptr) {
    return kNoCarText;
  }
  if (car->CarName.empty()) {
    return "<Racer " + std::to_string(position) + ">";
  }
  return car->CarName;
}

void ShowRaceLanes(const RaceState& race, TRaceBoard& board, TOnDeckGrid& grid) {
  board.SetLaneCount(race.LaneCount);
  board.SetVehicleType(race.VehicleType);
  grid.SetLaneCount(race.LaneCount);
  auto& boardLanes = board.Lanes().Items;
  auto& gridLanes = grid.Lanes().Items;
  // Each loop stops at the shorter list, so a display lane beyond race.Lanes keeps whatever it
  // held.
  for (size_t i = 0; i < boardLanes.size() && i < race.Lanes.size(); ++i) {
    boardLanes[i].Name = race.Lanes[i].Name;
    boardLanes[i].Color = race.Lanes[i].Color;
  }
  for (size_t i = 0; i < gridLanes.size() && i < race.Lanes.size(); ++i) {
    gridLanes[i].Name = race.Lanes[i].Name;
    gridLanes[i].Color = race.Lanes[i].Color;
  }
}

void ShowRaceHeat(const RaceState& race, TRaceBoard& board, TOnDeckGrid& grid, TLeaderBox& box) {
  board.SetCurrentHeat(race.CurrentHeat);
  board.SetTotalHeats(race.TotalHeats);

  // With no such heat, every board lane shows kNoCarText.
  const THeat* onShow = HeatAt(race, race.CurrentRound, race.CurrentHeat);
  auto& boardRacers = board.CurrentRacers().Items;
  for (size_t lane = 0; lane < boardRacers.size(); ++lane) {
    ShowLaneOnBoard(race, onShow, lane, boardRacers[lane]);
  }

  // The grid never looks into the next round.
  const THeat* next = race.CurrentHeat >= race.TotalHeats
                          ? nullptr
                          : HeatAt(race, race.CurrentRound, race.CurrentHeat + 1);
  // On the last heat, for example heat 8 of 8, next is nullptr and every grid lane reads
  // kNoCarText.
  auto& gridRacers = grid.Racers().Items;
  for (size_t lane = 0; lane < gridRacers.size(); ++lane) {
    gridRacers[lane] =
        next == nullptr ? kNoCarText : OnDeckText(race, ValueAt(next->LaneCars, lane));
  }

  box.SetLeaders(race.Leaders);
  std::vector<int32_t> withdrawn;
  // Indexes are 0-based and bounded by both the car list and RacerCount, negative counting as 0,
  // so cars past RacerCount are never marked.
  for (size_t i = 0;
       i < race.Cars.Items.size() && i < static_cast<size_t>(std::max(race.RacerCount, 0)); ++i) {
    if (race.Cars.Items[i].Withdrawn)
      withdrawn.push_back(static_cast<int32_t>(i));
  }
  box.SetWithdrawnCars(std::move(withdrawn));
}

}  // namespace velmora
