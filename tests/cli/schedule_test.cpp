/*
 * Runs the schedule command, which prints a heat schedule for a generator, a lane count and an
 * entry list, and checks each row's exit status and exact stdout. Each output line is one heat,
 * with the entries in lane order and 0 for an empty lane. Status 1 rows must name a limit with "
 * at most ", and status 2 rows are usage errors that print nothing to stdout. The last test covers
 * the help and unknown or missing commands.
 */
#include <gtest/gtest.h>

#include "cli_runner.h"

namespace velmora {
namespace {

using testing::RunCli;

struct ScheduleCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string out;
};

// "1,2,...,n".
std::string Entries(int n) {
  std::string list;
  for (int i = 1; i <= n; ++i)
    list += (i > 1 ? "," : "") + std::to_string(i);
  return list;
}

class ScheduleCommand : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleCommand, PrintsRealHeatsOrRefusesBadUsage) {
  const ScheduleCase& c = GetParam();
  std::vector<std::string> args{"schedule"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  testing::CliResult r = RunCli(args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, c.out);
  // Any nonzero status must explain itself on stderr.
  if (c.status != 0) {
    EXPECT_FALSE(r.err.empty());
  }
  if (c.status == 1) {
    EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" at most "), std::string::npos) << r.err;
  }
}

// With 2 lanes and 3 entries, the seeded row gives each entry each lane once in 3 heats. Zero runs
// prints nothing and still exits with 0. The limit rows ask for 200 entries with 501 runs and 51
// entries with 100 runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleCommand,
    ::testing::Values(
        ScheduleCase{"LaneRotation",
                     {"--generator", "lane-rotation", "--lanes", "3", "--entries", "1,2,3,4,5,6"},
                     0,
                     "1 2 3\n5 3 6\n3 1 5\n4 5 1\n2 6 4\n6 4 2\n"},
        ScheduleCase{
            "SeedChangesTheShuffle",
            {"--generator", "lane-rotation", "--lanes", "2", "--entries", "1,2,3", "--seed", "7"},
            0,
            "1 2\n2 3\n3 1\n"},
        ScheduleCase{"Stearns",
                     {"--generator", "stearns", "--lanes", "3", "--entries", "1,2,3,4,5,6"},
                     0,
                     "1 3 5\n2 4 6\n3 5 2\n4 6 3\n5 2 4\n6 3 5\n2 4 6\n"},
        ScheduleCase{"PerfectNWithEmptyLanes",
                     {"--generator", "perfect-n", "--lanes", "4", "--entries", "1,2,0,0"},
                     0,
                     "1 2 0 0\n2 0 0 1\n0 0 1 2\n0 1 2 0\n"},
        ScheduleCase{
            "ZeroRunsPrintsNothing",
            {"--generator", "perfect-n", "--lanes", "2", "--entries", "1,2", "--runs", "0"},
            0,
            ""},
        // Beyond the generators' limits: refused with the limit, not an
        // empty schedule.
        ScheduleCase{"RoundBeyondTheHeatLimit",
                     {"--generator", "lane-rotation", "--lanes", "2", "--entries", Entries(200),
                      "--runs", "501"},
                     1,
                     ""},
        ScheduleCase{
            "PerfectNBeyondItsLimit",
            {"--generator", "perfect-n", "--lanes", "2", "--entries", Entries(51), "--runs", "100"},
            1,
            ""},
        ScheduleCase{"UnknownGenerator",
                     {"--generator", "random", "--lanes", "3", "--entries", "1,2,3"},
                     2,
                     ""},
        ScheduleCase{
            "NineLanes", {"--generator", "stearns", "--lanes", "9", "--entries", "1,2,3"}, 2, ""},
        ScheduleCase{
            "BadEntry", {"--generator", "stearns", "--lanes", "3", "--entries", "1,two,3"}, 2, ""},
        ScheduleCase{"MissingEntries", {"--generator", "stearns", "--lanes", "3"}, 2, ""}),
    [](const auto& row) { return row.param.name; });

TEST(Cli, HelpDescribesTheCommands) {
  testing::CliResult r = RunCli({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("schedule"), std::string::npos);
  r = RunCli({"schedule", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--generator"), std::string::npos);
  // No arguments at all and an unknown command are both usage errors with status 2.
  EXPECT_EQ(RunCli({}).status, 2);
  EXPECT_EQ(RunCli({"no-such-command"}).status, 2);
}

}  // namespace
}  // namespace velmora
