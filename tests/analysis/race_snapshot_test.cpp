// The audience's snapshot of a race: what it copies, how it stays inside the
// race's real lists, the finals order, round results, the short racer names
// and the automatic scene.
#include <gtest/gtest.h>

#include "audience_scene.h"
#include "race_builder.h"
#include "race_module.h"
#include "race_snapshot.h"
#include "recording_notifier.h"
#include "round_results.h"
#include "utf8_text.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::Seconds;

// Four cars on two lanes, two heats in round 1 and one in round 2.
RaceState TwoRounds() {
  RaceState race = MakeRace(4, 2, {{1, 2}, {3, 4}});
  race.RaceName = "Pack 7";
  race.Lanes = {{"Red", 0x0000FF}, {"Blue", 0xFF0000}};
  THeats second;
  THeat heat;
  heat.LaneCars = {4, 1};
  heat.Times.assign(2, Currency());
  second.Heats = {heat, THeat{}};
  race.Rounds.push_back(second);
  race.RoundCount = 2;
  ComputeStandings(race);
  return race;
}

void Record(RaceState& race, std::vector<double> seconds) {
  RaceRandom random;
  testing::RecordingNotifier notifier;
  const std::vector<Currency> times = testing::SecondsEach(seconds);
  ASSERT_EQ(RecordHeatTimes(race, times, race.CurrentHeat, random, notifier),
            RecordOutcome::kRecorded);
}

TEST(RaceSnapshot, CopiesTheRaceAndTheHeatsAroundTheOneOnShow) {
  RaceState race = TwoRounds();
  race.Cars.Items[1].CarName = "Zo\xEB";  // Latin-1, as old files hold it
  race.Cars.Items[3].Withdrawn = true;
  Record(race, {3.2, 3.1});
  const RaceSnapshot snapshot = MakeRaceSnapshot(race, {}, 7);

  EXPECT_EQ(snapshot.Version, 7u);
  EXPECT_EQ(snapshot.RaceName, "Pack 7");
  ASSERT_EQ(snapshot.Lanes.size(), 2u);
  EXPECT_EQ(snapshot.Lanes[0].Rgb, 0xFF0000u);  // the race keeps blue-green-red
  EXPECT_EQ(snapshot.Lanes[1].Rgb, 0x0000FFu);
  ASSERT_EQ(snapshot.Cars.size(), 4u);  // never the spare car
  EXPECT_EQ(snapshot.Cars[1].CarName, "Zo\xC3\xAB");
  EXPECT_FALSE(snapshot.Cars[1].Withdrawn);
  EXPECT_TRUE(snapshot.Cars[3].Withdrawn);
  ASSERT_EQ(snapshot.Rounds.size(), 2u);
  ASSERT_EQ(snapshot.Rounds[0].Heats.size(), 2u);  // never the spare heat
  const SnapshotHeat& raced = snapshot.Rounds[0].Heats[0];
  EXPECT_TRUE(raced.Raced);
  EXPECT_EQ(raced.Lanes[1].Car, 1);
  EXPECT_EQ(raced.Lanes[1].Time, Seconds(3.1));
  EXPECT_EQ(raced.Lanes[1].Place, 1);
  EXPECT_EQ(snapshot.OnShow, (HeatRef{1, 1}));
  EXPECT_EQ(snapshot.OnDeck, (HeatRef{1, 2}));

  // After a round's last heat the next round's first is on deck; after the
  // race's last heat nothing is.
  race.CurrentHeat = 2;
  EXPECT_EQ(MakeRaceSnapshot(race, {}, 8).OnDeck, (HeatRef{2, 1}));
  race.CurrentRound = 2;
  race.CurrentHeat = 1;
  EXPECT_FALSE(MakeRaceSnapshot(race, {}, 9).OnDeck.IsSet());

  // Standings: car 2 won its only heat; cars 3 and 4 have no result yet.
  ASSERT_EQ(snapshot.Standings.size(), 4u);
  EXPECT_EQ(snapshot.Standings[0].Car, 1);
  EXPECT_EQ(snapshot.Standings[0].Place, 1);
  EXPECT_TRUE(snapshot.Standings[0].HasResult);
  int withoutResult = 0;
  for (const SnapshotStanding& standing : snapshot.Standings)
    withoutResult += standing.HasResult ? 0 : 1;
  EXPECT_EQ(withoutResult, 2);
}

