#include "timer_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// The list's items in order, with the kinds they stand for (not the
// enumeration's order).
const TimerKind kListKinds[] = {TimerKind::NoTimer, TimerKind::MicroWizard, TimerKind::TheJudge,
                                TimerKind::NewBoldDTX000, TimerKind::SmartLine};

TEST(TimerKinds, ListItemsMapToKinds) {
  for (int item = 0; item < 5; ++item) {
    EXPECT_EQ(TimerKindOfListItem(item), kListKinds[item]);
    EXPECT_EQ(TimerListItem(kListKinds[item]), item);
  }
  EXPECT_FALSE(TimerKindOfListItem(-1).has_value());
  EXPECT_FALSE(TimerKindOfListItem(5).has_value());
}

TEST(TimerKinds, EveryRowIsComplete) {
  ASSERT_EQ(TimerKinds().size(), std::size(kListKinds));
  for (const TimerKindRow& row : TimerKinds()) {
    SCOPED_TRACE(std::string(row.ListName));
    EXPECT_EQ(&TimerKindInfo(row.Kind), &row);
    EXPECT_FALSE(row.ListName.empty());
    EXPECT_FALSE(row.CliName.empty());
    EXPECT_EQ(row.Terminator, "\r\n");
    EXPECT_EQ(row.Port, kStandardTimerPort);
    // Only "No Timer" ignores every line.
    EXPECT_EQ(row.Parse == nullptr, row.Kind == TimerKind::NoTimer);
  }
  EXPECT_EQ(kStandardTimerPort.BaudRate, 9600);
  EXPECT_EQ(kStandardTimerPort.DataBits, 8);
  EXPECT_EQ(ParityName(kStandardTimerPort.Parity), "None");
  EXPECT_EQ(kStandardTimerPort.StopBits, 1);
}

TEST(TimerKinds, CommandLineNamesAreTheListNames) {
  const std::vector<std::string> names{"No Timer", "MicroWizard", "TheJudge", "NewBold DTX000",
                                       "SmartLine"};
  EXPECT_EQ(TimerListNames(), names);
  EXPECT_EQ(TimerCliNames(), names);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(TimerKindFromCliName(names[i]), kListKinds[i]);
  EXPECT_FALSE(TimerKindFromCliName("Microwizard").has_value());
}

}  // namespace
}  // namespace velmora
