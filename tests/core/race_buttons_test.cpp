#include "race_buttons.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmora {

// Found by GoogleTest next to RaceButtons, for messages that name each button.
void PrintTo(const RaceButtons& b, std::ostream* os) {
  *os << "{heat " << b.Heat << ", start " << b.StartStop << ", manual " << b.ManualEntry << ", new "
      << b.NewRace << "}";
}

namespace {

using Event = RaceButtonEvent;

// The buttons as the window opens, with a race shown, while a heat runs,
// and after its line; and the two kinds of race the rules tell apart.
constexpr RaceButtons kAtStart{true, false, false, true};
constexpr RaceButtons kReady{true, true, true, true};
constexpr RaceButtons kRunning{false, true, false, false};
constexpr RaceButtons kAnswered{true, true, true, false};
constexpr RaceButtons kAllOff{false, false, false, true};
constexpr RaceButtonFacts kRounds{true, false};
constexpr RaceButtonFacts kNoRounds{false, true};  // lanes but no rounds
constexpr RaceButtonFacts kNoRace{false, false};

struct ButtonCase {
  const char* name;
  RaceButtons before;
  Event event;
  RaceButtonFacts facts;
  RaceButtons after;
};

class RaceButtonRules : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(RaceButtonRules, FollowTheEventAndTheRace) {
  const ButtonCase& c = GetParam();
  EXPECT_EQ(UpdateRaceButtons(c.before, c.event, c.facts), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Events, RaceButtonRules,
    ::testing::Values(
        ButtonCase{"WindowOpens", RaceButtons{}, Event::kRefreshed, kNoRace, kAtStart},
        ButtonCase{"RaceShown", kAtStart, Event::kRaceShown, kRounds, kReady},
        ButtonCase{"RaceWithoutRoundsShown", kReady, Event::kRaceShown, kNoRounds, kAllOff},
        ButtonCase{"LoadedWithoutLanes", kReady, Event::kRaceShown, kNoRace, kAllOff},
        ButtonCase{"RefreshKeepsTheButtons", kRunning, Event::kRefreshed, kRounds, kRunning},
        ButtonCase{"RefreshOfARaceWithoutRounds", kReady, Event::kRefreshed, kNoRounds, kAllOff},
        ButtonCase{"HeatMoved", kAnswered, Event::kHeatMoved, kRounds, kAnswered},
        ButtonCase{"Started", kReady, Event::kTimerStarted, kRounds, kRunning},
        ButtonCase{"LineEndsTheWait", kRunning, Event::kWaitEnded, kRounds, kAnswered},
        ButtonCase{"StartedAgain", kAnswered, Event::kTimerStarted, kRounds, kRunning},
        ButtonCase{"Stopped", kRunning, Event::kTimerStopped, kRounds, kReady},
        ButtonCase{"StoppedAfterTheLine", kAnswered, Event::kTimerStopped, kRounds, kReady},
        ButtonCase{"StoppedWithoutRounds", kRunning, Event::kTimerStopped, kNoRounds,
                   RaceButtons{false, false, false, true}},
        ButtonCase{"LineWithoutRounds", kRunning, Event::kWaitEnded, kNoRounds,
                   RaceButtons{false, false, false, false}},
        // A race loaded while a heat runs shows its buttons; Stop still
        // brings New Race back.
        ButtonCase{"LoadedWhileRunning", kRunning, Event::kRaceShown, kRounds,
                   RaceButtons{true, true, true, false}}),
    [](const ::testing::TestParamInfo<ButtonCase>& row) { return row.param.name; });

TEST(RaceButtonFacts, ComeFromTheRace) {
  RaceState race;
  EXPECT_EQ(ButtonFactsOf(race).HasRounds, false);
  EXPECT_EQ(ButtonFactsOf(race).WithoutRounds, false);
  race.LaneCount = 4;
  EXPECT_EQ(ButtonFactsOf(race).WithoutRounds, true);
  race.RoundCount = 1;
  EXPECT_EQ(ButtonFactsOf(race).HasRounds, true);
  EXPECT_EQ(ButtonFactsOf(race).WithoutRounds, false);
}

}  // namespace
}  // namespace velmora