TEST(RaceSnapshot, StaysInsideDamagedLists) {
  RaceState race = TwoRounds();
  race.RoundCount = 5;  // more than the rounds held
  race.RacerCount = 9;  // more than the cars held
  race.LaneCount = 3;   // more than the lanes and lane lists held
  race.CurrentRound = 4;
  race.Rounds[0].Heats[0].LaneCars = {1, 99};  // a car that does not exist
  race.Cars.Items[0].Group = 5;                // a group that does not exist
  race.Leaders.Items.push_back({"ghost", Currency(), 50});
  const RaceSnapshot snapshot = MakeRaceSnapshot(race, {}, 1);
  EXPECT_EQ(snapshot.Rounds.size(), 2u);
  EXPECT_EQ(snapshot.Cars.size(), 4u);
  EXPECT_EQ(snapshot.Lanes.size(), 3u);
  EXPECT_EQ(snapshot.Rounds[0].Heats[0].Lanes.size(), 3u);
  EXPECT_EQ(snapshot.Rounds[0].Heats[0].Lanes[1].Car, -1);
  EXPECT_EQ(snapshot.Rounds[0].Heats[0].Lanes[2].Car, -1);
  EXPECT_EQ(snapshot.Cars[0].Group, -1);
  EXPECT_FALSE(snapshot.OnShow.IsSet());
  for (const SnapshotStanding& standing : snapshot.Standings)
    EXPECT_LT(standing.Car, 4);
  EXPECT_EQ(MakeRaceSnapshot(RaceState{}, {}, 1).Rounds.size(), 0u);
}

TEST(RaceSnapshot, MakerCountsUpAndShortensNamesOnRequest) {
  RaceState race = TwoRounds();
  race.Cars.Items[0].RacerName = "Ann Marie Smith";
  RaceSnapshotMaker maker;
  const auto first = maker.Make(race, {});
  const auto second = maker.Make(race, {.ShortRacerNames = true});
  EXPECT_EQ(first->Version, 1u);
  EXPECT_EQ(second->Version, 2u);
  EXPECT_EQ(maker.LastVersion(), 2u);
  EXPECT_EQ(first->Cars[0].RacerName, "Ann Marie Smith");
  EXPECT_EQ(second->Cars[0].RacerName, "Ann Marie S.");
}

TEST(ShortRacerName, FirstNamesAndLastInitial) {
  const std::pair<const char*, const char*> cases[] = {
      {"Ann Marie Smith", "Ann Marie S."},
      {"Bob Jones", "Bob J."},
      {"  Bob   Jones  ", "Bob J."},
      {"Cher", "Cher"},
      {"", ""},
      {"   ", ""},
      {"John Smith Jr.", "John S."},
      {"John Smith III", "John S."},
      {"Smith Jr", "Smith"},
      {"Mary Smith-Jones", "Mary S."},
      {"Zo\xC3\xAB \xC3\x89lise", "Zo\xC3\xAB \xC3\x89."},  // the initial is a whole letter
      {"Li <b>", "Li <."},  // markup is not stripped here: pages escape it
  };
  for (const auto& [name, shortName] : cases)
    EXPECT_EQ(ShortRacerName(name), shortName) << name;
}

TEST(Utf8Text, Latin1AndUtf8AndBrokenSequences) {
  EXPECT_EQ(RaceTextToUtf8("caf\xC3\xA9"), "caf\xC3\xA9");  // valid UTF-8 stays
  EXPECT_EQ(RaceTextToUtf8("caf\xE9"), "caf\xC3\xA9");      // Latin-1 converted
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));                    // overlong slash
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));                // surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));            // beyond U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));                    // cut short
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x8F\x81"));
}

