/*
 * Checks a RaceState for consistency and returns one readable line per problem, or an empty list
 * when every check passes. Report appends each failure to the caller's list. CheckRaceInvariants
 * first checks counts that hold for any race. Only when RoundCount is above 0 does it go on to the
 * lanes, each round's heats through CheckRounds, and the current round and heat. The leader order
 * is checked only when the caller says standings have been computed.
 */
#include "race_invariants.h"

#include <set>

namespace velmora {
namespace {

class Report {
 public:
  explicit Report(std::vector<std::string>& out) : out_(out) {}
  void Fail(const std::string& what) { out_.push_back(what); }
  template <typename A, typename B>
  void Equal(const A& actual, const B& expected, const std::string& what) {
    if (!(actual == expected)) {
      // Because of std::to_string, Equal takes only numeric actual and expected values.
      Fail(what + ": " + std::to_string(actual) + " instead of " + std::to_string(expected));
    }
  }

 private:
  std::vector<std::string>& out_;
};

std::string HeatName(int32_t round, int32_t heat) {
  return "round " + std::to_string(round) + " heat " + std::to_string(heat);
}

void CheckRounds(const RaceState& race, Report& report) {
  // A negative lane count is treated as 0 lanes.
  const size_t lanes = static_cast<size_t>(race.LaneCount > 0 ? race.LaneCount : 0);
  // Only rounds that are both counted and stored are checked. A mismatch between those two counts
  // is reported by CheckRaceInvariants.
  for (int32_t r = 0; r < race.RoundCount && r < static_cast<int32_t>(race.Rounds.size()); ++r) {
    const THeats& round = race.Rounds[static_cast<size_t>(r)];
    if (round.Heats.empty()) {
      report.Fail("round " + std::to_string(r + 1) + " has no spare heat");
      continue;
    }
    // The last stored heat is the spare one and must hold no cars and no times.
    const THeat& spare = round.Heats.back();
    if (!spare.LaneCars.empty() || !spare.Times.empty()) {
      report.Fail("round " + std::to_string(r + 1) + " spare heat is not empty");
    }
    for (int32_t h = 0; h < HeatCount(round); ++h) {
      const THeat& heat = round.Heats[static_cast<size_t>(h)];
      const std::string name = HeatName(r + 1, h + 1);
      report.Equal(heat.LaneCars.size(), lanes, name + " lane cars");
      report.Equal(heat.Times.size(), lanes, name + " times");
      // Places are expected only once a heat has been raced.
      if (heat.Raced)
        report.Equal(heat.Places.size(), lanes, name + " places");
      for (int32_t car : heat.LaneCars) {
        // 0 is an empty lane; real car numbers run from 1 to RacerCount.
        if (car < 0 || car > race.RacerCount) {
          report.Fail(name + " names car " + std::to_string(car) + " of " +
                      std::to_string(race.RacerCount));
        }
      }
    }
  }
}

bool IsWithdrawnLeader(const RaceState& race, const TLeader& leader) {
  return leader.CarIndex >= 0 && static_cast<size_t>(leader.CarIndex) < race.Cars.Items.size() &&
         race.Cars.Items[static_cast<size_t>(leader.CarIndex)].Withdrawn;
}

void CheckLeaders(const RaceState& race, Report& report) {
  report.Equal(race.Leaders.Items.size(), static_cast<size_t>(race.RacerCount), "leaders");
  std::set<int32_t> seen;
  for (size_t i = 0; i < race.Leaders.Items.size(); ++i) {
    const TLeader& leader = race.Leaders.Items[i];
    if (leader.CarIndex < 0 || leader.CarIndex >= race.RacerCount ||
        !seen.insert(leader.CarIndex).second) {
      report.Fail("leader " + std::to_string(i + 1) + " names car index " +
                  std::to_string(leader.CarIndex));
    }
    if (i == 0)
      continue;
    // The racers still in the race first, then the withdrawn ones; each
    // part ascending, scores of 0 (no result) after every real score.
    const bool withdrawn = IsWithdrawnLeader(race, leader);
    const bool previousWithdrawn = IsWithdrawnLeader(race, race.Leaders.Items[i - 1]);
    if (previousWithdrawn && !withdrawn) {
      report.Fail("leader " + std::to_string(i + 1) + " follows a withdrawn racer");
      continue;
    }
    if (previousWithdrawn != withdrawn)
      continue;
    Currency previous = race.Leaders.Items[i - 1].Score;
    Currency score = leader.Score;
    // Example: scores 12, 15, 0, 0 pass, but 12, 0, 15 fails at 3, because a real score follows a
    // 0.
    bool ordered = score == Currency() || (previous != Currency() && previous <= score);
    if (!ordered)
      report.Fail("leaders out of order at " + std::to_string(i + 1));
  }
}

}  // namespace

std::vector<std::string> CheckRaceInvariants(const RaceState& race, bool standingsComputed) {
  std::vector<std::string> problems;
  Report report(problems);

  if (race.RoundCount < 0)
    report.Fail("negative round count");
  const size_t rounds = race.Rounds.size();
  const size_t roundCount = static_cast<size_t>(race.RoundCount < 0 ? 0 : race.RoundCount);
  // One stored entry past the counted rounds is allowed, as is one car past the racers, which is
  // where race creation puts the spare car.
  if (rounds != roundCount && rounds != roundCount + 1) {
    report.Fail("rounds list holds " + std::to_string(rounds) + " entries for " +
                std::to_string(race.RoundCount) + " rounds");
  }
  if (race.RacerCount < 0)
    report.Fail("negative racer count");
  const size_t cars = race.Cars.Items.size();
  const size_t racerCount = static_cast<size_t>(race.RacerCount < 0 ? 0 : race.RacerCount);
  if (cars != racerCount && cars != racerCount + 1) {
    report.Fail("cars list holds " + std::to_string(cars) + " entries for " +
                std::to_string(race.RacerCount) + " racers");
  }
  // Only the racers' cars are checked, so the spare car's group is not. A group of -1 is a car
  // with no group.
  for (size_t i = 0; i < cars && i < racerCount; ++i) {
    int32_t group = race.Cars.Items[i].Group;
    if (group < -1 || group >= static_cast<int32_t>(race.GroupNames.size())) {
      report.Fail("car " + std::to_string(i + 1) + " has group " + std::to_string(group));
    }
  }
  // NoFinals must be true exactly when the groups method is anything other than Finals.
  if (race.NoFinals != (race.GroupsMethod != GroupsMethod::Finals)) {
    report.Fail("NoFinals disagrees with the groups method");
  }

  // A race with no rounds skips every check below, including a race emptied by a failed group size
  // check during creation.
  const bool loaded = race.RoundCount > 0;
  if (loaded) {
    if (race.LaneCount < 1 || race.LaneCount > 8) {
      report.Fail("lane count " + std::to_string(race.LaneCount));
    }
    report.Equal(race.Lanes.size(), static_cast<size_t>(race.LaneCount), "lanes");
    // Lane times may be empty; when present there must be one per lane.
    if (!race.LaneTimes.empty()) {
      report.Equal(race.LaneTimes.size(), static_cast<size_t>(race.LaneCount), "lane times");
    }
    CheckRounds(race, report);
    if (race.CurrentRound < 1 || race.CurrentRound > race.RoundCount) {
      report.Fail("current round " + std::to_string(race.CurrentRound) + " of " +
                  std::to_string(race.RoundCount));
    } else if (static_cast<size_t>(race.CurrentRound) <= rounds) {
      int32_t heats = HeatCount(race.Rounds[static_cast<size_t>(race.CurrentRound - 1)]);
      // Choosing a round without heats sets TotalHeats to 1, creation and
      // loading leave it at 0.
      int32_t expected = heats == 0 ? 1 : heats;
      if (race.TotalHeats != heats && race.TotalHeats != expected) {
        report.Fail("total heats " + std::to_string(race.TotalHeats) + " for a round of " +
                    std::to_string(heats));
      }
      // A round without heats still shows heat 1 on its empty board.
      int32_t lastHeat = heats == 0 ? 1 : race.TotalHeats;
      if (race.CurrentHeat < 1 || race.CurrentHeat > lastHeat) {
        report.Fail("current heat " + std::to_string(race.CurrentHeat) + " of " +
                    std::to_string(race.TotalHeats));
      }
    }
    if (standingsComputed)
      CheckLeaders(race, report);
  }
  return problems;
}

}  // namespace velmora
