/*
 * Carries out the two roster changes of a running race, withdrawing a racer and adding a late one,
 * on the shared RaceState. Both first edit only heats not yet raced. Then, in the same order, they
 * take back unraced appended rounds, keep the heat on show valid, recompute standings and run the
 * completion check. Only after that do they build the message. The late racer's round is built on
 * a copy and written back only after the heat limit is checked, so every refusal leaves the race
 * as it was.
 */
#include "roster_changes.h"

#include <algorithm>

#include "appended_rounds.h"
#include "lane_fairness.h"
#include "race_completion.h"
#include "race_generation.h"
#include "race_module.h"
#include "race_texts.h"
#include "text_case.h"

namespace velmora {
namespace {

// Puts the count before the noun in agreement with it: Count(1, "lane", "lanes") gives "1 lane",
// and Count(0, ...) gives "0 lanes".
std::string Count(int32_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::vector<std::string> RoundNames(const RaceState& race) {
  std::vector<std::string> names;
  // Stops at the first missing round, so names[i] is round i + 1 only up to that gap.
  for (int32_t r = 1; r <= race.RoundCount && RoundAt(race, r) != nullptr; ++r)
    names.push_back(RoundAt(race, r)->Name);
  return names;
}

// " and removed round 3 (Tie Breakers)" for the rounds taken back, named as
// they were before.
std::string RemovedText(const std::vector<std::string>& names,
                        const std::vector<int32_t>& removed) {
  if (removed.empty())
    return {};
  std::string text = removed.size() == 1 ? " and removed round " : " and removed rounds ";
  for (size_t i = 0; i < removed.size(); ++i) {
    // Puts commas between the numbers and "and" before the last one: {2, 3, 5} reads " and removed
    // rounds 2, 3 and 5".
    if (i > 0)
      text += i + 1 == removed.size() ? " and " : ", ";
    text += std::to_string(removed[i]);
    const size_t index = static_cast<size_t>(removed[i] - 1);
    // A round number of 0 or less wraps to a huge index and, like a number past the list, gets no
    // name in parentheses.
    if (index < names.size() && !names[index].empty())
      text += " (" + names[index] + ")";
  }
  return text;
}

bool FinalsHaveBegun(const RaceState& race) {
  // Searches only the appended rounds, those after the created ones, for a round named exactly
  // "Finals" that holds a raced heat.
  for (int32_t r = CreatedRoundCount(race) + 1; r <= race.RoundCount; ++r) {
    const THeats* round = RoundAt(race, r);
    if (round != nullptr && round->Name == "Finals" && HoldsRacedHeat(*round))
      return true;
  }
  return false;
}

// The runs each lane needs: those of the racer of the round (not withdrawn)
// who runs the lane least.
std::vector<int32_t> NeededRuns(const RaceState& race, int32_t round) {
  const std::vector<CarLaneRuns> runs = CountLaneRuns(race, {round});
  std::vector<int32_t> need(static_cast<size_t>(race.LaneCount), 0);
  if (runs.empty())
    return need;
  for (size_t k = 0; k < need.size(); ++k) {
    // Takes the minimum over the racers counted: lane 1 run 2, 3 and 2 times needs 2 runs. With no
    // racer counted, every lane needs 0.
    int32_t least = INT32_MAX;
    for (const CarLaneRuns& car : runs)
      least = std::min(least, car.PerLane[k]);
    need[k] = least;
  }
  return need;
}

}  // namespace

RosterChange WithdrawRacer(RaceState& race, int32_t position, RaceRandom& random,
                           Notifier& notifier) {
  RosterChange change;
  change.Position = position;
  // Positions past RacerCount are refused without asking CarAt.
  TCar* car = position <= race.RacerCount ? CarAt(race, position) : nullptr;
  if (car == nullptr) {
    change.Message = "There is no racer " + std::to_string(position) + ": the race has " +
                     Count(std::max(race.RacerCount, 0), "racer", "racers") + ".";
    return change;
  }
  if (car->Withdrawn) {
    change.Message =
        "Racer " + std::to_string(position) + " (" + car->CarName + ") is already withdrawn.";
    return change;
  }

  const std::vector<std::string> names = RoundNames(race);
  const int32_t created = CreatedRoundCount(race);
  std::vector<int32_t> itsRounds;  // rounds of creation the car has a lane in
  const size_t lanes = static_cast<size_t>(std::max(race.LaneCount, 0));
  for (int32_t r = 1; r <= race.RoundCount; ++r) {
    THeats* round = RoundAt(race, r);
    if (round == nullptr)
      break;
    bool inRound = false;
    for (int32_t h = 0; h < HeatCount(*round); ++h) {
      THeat& heat = round->Heats[static_cast<size_t>(h)];
      for (size_t k = 0; k < lanes && k < heat.LaneCars.size(); ++k) {
        if (heat.LaneCars[k] != position)
          continue;
        inRound = true;
        // Raced heats keep the car so their results stand; only unraced lanes are emptied and
        // counted.
        if (!heat.Raced) {
          heat.LaneCars[k] = 0;
          ++change.LanesChanged;
        }
      }
    }
    // Only created rounds feed the fairness text; appended rounds the car ran in are left out of
    // it.
    if (inRound && r <= created)
      itsRounds.push_back(r);
  }
  car->Withdrawn = true;
  // Passes the created round count, so only rounds after the creation rounds can be taken back;
  // their old numbers go into RemovedRounds.
  change.RemovedRounds = RemoveUnracedAppendedRounds(race, created);
  KeepHeatOnShowValid(race);
  ComputeStandings(race);
  CheckRaceComplete(race, random, notifier);

  // A car with no unraced lane left is still withdrawn; the message then says no heat held it.
  std::string text = change.LanesChanged == 0
                         ? std::string("No heat still to race held the car")
                         : "Emptied " + Count(change.LanesChanged, "lane", "lanes");
  text += RemovedText(names, change.RemovedRounds);
  if (!itsRounds.empty())
    text += "; " + LaneFairnessText(race, CountLaneRuns(race, itsRounds));
  change.Message = text;
  change.Done = true;
  return change;
}

bool IsGroupRace(const RaceState& race) {
  // An imported race is never a group race, whatever its GroupsMethod.
  return race.RaceType != RaceType::Imported && (race.GroupsMethod == GroupsMethod::Finals ||
                                                 race.GroupsMethod == GroupsMethod::NoIntergroup);
}

// Over 80 lines; to be split into named steps like CreateRace.
// NOLINTNEXTLINE(readability-function-size)
RosterChange AddLateRacer(RaceState& race, const LateRacer& racer, RaceRandom& random,
                          Notifier& notifier) {
  RosterChange change;
  // Every refusal check comes before any change: no race, a field with a line break, finals begun,
  // an unknown group, or a missing group round.
  if (race.RoundCount < 1 || race.LaneCount < 1 || race.Rounds.empty()) {
    change.Message = "There is no race to add a racer to.";
    return change;
  }
  for (const std::string* text :
       {&racer.CarName, &racer.RacerName, &racer.CarNumber, &racer.Group}) {
    if (std::string refusal = LineBreakRefusal(*text); !refusal.empty()) {
      change.Message = refusal;
      return change;
    }
  }
  if (FinalsHaveBegun(race)) {
    change.Message = "The finals have begun: a racer can no longer be added.";
    return change;
  }

  int32_t group = -1;
  if (!racer.Group.empty()) {
    // The first case-insensitive match wins; group stays -1 for an empty Group.
    for (size_t g = 0; g < race.GroupNames.size() && group < 0; ++g) {
      if (SameIgnoringCase(race.GroupNames[g], racer.Group))
        group = static_cast<int32_t>(g);
    }
    if (group < 0) {
      std::string names;
      for (const std::string& name : race.GroupNames)
        names += (names.empty() ? "" : ", ") + name;
      change.Message = "The race has no group \"" + racer.Group + "\"" +
                       (names.empty() ? std::string(".") : " (its groups: " + names + ").");
      return change;
    }
  }

  int32_t roundNumber = 1;
  if (IsGroupRace(race)) {
    if (group < 0) {
      change.Message =
          "The racer needs a group: in this race each group races in a round of its own.";
      return change;
    }
    roundNumber = 0;
    // Group races join the first created round whose name equals the group name exactly, letter
    // case included; other races join round 1.
    for (int32_t r = 1; r <= CreatedRoundCount(race) && roundNumber == 0; ++r) {
      if (RoundAt(race, r)->Name == race.GroupNames[static_cast<size_t>(group)])
        roundNumber = r;
    }
    if (roundNumber == 0) {
      change.Message =
          "No round is named after group \"" + race.GroupNames[static_cast<size_t>(group)] + "\".";
      return change;
    }
  }

  // The round is worked on apart and put in place once it is known to fit.
  std::vector<int32_t> need = NeededRuns(race, roundNumber);
  // The new racer takes the position after the last; a negative RacerCount counts as 0.
  const int32_t position = std::max(race.RacerCount, 0) + 1;
  THeats round = race.Rounds[static_cast<size_t>(roundNumber - 1)];
  // A round with no heat gets one, so the heat inserted before end() - 1 below always has a spare
  // heat to go before.
  if (round.Heats.empty())
    round.Heats.resize(1);
  const size_t lanes = static_cast<size_t>(race.LaneCount);
  for (int32_t h = 0; h < HeatCount(round); ++h) {
    THeat& heat = round.Heats[static_cast<size_t>(h)];
    if (heat.Raced)
      continue;
    for (size_t k = 0; k < lanes && k < heat.LaneCars.size(); ++k) {
      if (heat.LaneCars[k] == 0 && need[k] > 0) {
        heat.LaneCars[k] = position;
        --need[k];
        ++change.LanesChanged;
        // Fills at most one lane per heat, the first one in lane order still needed, so the racer
        // never runs twice in one heat.
        break;  // the racer is in this heat now
      }
    }
  }
  int64_t stillNeeded = 0;
  for (int32_t n : need)
    stillNeeded += n;
  // Counts the heats the round would have once every missing run gets a heat: HeatCount 6 with
  // need {0, 1, 0, 1} gives 8. The count is 64-bit, so adding cannot overflow before the limit
  // check.
  const int64_t heats = int64_t{HeatCount(round)} + stillNeeded;
  if (heats > kMaxRoundHeats) {
    change.Message = RoundTooLargeMessage(heats);
    return change;
  }
  for (size_t k = 0; k < lanes; ++k) {
    for (; need[k] > 0; --need[k]) {
      THeat heat;
      heat.LaneCars.assign(lanes, 0);
      heat.LaneCars[k] = position;
      heat.Times.assign(lanes, Currency());
      // Goes before the last heat, so the spare heat stays last. Lanes are walked in ascending
      // order, so the heats come out in lane order.
      round.Heats.insert(round.Heats.end() - 1, std::move(heat));
      ++change.HeatsAdded;
    }
  }

  // Names are taken before rounds are removed, so the message names each removed round as it was.
  const std::vector<std::string> names = RoundNames(race);
  TCar car;
  car.CarName = racer.CarName;
  car.RacerName = racer.RacerName;
  car.CarNumber = racer.CarNumber;
  car.Group = group;
  car.Times.assign(1, Currency());
  // Inserts at index position - 1, or at the end when Items is shorter.
  const size_t at = std::min(static_cast<size_t>(position - 1), race.Cars.Items.size());
  race.Cars.Items.insert(race.Cars.Items.begin() + static_cast<std::ptrdiff_t>(at), std::move(car));
  race.RacerCount = position;
  // The edited round reaches the race only here, after the size check.
  race.Rounds[static_cast<size_t>(roundNumber - 1)] = std::move(round);
  // Only appended rounds after the joined round that hold no raced heat are taken back.
  change.RemovedRounds = RemoveUnracedAppendedRounds(race, roundNumber);
  KeepHeatOnShowValid(race);
  ComputeStandings(race);
  CheckRaceComplete(race, random, notifier);

  std::string text;
  if (change.LanesChanged > 0 && change.HeatsAdded > 0) {
    text = "Filled " + Count(change.LanesChanged, "empty lane", "empty lanes") + " and added " +
           Count(change.HeatsAdded, "heat", "heats");
  } else if (change.LanesChanged > 0) {
    text = "Filled " + Count(change.LanesChanged, "empty lane", "empty lanes") + "; added no heat";
  } else if (change.HeatsAdded > 0) {
    text = "Added " + Count(change.HeatsAdded, "heat", "heats");
  } else {
    text = "Added no heat";
  }
  text += RemovedText(names, change.RemovedRounds);
  // Fairness is judged on the joined round, with the new racer's position passed along.
  text += "; " + LaneFairnessText(race, CountLaneRuns(race, {roundNumber}, position));
  change.Message = text;
  change.Position = position;
  change.Round = roundNumber;
  change.Done = true;
  return change;
}

}  // namespace velmora
