#include "timer_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// The list's items in order, with the kinds they stand for (not the
// enumeration's order).
// The first five items keep their places; the later kinds follow.
const TimerKind kListKinds[] = {
    TimerKind::NoTimer,       TimerKind::MicroWizard,  TimerKind::TheJudge,
    TimerKind::NewBoldDTX000, TimerKind::SmartLine,    TimerKind::FastTrackP,
    TimerKind::ChampSRM,      TimerKind::DerbyMagic,   TimerKind::DerbyMagic9600,
    TimerKind::PDT,           TimerKind::DerbyTimer,   TimerKind::BertDrake,
    TimerKind::JITRacemaster, TimerKind::SuperTimerII, TimerKind::NewBoldDT8000};
constexpr int kFirstFour = 5;  // "No Timer" and the first four kinds

TEST(TimerKinds, ListItemsMapToKinds) {
  for (int item = 0; item < static_cast<int>(std::size(kListKinds)); ++item) {
    EXPECT_EQ(TimerKindOfListItem(item), kListKinds[item]);
    EXPECT_EQ(TimerListItem(kListKinds[item]), item);
  }
  EXPECT_FALSE(TimerKindOfListItem(-1).has_value());
  EXPECT_FALSE(TimerKindOfListItem(static_cast<int>(std::size(kListKinds))).has_value());
}

TEST(TimerKinds, EveryRowIsComplete) {
  ASSERT_EQ(TimerKinds().size(), std::size(kListKinds));
  for (const TimerKindRow& row : TimerKinds().first(kFirstFour)) {
    SCOPED_TRACE(std::string(row.ListName));
    EXPECT_EQ(&TimerKindInfo(row.Kind), &row);
    EXPECT_FALSE(row.ListName.empty());
    EXPECT_FALSE(row.CliName.empty());
    EXPECT_EQ(row.Terminator, "\r\n");
    EXPECT_EQ(row.Port, kStandardTimerPort);
    // Only "No Timer" ignores every line.
    EXPECT_EQ(row.Parse == nullptr, row.Kind == TimerKind::NoTimer);
    EXPECT_FALSE(row.ControlledByDefault);
  }
  for (const TimerKindRow& row : TimerKinds().subspan(kFirstFour)) {
    SCOPED_TRACE(std::string(row.ListName));
    EXPECT_EQ(&TimerKindInfo(row.Kind), &row);
    EXPECT_EQ(row.CliName, row.ListName);
    EXPECT_EQ(TimerTypeText(row.Kind), row.ListName);
    // Their lines end with a line feed; each is read by its decoder.
    EXPECT_EQ(row.Terminator, "\n");
    EXPECT_EQ(row.Parse, nullptr);
    EXPECT_NE(row.Decode, nullptr);
    EXPECT_TRUE(row.ControlledByDefault);
    EXPECT_TRUE(row.StartCommand.empty());
    const SerialSettings expected =
        row.Kind == TimerKind::DerbyMagic      ? SerialSettings{.BaudRate = 19200}
        : row.Kind == TimerKind::NewBoldDT8000 ? SerialSettings{1200, 7, SerialParity::None, 2}
                                               : kStandardTimerPort;
    EXPECT_EQ(row.Port, expected);
    // Only the receive-only timer takes no command at all.
    EXPECT_EQ(row.Commands.Accepts(), row.Kind != TimerKind::FastTrackP);
  }
  EXPECT_EQ(kStandardTimerPort.BaudRate, 9600);
  EXPECT_EQ(kStandardTimerPort.DataBits, 8);
  EXPECT_EQ(ParityName(kStandardTimerPort.Parity), "None");
  EXPECT_EQ(kStandardTimerPort.StopBits, 1);
}

TEST(TimerKinds, CommandLineNamesAreTheListNames) {
  const std::vector<std::string> names{
      "No Timer",    "MicroWizard", "TheJudge",       "NewBold DTX000",   "SmartLine",
      "FastTrack P", "Champ SRM",   "Derby Magic",    "Derby Magic 9600", "PDT",
      "Derby Timer", "Bert Drake",  "JIT Racemaster", "SuperTimer II",    "NewBold DT8000"};
  EXPECT_EQ(TimerListNames(), names);
  EXPECT_EQ(TimerCliNames(), names);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(TimerKindFromCliName(names[i]), kListKinds[i]);
  EXPECT_FALSE(TimerKindFromCliName("Microwizard").has_value());
  EXPECT_FALSE(TimerKindFromCliName("derby magic").has_value());
}

TEST(TimerKinds, OnlyTheFirstFourKeepTheirOwnFileTexts) {
  // The race file's TIMERTYPE: the first four as before, compared without
  // letter case; the later kinds by their list names.
  EXPECT_EQ(TimerTypeText(TimerKind::MicroWizard), "Microwizard");
  EXPECT_EQ(TimerTypeText(TimerKind::NewBoldDTX000), "NewBoldDTX000");
  EXPECT_EQ(TimerKindOfTypeText("newbold dt8000"), TimerKind::NewBoldDT8000);
  EXPECT_EQ(TimerKindOfTypeText("Derby Magic 9600"), TimerKind::DerbyMagic9600);
  EXPECT_EQ(TimerKindOfTypeText("Derby Magic"), TimerKind::DerbyMagic);
  EXPECT_FALSE(TimerKindOfTypeText("NewBold DTX000").has_value());
}

TEST(TimerKinds, ModelNamedByItsAnswer) {
  EXPECT_EQ(
      AnsweringModelName(TimerKind::MicroWizard, {"RV", "Copyright (c) Micro Wizard 2002-2005",
                                                  "K3 Version 1.05A  Serial Number 15985"}),
      "FastTrack K3");
  EXPECT_EQ(AnsweringModelName(TimerKind::MicroWizard,
                               {"Copyright Micro Wizard 2021", "Model: Q1 v0.07.12"}),
            "FastTrack Q1");
  EXPECT_EQ(AnsweringModelName(TimerKind::PDT, {"vert=3.40"}), "PDT");
}

}  // namespace
}  // namespace velmora
