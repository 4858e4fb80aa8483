// Lane bias: which runs count, the figures of each lane and of the test
// against SciPy, and the sentence for every verdict.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lane_bias.h"
#include "race_builder.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::Seconds;

// A raced round in which heat i gives lane l the i-th time of times[l]; a
// lane whose list has run out is empty. Every run is a different car.
RaceState RaceOfLaneTimes(const std::vector<std::vector<double>>& times) {
  size_t heats = 0;
  for (const auto& lane : times)
    heats = std::max(heats, lane.size());
  const int32_t lanes = static_cast<int32_t>(times.size());
  std::vector<TIntArray> cars(heats, TIntArray(times.size(), 0));
  for (size_t h = 0; h < heats; ++h) {
    for (size_t l = 0; l < times.size(); ++l) {
      if (h < times[l].size())
        cars[h][l] = static_cast<int32_t>(l * heats + h + 1);
    }
  }
  RaceState race = MakeRace(static_cast<int32_t>(heats * times.size()), lanes, cars);
  for (size_t h = 0; h < heats; ++h) {
    THeat& heat = race.Rounds[0].Heats[h];
    heat.Raced = true;
    for (size_t l = 0; l < times.size(); ++l) {
      if (h < times[l].size())
        heat.Times[l] = Seconds(times[l][h]);
    }
  }
  return race;
}

void ExpectClose(double actual, double expected) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-9) << "expected " << expected;
}

// The expected figures come from SciPy 1.10.1: scipy.stats.f_oneway(*lanes)
// for F and p, and for each lane numpy's mean, std(ddof=1) and
// scipy.stats.t.interval(0.95, n - 1, loc=mean, scale=sd / sqrt(n)).
struct LaneExpected {
  int64_t runs;
  double mean, sd, low, high;
};

TEST(LaneBias, SlowLaneAgreesWithScipy) {
  const RaceState race = RaceOfLaneTimes({{3.012, 3.025, 2.998, 3.041, 3.007},
                                          {3.031, 3.044, 3.019, 3.052},
                                          {3.056, 3.071, 3.049, 3.062, 3.080, 3.058},
                                          {3.015, 3.003, 3.027}});
  const LaneBias bias = ComputeLaneBias(race);
  ASSERT_TRUE(bias.Tested);
  ExpectClose(bias.F, 13.06238571313616);
  ExpectClose(bias.P, 0.00024129454822557577);
  EXPECT_EQ(bias.DfBetween, 3);
  EXPECT_EQ(bias.DfWithin, 14);
  const LaneExpected expected[] = {
      {5, 3.0166, 0.01677200047698533, 2.9957748108298707, 3.037425189170129},
      {4, 3.0365, 0.014525839046333904, 3.0133861485979208, 3.0596138514020796},
      {6, 3.0626666666666664, 0.011165422816296226, 3.0509492740242776, 3.0743840593090552},
      {3, 3.0150000000000006, 0.01200000000000001, 2.9851903474578756, 3.0448096525421255},
  };
  ASSERT_EQ(bias.Lanes.size(), 4u);
  for (size_t l = 0; l < 4; ++l) {
    SCOPED_TRACE(::testing::Message() << "lane " << l + 1);
    const LaneRuns& lane = bias.Lanes[l];
    EXPECT_EQ(lane.Lane, static_cast<int32_t>(l + 1));
    EXPECT_EQ(lane.Runs, expected[l].runs);
    EXPECT_EQ(lane.Dnfs, 0);
    ExpectClose(lane.Mean, expected[l].mean);
    ExpectClose(lane.StdDev, expected[l].sd);
    ASSERT_TRUE(lane.HasInterval);
    ExpectClose(lane.Low, expected[l].low);
    ExpectClose(lane.High, expected[l].high);
  }
  // Lane 3 against the 12 runs of the other lanes: 3.06267 - 3.02283.
  EXPECT_EQ(bias.NotableLane, 3);
  EXPECT_NEAR(bias.Difference, 0.0398333, 1e-6);
  EXPECT_EQ(bias.Verdict, LaneVerdict::UnlikelyChance);
  EXPECT_EQ(bias.Sentence,
            "Lane 3 is 0.040 s slower on average; this is unlikely to be chance (p < 0.001)");
}

