// The four HTML reports of a race: lane statistics, the schedule sheet, race
// results and detailed results. Each report is built as a list of lines and
// written in one go (every line ended by CR LF); the race is only read.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "race_types.h"

namespace velmora {

// What the race results show; every item is on unless cleared.
struct RaceResultsOptions {
  bool ShowCarNumber = true;
  bool ShowCarName = true;
  bool ShowRacerName = true;
  bool ShowHeatTimes = true;
  bool UseColor = true;
  bool ShowAverageTimes = true;
};

// The columns of the detailed results; every column is on unless cleared.
struct DetailedResultsOptions {
  bool ShowCarName = true;
  bool ShowRacerName = true;
  bool ShowCarNumber = true;
  bool ShowAverageTime = true;
  bool ShowCumulativeTime = true;
  bool ShowAveragePoints = true;
  bool ShowWins = true;
  bool ShowLosses = true;
};

// One item of a report's options: velmora-cli's --hide name, the option
// window's check box (objectName and caption) and the writer's flag. The
// window, the command line and the writers all take their items from the
// tables below, in this order.
template <typename Options>
struct ReportOption {
  const char* CliName;
  const char* ObjectName;
  const char* Caption;
  bool Options::*Flag;
};

inline constexpr std::array<ReportOption<RaceResultsOptions>, 6> kRaceResultsItems = {{
    {"car-number", "CarNumber_Checkbox", "Car Number", &RaceResultsOptions::ShowCarNumber},
    {"car-name", "CarName_Checkbox", "Car Name", &RaceResultsOptions::ShowCarName},
    {"racer-name", "RacerName_Checkbox", "Racer Name", &RaceResultsOptions::ShowRacerName},
    {"heat-times", "HeatTimes_Checkbox", "Heat Times", &RaceResultsOptions::ShowHeatTimes},
    {"color", "Color_CheckBox", "Color", &RaceResultsOptions::UseColor},
    {"average-times", "AverageTimes_CheckBox", "Average Times",
     &RaceResultsOptions::ShowAverageTimes},
}};

inline constexpr std::array<ReportOption<DetailedResultsOptions>, 8> kDetailedResultsItems = {{
    {"car-name", "CarName_CheckBox_Detailed", "Car Name", &DetailedResultsOptions::ShowCarName},
    {"racer-name", "RacerName_CheckBox_Detailed", "Racer Name",
     &DetailedResultsOptions::ShowRacerName},
    {"car-number", "CarNumber_CheckBox_Detailed", "Car Number",
     &DetailedResultsOptions::ShowCarNumber},
    {"average-time", "AverageTime_CheckBox_Detailed", "Average Time",
     &DetailedResultsOptions::ShowAverageTime},
    {"cumulative-time", "CumulativeTime_CheckBox_Detailed", "Cumulative Time",
     &DetailedResultsOptions::ShowCumulativeTime},
    {"average-points", "AveragePoints_CheckBox_Detailed", "Average Points",
     &DetailedResultsOptions::ShowAveragePoints},
    {"wins", "Wins_CheckBox_Detailed", "Wins", &DetailedResultsOptions::ShowWins},
    {"losses", "Losses_CheckBox_Detailed", "Losses", &DetailedResultsOptions::ShowLosses},
}};

// The figures of one lane over every heat of the race, raced or not.
struct LaneStatistics {
  int32_t TotalHeats = 0;   // heats in which the lane's time is above 0
  Currency CumulativeTime;  // sum of all the lane's times
  Currency AverageTime;     // CumulativeTime / TotalHeats, half to even; 0 without heats
  Currency WorstTime;       // largest time, never below 0
  Currency BestTime;        // smallest time above 0, or 0
};

// One entry per lane, in lane order.
std::vector<LaneStatistics> ComputeLaneStatistics(const RaceState& race);

// What follows a withdrawn racer's car name wherever racers are listed.
inline constexpr const char* kWithdrawnMark = " (withdrawn)";

// The 0-based racers (the first RacerCount cars) in the order a list of
// racers shows them: those still in the race in car order, then the
// withdrawn ones in car order.
std::vector<size_t> RacersWithdrawnLast(const RaceState& race);

// The name a report is written to: `fileName` with ".htm" appended unless
// its extension is exactly ".htm" or ".html" (letter case counts).
std::string HtmlReportFileName(const std::string& fileName);

// The lines of each report, without line ends. `dateText` is printed as
// text, escaped like every name (the windows pass today's date in the
// user's short date format).
std::vector<std::string> LaneStatisticsLines(const RaceState& race, const std::string& dateText);
std::vector<std::string> ScheduleSheetLines(const RaceState& race);
std::vector<std::string> RaceResultsLines(const RaceState& race, const RaceResultsOptions& options,
                                          const std::string& dateText);
std::vector<std::string> DetailedResultsLines(const RaceState& race,
                                              const DetailedResultsOptions& options,
                                              const std::string& dateText);

// The writers return the path they wrote, which is the one to open. Lane
// statistics keep the chosen name as it is; the others go through
// HtmlReportFileName. A file that cannot be written throws FileError
// "Cannot create file PATH: REASON", and an existing file is then untouched.
std::string WriteLaneStatistics(const RaceState& race, const std::string& fileName,
                                const std::string& dateText);
std::string WriteScheduleSheet(const RaceState& race, const std::string& fileName);
std::string WriteRaceResults(const RaceState& race, const std::string& fileName,
                             const RaceResultsOptions& options, const std::string& dateText);
std::string WriteDetailedResults(const RaceState& race, const std::string& fileName,
                                 const DetailedResultsOptions& options,
                                 const std::string& dateText);

}  // namespace velmora
