// Withdrawn racers in the race results: the standings table ends with them,
// their car names marked; the heats they ran show them as they are.
#include <gtest/gtest.h>

#include <algorithm>

#include "group_race.h"
#include "race_reports.h"

namespace velmora {
namespace {

TEST(RaceResults, WithdrawnRacersEndTheStandingsMarked) {
  const RaceState race = testing::GroupRace({2, 5});
  const std::vector<std::string> lines = RaceResultsLines(race, RaceResultsOptions{}, "d");
  std::vector<std::string> names;
  const std::string open = "<TD BGCOLOR=#C0C0C0><STRONG>";
  const std::string close = "</STRONG></TD>";
  for (const std::string& line : lines) {
    if (line.rfind(open + "Car ", 0) == 0)
      names.push_back(line.substr(open.size(), line.size() - open.size() - close.size()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Car 1", "Car 3", "Car 4", "Car 6",
                                             "Car 2 (withdrawn)", "Car 5 (withdrawn)"}));
  const auto marked = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("(withdrawn)") != std::string::npos;
  });
  EXPECT_EQ(marked, 2);
}

}  // namespace
}  // namespace velmora