TEST(LaneBias, EvenLanesAgreeWithScipy) {
  const RaceState race = RaceOfLaneTimes({{2.5012, 2.4987, 2.5103, 2.4950, 2.5061},
                                          {2.5034, 2.4991, 2.5077, 2.5008, 2.4969},
                                          {2.4979, 2.5055, 2.5012, 2.5088, 2.4996}});
  const LaneBias bias = ComputeLaneBias(race);
  ASSERT_TRUE(bias.Tested);
  ExpectClose(bias.F, 0.0548201341372566);
  ExpectClose(bias.P, 0.9468910765006997);
  ExpectClose(bias.Lanes[1].StdDev, 0.004166173304124471);
  ExpectClose(bias.Lanes[1].Low, 2.4964070125979907);
  EXPECT_EQ(bias.Verdict, LaneVerdict::LikelyChance);
  EXPECT_EQ(bias.Sentence,
            "Lane 2 is 0.001 s faster on average; this is likely to be chance (p = 0.95)");
}

// Only a car's run in a raced, real heat of a round in use counts; a time
// of zero or less is a DNF of that car, and an empty lane is nothing.
TEST(LaneBias, CountsOnlyCarsRunsOfRacedHeats) {
  RaceState race = MakeRace(6, 2,
                            {{1, 2},     // raced: two runs
                             {3, 0},     // raced: the empty lane's time is no run
                             {4, 5},     // raced: lane 1 did not finish, lane 2 negative
                             {6, 1},     // not raced: its times do not count
                             {9, -1}});  // raced, but neither entry is a racer
  const std::vector<std::vector<double>> times = {
      {3.1, 3.2}, {3.3, 2.9}, {0, -0.5}, {3.0, 3.0}, {3.4, 3.4}};
  for (size_t h = 0; h < times.size(); ++h) {
    THeat& heat = race.Rounds[0].Heats[h];
    heat.Raced = h != 3;
    heat.Times = {Seconds(times[h][0]), Seconds(times[h][1])};
  }
  // Neither a spare heat nor a round beyond RoundCount is a heat of the race.
  race.Rounds[0].Heats.back() = THeat{{1, 2}, {Seconds(9), Seconds(9)}, {}, true};
  THeats beyond;
  beyond.Heats = {THeat{{1, 2}, {Seconds(9), Seconds(9)}, {}, true}, THeat{}};
  race.Rounds.push_back(beyond);

  const LaneBias bias = ComputeLaneBias(race);
  EXPECT_EQ(bias.Lanes[0].Runs, 2);  // 3.1, 3.3
  EXPECT_EQ(bias.Lanes[0].Dnfs, 1);
  EXPECT_NEAR(bias.Lanes[0].Mean, 3.2, 1e-12);
  EXPECT_EQ(bias.Lanes[1].Runs, 1);  // 3.2
  EXPECT_EQ(bias.Lanes[1].Dnfs, 1);
  EXPECT_NEAR(bias.Lanes[1].Mean, 3.2, 1e-12);
  EXPECT_FALSE(bias.Lanes[1].HasInterval);  // one run has no spread
  EXPECT_EQ(bias.Lanes[1].StdDev, 0);
}

struct VerdictCase {
  std::string name;
  std::vector<std::vector<double>> times;
  LaneVerdict verdict;
  bool tested;
  std::string sentence;
};

class LaneVerdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(LaneVerdicts, SaySoPlainly) {
  const VerdictCase& c = GetParam();
  const LaneBias bias = ComputeLaneBias(RaceOfLaneTimes(c.times));
  EXPECT_EQ(bias.Verdict, c.verdict);
  EXPECT_EQ(bias.Tested, c.tested);
  EXPECT_EQ(bias.Sentence, c.sentence);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaneVerdicts,
    ::testing::Values(
        VerdictCase{"NoRuns",
                    {{}, {}, {}},
                    LaneVerdict::NoRuns,
                    false,
                    "No finished runs yet, so nothing can be said about the lanes"},
        VerdictCase{"OneLane",
                    {{}, {3.1, 3.2}, {}},
                    LaneVerdict::OneLane,
                    false,
                    "Only lane 2 has finished runs; there is no other lane to compare it with"},
        VerdictCase{"OneRunEach",
                    {{3.1}, {3.2}, {3.3}},
                    LaneVerdict::TooFewRuns,
                    false,
                    "Too few finished runs to say whether a lane is faster or slower"},
        VerdictCase{"SameMeansWithSpread",
                    {{3.1, 3.3}, {3.2, 3.2}},
                    LaneVerdict::SameMeans,
                    true,
                    "Every lane has the same average time; no lane is faster or slower"},
        // Every run the same: exactly, not "nearly" through rounding.
        VerdictCase{"AllTimesEqual",
                    {{3.1, 3.1, 3.1}, {3.1, 3.1}, {3.1}},
                    LaneVerdict::SameMeans,
                    false,
                    "Every lane has the same average time; no lane is faster or slower"},
        // No spread within lanes but different lanes: F is infinite.
        VerdictCase{"NoSpreadWithinLanes",
                    {{3.1, 3.1}, {3.1, 3.1}, {3.2, 3.2}},
                    LaneVerdict::UnlikelyChance,
                    true,
                    "Lane 3 is 0.100 s slower on average; this is unlikely to be chance (p < "
                    "0.001)"},
        // p of these two from scipy.stats.f_oneway: 0.5527864045008365, 0.3535533905932738.
        VerdictCase{"TinyDifference",
                    {{3.1000, 3.1002}, {3.1001, 3.1003}},
                    LaneVerdict::LikelyChance,
                    true,
                    "Lane 1 is less than 0.001 s faster on average; this is likely to be chance "
                    "(p = 0.55)"},
        // Lane 1 and 3 are equally far from the others: the lower lane is named.
        VerdictCase{"TieNamesTheLowerLane",
                    {{3.0, 3.2}, {3.2, 3.2}, {3.2, 3.4}},
                    LaneVerdict::LikelyChance,
                    true,
                    "Lane 1 is 0.150 s faster on average; this is likely to be chance (p = 0.35)"}),
    [](const ::testing::TestParamInfo<VerdictCase>& row) { return row.param.name; });

TEST(LaneBias, HugeTimesStayFinite) {
  // Times near the largest Currency: sums and squares must neither overflow
  // nor lose the difference between the lanes.
  RaceState race = RaceOfLaneTimes({{1, 1, 1}, {1, 1, 1}});
  const int64_t top = INT64_MAX;
  const int64_t raws[2][3] = {{top, top - 2, top - 4}, {top - 10, top - 12, top - 14}};
  for (size_t h = 0; h < 3; ++h) {
    for (size_t l = 0; l < 2; ++l)
      race.Rounds[0].Heats[h].Times[l] = Currency::FromRaw(raws[l][h]);
  }
  const LaneBias bias = ComputeLaneBias(race);
  ASSERT_TRUE(bias.Tested);
  // In ten-thousandths the means differ by 10: between 2 * 3 * 5^2 = 150 on
  // 1 degree of freedom, within 8 + 8 = 16 on 4; F = 150 / 4 = 37.5. Both
  // lanes are 10 from the other: lane 1, the slower, is named.
  EXPECT_NEAR(bias.F, 37.5, 1e-6);
  EXPECT_TRUE(std::isfinite(bias.Lanes[0].Mean));
  EXPECT_NEAR(bias.Difference, 0.001, 1e-9);
  EXPECT_EQ(bias.NotableLane, 1);
}

}  // namespace
}  // namespace velmora
