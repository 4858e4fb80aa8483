// The standings order and the tie lists are computed in n log n. These tests
// hold them to the plain quadratic procedures they replace, on random fields
// with many equal scores, scores of 0 (no result) and negative scores.
#include <gtest/gtest.h>

#include <random>

#include "race_builder.h"
#include "race_completion.h"
#include "race_generation.h"
#include "race_module.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::RecordingNotifier;

// The selection sort: at each i the first entry from i on with the best
// score (0 after every real score) is exchanged with entry i.
void PlainSortLeaders(TLeaders& leaders, int32_t lo, int32_t hi) {
  lo = std::max(lo, 0);
  hi = std::min<int32_t>(hi, static_cast<int32_t>(leaders.Items.size()) - 1);
  auto before = [](Currency a, Currency b) {
    bool noA = a == Currency();
    bool noB = b == Currency();
    if (noA != noB)
      return noB;
    return !noA && a < b;
  };
  auto& items = leaders.Items;
  for (int32_t i = lo; i < hi; ++i) {
    int32_t best = i;
    for (int32_t j = i + 1; j <= hi; ++j) {
      if (before(items[j].Score, items[best].Score))
        best = j;
    }
    if (best != i)
      std::swap(items[i], items[best]);
  }
}

// The tie search as first written: every car against every other, a
// claimed car marked with -1, and a car without a finish (average 0 or
// less) marked from the start.
struct PlainTies {
  std::vector<std::string> messages;
  TIntArray tied;
};

PlainTies PlainTieList(const RaceState& race) {
  const Currency marker = Currency::FromWhole(-1);
  std::vector<Currency> work;
  for (int32_t i = 0; i < race.RacerCount; ++i)
    work.push_back(race.Cars.Items[i].AverageTime > Currency() ? race.Cars.Items[i].AverageTime
                                                               : marker);
  PlainTies out;
  for (int32_t i = 0; i < race.RacerCount; ++i) {
    Currency v = work[i];
    work[i] = marker;
    bool found = false;
    for (int32_t j = 0; j < race.RacerCount; ++j) {
      if (j != i && work[j] == v && work[j] != marker) {
        out.messages.push_back(std::to_string(i) + ":" + std::to_string(j));
        work[j] = marker;
        out.tied.push_back(j + 1);
        found = true;
      }
    }
    if (found)
      out.tied.push_back(i + 1);
  }
  return out;
}

// Scores drawn from a few values, so that equal scores are common.
Currency RandomScore(std::mt19937& rng, int distinct) {
  int pick = static_cast<int>(rng() % static_cast<unsigned>(distinct + 3));
  if (pick == 0)
    return Currency();  // no result
  if (pick == 1)
    return Currency::FromWhole(-1);
  if (pick == 2)
    return Currency::FromRaw(-static_cast<int64_t>(rng() % 5));
  return Currency::FromRaw(30000 + pick);
}

std::vector<std::pair<int32_t, std::string>> Rows(const TLeaders& leaders) {
  std::vector<std::pair<int32_t, std::string>> rows;
  for (const TLeader& l : leaders.Items)
    rows.emplace_back(l.CarIndex, l.Name);
  return rows;
}

TEST(SortLeaders, SameOrderAsTheSelectionSort) {
  std::mt19937 rng(20240611);
  std::vector<int> sizes;
  for (int n = 0; n <= 40; ++n)
    sizes.push_back(n);
  for (int n : {63, 64, 65, 127, 128, 129, 500, 1000, 2047})
    sizes.push_back(n);
  for (int n : sizes) {
    for (int distinct : {1, 2, 5, 50, 100000}) {
      TLeaders leaders;
      for (int i = 0; i < n; ++i)
        leaders.Items.push_back({"Car " + std::to_string(i), RandomScore(rng, distinct), i});
      // The whole list, and a range inside it as the finals use it.
      for (int part = 0; part < 2; ++part) {
        int32_t lo = part == 0 || n == 0 ? 0 : static_cast<int32_t>(rng() % n);
        int32_t hi = part == 0 || n == 0 ? n - 1 : lo + static_cast<int32_t>(rng() % (n - lo));
        TLeaders fast = leaders;
        TLeaders plain = leaders;
        SortLeaders(fast, lo, hi);
        PlainSortLeaders(plain, lo, hi);
        ASSERT_EQ(Rows(fast), Rows(plain))
            << n << " entries, " << distinct << " scores, range " << lo << ".." << hi;
      }
    }
  }
}

TEST(AddTieBreakers, SameMessagesAndTieListAsTheFullSearch) {
  std::mt19937 rng(7);
  for (int n = 0; n <= 60; ++n) {
    for (int distinct : {1, 2, 4, 20, 100000}) {
      RaceState race = MakeRace(n, 4, {});
      for (int i = 0; i < n; ++i)
        race.Cars.Items[i].AverageTime = RandomScore(rng, distinct);
      PlainTies expected = PlainTieList(race);
      RecordingNotifier notifier;
      const bool added = AddTieBreakers(race, notifier);
      ASSERT_EQ(notifier.messages, expected.messages) << n << " racers, " << distinct;
      ASSERT_EQ(added, !expected.tied.empty());
      if (!added) {
        EXPECT_EQ(race.RoundCount, 1);
        continue;
      }
      ASSERT_EQ(race.RoundCount, 2);
      const THeats& round = race.Rounds[1];
      THeats plainRound = GeneratePerfectN(expected.tied, 4, 1);
      ASSERT_EQ(round.Heats.size(), plainRound.Heats.size());
      for (size_t h = 0; h < round.Heats.size(); ++h)
        ASSERT_EQ(round.Heats[h].LaneCars, plainRound.Heats[h].LaneCars) << n << " racers";
    }
  }
}

TEST(GroupMembersOfEach, SameAsGroupMembersOfEveryGroup) {
  RaceState race = MakeRace(9, 2, {});
  const int32_t groups[] = {2, 0, -1, 2, 5, 1, 0, 3, 2};
  for (int i = 0; i < 9; ++i)
    race.Cars.Items[i].Group = groups[i];
  race.Cars.Items.push_back(race.Cars.Items[0]);  // a spare car is no member
  std::vector<TIntArray> each = GroupMembersOfEach(race, 4);
  ASSERT_EQ(each.size(), 4u);
  for (int32_t g = 0; g < 4; ++g)
    EXPECT_EQ(each[g], GroupMembers(race, g)) << "group " << g;
  EXPECT_EQ(each[2], (TIntArray{1, 4, 9}));
  EXPECT_TRUE(GroupMembersOfEach(race, 0).empty());
}

}  // namespace
}  // namespace velmora