// A round of three heats on two lanes among four cars.
RaceSnapshot RoundSnapshot(ScoringType scoring) {
  RaceSnapshot snapshot;
  snapshot.ScoringType = scoring;
  snapshot.Cars.resize(4);
  SnapshotRound round;
  round.Number = 1;
  const auto heat = [](int32_t number, bool raced, SnapshotEntry a, SnapshotEntry b) {
    return SnapshotHeat{number, raced, {a, b}};
  };
  round.Heats = {
      heat(1, true, {0, Seconds(3.0), 1}, {1, Seconds(3.2), 2}),
      heat(2, true, {2, Seconds(3.1), 2}, {0, Seconds(2.9), 1}),
      heat(3, true, {1, Seconds(3.2), 1}, {2, Currency(), 2}),  // car 3 untimed here
  };
  snapshot.Rounds.push_back(round);
  SnapshotRound unraced;
  unraced.Number = 2;
  unraced.Heats = {heat(1, false, {3, Currency(), 0}, {-1, Currency(), 0})};
  snapshot.Rounds.push_back(unraced);
  return snapshot;
}

TEST(RoundResults, RankedByTheRaceScoring) {
  // car: average of positive times / average place / total / best
  // 0: 2.95 / 1.0 / 5.9 / 2.9;  1: 3.2 / 1.5 / 6.4 / 3.2;  2: 3.1 / 2.0 / 3.1 / 3.1
  struct Case {
    ScoringType scoring;
    std::vector<int32_t> order;
    std::vector<int32_t> places;
  };
  const Case cases[] = {
      {ScoringType::AverageTime, {0, 2, 1}, {1, 2, 3}},
      {ScoringType::Points, {0, 1, 2}, {1, 2, 3}},
      {ScoringType::CumulativeTime, {2, 0, 1}, {1, 2, 3}},
      {ScoringType::FastestTime, {0, 2, 1}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    const std::vector<RoundResultRow> rows = RoundResults(RoundSnapshot(c.scoring), 1);
    ASSERT_EQ(rows.size(), 3u);
    std::vector<int32_t> order, places;
    for (const RoundResultRow& row : rows) {
      order.push_back(row.Car);
      places.push_back(row.Place);
    }
    EXPECT_EQ(order, c.order) << static_cast<int>(c.scoring);
    EXPECT_EQ(places, c.places) << static_cast<int>(c.scoring);
  }
  const std::vector<RoundResultRow> rows = RoundResults(RoundSnapshot(ScoringType::AverageTime), 1);
  EXPECT_EQ(rows[0].Average, Seconds(2.95));
  EXPECT_EQ(rows[0].Wins, 2);
  EXPECT_EQ(rows[1].Runs, 2);  // car 3 ran twice, once untimed
  EXPECT_EQ(rows[1].Average, Seconds(3.1));

  // Equal results share a place; an unraced round has cars without results.
  RaceSnapshot tied = RoundSnapshot(ScoringType::AverageTime);
  tied.Rounds[0].Heats[2].Lanes[1].Time = Seconds(3.1);  // car 3: 3.1 and 3.1
  tied.Rounds[0].Heats[0].Lanes[1].Time = Seconds(3.0);  // car 2: 3.0 and 3.2
  const std::vector<RoundResultRow> tiedRows = RoundResults(tied, 1);
  EXPECT_EQ(tiedRows[1].Place, 2);
  EXPECT_EQ(tiedRows[2].Place, 2);
  const std::vector<RoundResultRow> unraced = RoundResults(tied, 2);
  ASSERT_EQ(unraced.size(), 1u);
  EXPECT_FALSE(unraced[0].HasResult);
  EXPECT_TRUE(RoundResults(tied, 3).empty());
}

TEST(RoundResults, PodiumFromTheFinalsOnceRacedElseFromTheStandings) {
  RaceSnapshot snapshot = RoundSnapshot(ScoringType::AverageTime);
  // Car 4 has no result yet although the standings list it first.
  snapshot.Standings = {{1, 3, Currency(), false},
                        {2, 1, Seconds(3), true},
                        {3, 0, Seconds(3.1), true},
                        {4, 2, Seconds(3.2), true}};
  snapshot.Groups = {{"Tigers", {{1, 2, Seconds(3.2), true}}}};
  Podium podium = PodiumOf(snapshot);
  EXPECT_FALSE(podium.Final);
  ASSERT_EQ(podium.Overall.size(), 3u);
  EXPECT_EQ(podium.Overall[0].Car, 1);
  EXPECT_EQ(podium.Overall[0].Place, 1);
  EXPECT_EQ(podium.Overall[2].Car, 2);
  ASSERT_EQ(podium.Groups.size(), 1u);
  EXPECT_EQ(podium.Groups[0].Places.size(), 1u);

  snapshot.Rounds[0].Name = "Finals";
  snapshot.FinalsRaced = true;
  snapshot.FinalsRound = 1;
  podium = PodiumOf(snapshot);
  EXPECT_TRUE(podium.Final);
  ASSERT_EQ(podium.Overall.size(), 3u);
  EXPECT_EQ(podium.Overall[0].Car, 0);
  EXPECT_EQ(podium.Overall[1].Car, 2);
}

// Withdrawn racers leave the round's results and the podium; the others are
// placed among themselves, ties still shared.
TEST(RoundResults, WithdrawnRacersLeaveTheResultsAndThePodium) {
  const auto cars = [](const std::vector<RoundResultRow>& rows) {
    std::vector<std::pair<int32_t, int32_t>> carAndPlace;
    for (const RoundResultRow& row : rows)
      carAndPlace.emplace_back(row.Car, row.Place);
    return carAndPlace;
  };
  using Pairs = std::vector<std::pair<int32_t, int32_t>>;
  RaceSnapshot snapshot = RoundSnapshot(ScoringType::AverageTime);
  EXPECT_EQ(cars(RoundResultsWithoutWithdrawn(snapshot, 1)), (Pairs{{0, 1}, {2, 2}, {1, 3}}));
  snapshot.Cars[0].Withdrawn = true;
  EXPECT_EQ(cars(RoundResultsWithoutWithdrawn(snapshot, 1)), (Pairs{{2, 1}, {1, 2}}));
  EXPECT_EQ(RoundResults(snapshot, 1).size(), 3u);

  RaceSnapshot tied = RoundSnapshot(ScoringType::AverageTime);
  tied.Rounds[0].Heats[2].Lanes[1].Time = Seconds(3.1);
  tied.Rounds[0].Heats[0].Lanes[1].Time = Seconds(3.0);
  tied.Cars[0].Withdrawn = true;
  EXPECT_EQ(cars(RoundResultsWithoutWithdrawn(tied, 1)), (Pairs{{1, 1}, {2, 1}}));

  snapshot.Standings = {
      {1, 1, Seconds(3), true}, {2, 2, Seconds(3.1), true}, {3, 0, Seconds(3.2), true}};
  snapshot.Cars[1].Withdrawn = true;
  snapshot.Cars[0].Withdrawn = false;
  Podium podium = PodiumOf(snapshot);
  ASSERT_EQ(podium.Overall.size(), 2u);
  EXPECT_EQ(podium.Overall[0].Car, 2);
  EXPECT_EQ(podium.Overall[1].Car, 0);
  EXPECT_EQ(podium.Overall[1].Place, 2);

  snapshot.FinalsRaced = true;
  snapshot.FinalsRound = 1;
  podium = PodiumOf(snapshot);
  ASSERT_EQ(podium.Overall.size(), 2u);
  EXPECT_EQ(podium.Overall[0].Car, 0);
  EXPECT_EQ(podium.Overall[1].Car, 2);
  EXPECT_EQ(podium.Overall[1].Place, 2);
}

TEST(RaceSnapshot, FinalsRacedAndTheirOrder) {
  RaceState race = MakeRace(4, 2, {{1, 2}, {3, 4}});
  race.GroupNames = {"A", "B"};
  SetGroupsMethod(race, GroupsMethod::Finals);
  for (int i = 0; i < 4; ++i)
    race.Cars.Items[static_cast<size_t>(i)].Group = i < 2 ? 0 : 1;
  ComputeStandings(race);
  Record(race, {3.0, 3.3});
  race.CurrentHeat = 2;
  Record(race, {3.2, 3.1});
  // The completion check has added the finals: the best three of each
  // group, so all four cars.
  ASSERT_EQ(race.RoundCount, 2);
  ASSERT_EQ(race.Rounds[1].Name, "Finals");
  EXPECT_FALSE(MakeRaceSnapshot(race, {}, 1).FinalsRaced);
  race.CurrentRound = 2;
  race.CurrentHeat = 1;
  race.TotalHeats = HeatCount(race.Rounds[1]);
  const RaceSnapshot before = MakeRaceSnapshot(race, {}, 1);
  for (int32_t h = 1; h <= race.TotalHeats; ++h) {
    race.CurrentHeat = h;
    const THeat& heat = race.Rounds[1].Heats[static_cast<size_t>(h) - 1];
    // Each car keeps one time through the finals: car 4 fastest, then 1, 3, 2.
    const double timeOf[] = {0.0, 2.6, 2.8, 2.7, 2.5};
    Record(race, {timeOf[heat.LaneCars[0]], timeOf[heat.LaneCars[1]]});
  }
  const RaceSnapshot after = MakeRaceSnapshot(race, {}, 2);
  EXPECT_TRUE(after.FinalsRaced);
  EXPECT_EQ(after.FinalsRound, 2);
  EXPECT_EQ(after.FinalsOrder, (std::vector<int32_t>{3, 0, 2, 1}));
  EXPECT_EQ(AutoScene(&before, after, AudienceScene::NowRacing), AudienceScene::FinalsPodium);
}

TEST(AudienceScene, SwitchesAsTheRaceMoves) {
  RaceState race = TwoRounds();
  const RaceSnapshot start = MakeRaceSnapshot(race, {}, 1);
  EXPECT_EQ(AutoScene(nullptr, start, AudienceScene::Standings), AudienceScene::Standings);
  EXPECT_EQ(AutoScene(&start, start, AudienceScene::RoundResults), AudienceScene::RoundResults);

  Record(race, {3.0, 3.1});
  const RaceSnapshot firstTimed = MakeRaceSnapshot(race, {}, 2);
  EXPECT_EQ(AutoScene(&start, firstTimed, AudienceScene::Standings), AudienceScene::NowRacing);

  race.CurrentHeat = 2;
  const RaceSnapshot moved = MakeRaceSnapshot(race, {}, 3);
  EXPECT_EQ(AutoScene(&firstTimed, moved, AudienceScene::Standings), AudienceScene::NowRacing);

  Record(race, {3.2, 3.3});  // the round's last heat
  const RaceSnapshot roundDone = MakeRaceSnapshot(race, {}, 4);
  EXPECT_EQ(AutoScene(&moved, roundDone, AudienceScene::NowRacing), AudienceScene::Standings);

  Record(race, {3.4, 3.3});  // the same heat again: new times, round already done
  const RaceSnapshot again = MakeRaceSnapshot(race, {}, 5);
  EXPECT_EQ(AutoScene(&roundDone, again, AudienceScene::Standings), AudienceScene::NowRacing);

  for (AudienceScene scene : {AudienceScene::NowRacing, AudienceScene::Standings,
                              AudienceScene::RoundResults, AudienceScene::FinalsPodium}) {
    EXPECT_EQ(SceneFromKey(SceneKey(scene)), scene);
    EXPECT_FALSE(SceneCaption(scene).empty());
  }
  EXPECT_FALSE(SceneFromKey("../now").has_value());
  EXPECT_EQ(OrdinalText(1), "1st");
  EXPECT_EQ(OrdinalText(12), "12th");
  EXPECT_EQ(OrdinalText(22), "22nd");
  EXPECT_EQ(OrdinalText(113), "113th");
}

}  // namespace
}  // namespace velmora
