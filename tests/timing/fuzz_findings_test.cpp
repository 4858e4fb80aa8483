// Inputs found by the timer fuzz targets, replayed through the same steps as
// the targets (fuzz/timing_fuzz_race.h), which abort on any broken rule; the
// sanitizer build also stops on any overflow. Each file is named after its
// timer: newbold-…, judge-…, microwizard-…, smartline-….
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "race_builder.h"
#include "timing_fuzz_race.h"

namespace velmora {
namespace {

std::string FindingsFolder() {
  return std::string(VELMORA_TEST_DATA) + "/timing/fuzz";
}

std::vector<std::string> FindingFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(FindingsFolder()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

class TimerFinding : public ::testing::TestWithParam<std::string> {};

TEST_P(TimerFinding, ReplaysCleanly) {
  const std::string name = GetParam();
  std::ifstream in(FindingsFolder() + "/" + name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  TimerKind kind = TimerKind::NoTimer;
  for (auto [prefix, k] :
       {std::pair{"newbold-", TimerKind::NewBoldDTX000}, std::pair{"judge-", TimerKind::TheJudge},
        std::pair{"microwizard-", TimerKind::MicroWizard},
        std::pair{"smartline-", TimerKind::SmartLine}}) {
    if (name.rfind(prefix, 0) == 0)
      kind = k;
  }
  ASSERT_NE(kind, TimerKind::NoTimer) << "no timer named in " << name;
  EXPECT_EQ(fuzzing::FuzzTimer(kind, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            0);
}

INSTANTIATE_TEST_SUITE_P(Findings, TimerFinding, ::testing::ValuesIn(FindingFiles()),
                         [](const auto& row) {
                           std::string name;
                           for (char c : row.param)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// The finding of newbold-sum-overflow, checked by its figures: a six-character
// time field holds 9e14 s, close to the largest time; the same car timed so
// twice used to wrap its sum to a negative number.
TEST(TimerFindings, TwoLargestTimesOfOneCarSaturateItsSum) {
  RaceState race = testing::MakeTimedRace(TimerKind::NewBoldDTX000, 1, 2);
  RaceRandom random;
  fuzzing::QuietNotifier notifier;
  ASSERT_EQ(ParseTimerLine(race, "1 9e14  \r\n", true, random, notifier),
            TimerLineEffect::kRecorded);
  race.CurrentHeat = 2;
  ASSERT_EQ(ParseTimerLine(race, "1 9e14  \r\n", true, random, notifier),
            TimerLineEffect::kRecorded);
  const TCar& car = race.Cars.Items[0];
  EXPECT_EQ(car.CumulativeTime.Raw(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(car.AverageTime, Currency::FromWhole(900000000000000));
  EXPECT_EQ(car.Wins, 2);
}

}  // namespace
}  // namespace velmora
