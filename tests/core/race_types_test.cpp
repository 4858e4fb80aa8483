/*
 * Checks the small conversions and queries of the race types: colours to and from six-digit hex
 * text, the 1-based positions of a group's cars, the default NoFinals flag and how SetGroupsMethod
 * keeps it in step, and the stored texts of the timer kinds. Each test builds its own input and
 * calls one function at a time, so the tests share no state and can run in any order.
 */
#include "race_types.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "text_case.h"

namespace velmora {
namespace {

// Packs a colour with red in the low byte and blue in the third, the layout both conversions use.
// For example, Rgb(0, 128, 255) is 0 + 32768 + 16711680 = 16744448.
int32_t Rgb(int r, int g, int b) {
  return r + g * 256 + b * 65536;
}

TEST(Colors, TextOfAColourIsRedGreenBlue) {
  EXPECT_EQ(ColorToText(Rgb(255, 0, 0)), "FF0000");
  EXPECT_EQ(ColorToText(Rgb(0, 128, 255)), "0080FF");
  EXPECT_EQ(ColorToText(0), "000000");
  EXPECT_EQ(ColorToText(Rgb(1, 2, 3) | 0x7F000000), "010203");  // the top byte is not a colour
}

TEST(Colors, ColourOfAText) {
  EXPECT_EQ(TextToColor("0080ff"), Rgb(0, 128, 255));
  EXPECT_EQ(TextToColor("FF0000"), Rgb(255, 0, 0));
  // Five characters read as the pairs "12" and "34" and a lone "5". Nine characters keep only the
  // first three pairs, so "789" is dropped.
  EXPECT_EQ(TextToColor("12345"), Rgb(0x12, 0x34, 5));
  EXPECT_EQ(TextToColor("123456789"), Rgb(0x12, 0x34, 0x56));
  for (int32_t c : {0, Rgb(255, 255, 255), Rgb(17, 34, 51)}) {
    EXPECT_EQ(TextToColor(ColorToText(c)), c);
  }
}

// Each message quotes the pair that failed after a '$'. A four-character text fails on its empty
// third pair, and an empty text fails on its first.
TEST(Colors, BadTextsNameThePair) {
  struct {
    const char* text;
    const char* message;
  } cases[] = {{"", "'$' is not a valid integer value"},
               {"GG0000", "'$GG' is not a valid integer value"},
               {"00x000", "'$x0' is not a valid integer value"},
               {"0000", "'$' is not a valid integer value"},
               {"00 000", "'$ 0' is not a valid integer value"}};
  for (const auto& c : cases) {
    try {
      TextToColor(c.text);
      ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(GroupMembers, ListsPositionsWithinRacerCountOnly) {
  RaceState race;
  race.RacerCount = 4;
  race.Cars.Items.resize(5);  // one spare entry after creation
  int32_t groups[] = {0, 1, 0, 0, 0};
  for (size_t i = 0; i < 5; ++i)
    race.Cars.Items[i].Group = groups[i];
  // Entry 4, the spare, is also in group 0, but it lies past RacerCount 4, so the list stops at
  // position 4.
  EXPECT_EQ(GroupMembers(race, 0), (TIntArray{1, 3, 4}));
  EXPECT_EQ(GroupMembers(race, 1), (TIntArray{2}));
  EXPECT_TRUE(GroupMembers(race, 2).empty());

  race.RacerCount = 9;  // more racers claimed than stored: never read past the list
  EXPECT_EQ(GroupMembers(race, 0), (TIntArray{1, 3, 4, 5}));
}

TEST(RaceState, StartsEmptyWithNoFinalsMatchingTheMethod) {
  RaceState race;
  EXPECT_TRUE(race.Rounds.empty());
  EXPECT_EQ(race.RoundCount, 0);
  EXPECT_EQ(race.NoFinals, race.GroupsMethod != GroupsMethod::Finals);
  // Only Finals clears NoFinals. Each of the other three methods sets it.
  for (GroupsMethod m : {GroupsMethod::Finals, GroupsMethod::Intergroup, GroupsMethod::NoGroups,
                         GroupsMethod::NoIntergroup}) {
    SetGroupsMethod(race, m);
    EXPECT_EQ(race.NoFinals, m != GroupsMethod::Finals);
  }
}

TEST(TimerKinds, TypeTextsAreStoredAndReadBack) {
  TimerKind kinds[] = {TimerKind::NoTimer, TimerKind::MicroWizard, TimerKind::TheJudge,
                       TimerKind::NewBoldDTX000, TimerKind::SmartLine};
  const char* texts[] = {"No Timer", "Microwizard", "TheJudge", "NewBoldDTX000", "SmartLine"};
  for (int item = 0; item < 5; ++item) {
    EXPECT_EQ(TimerTypeText(kinds[item]), texts[item]);
    EXPECT_EQ(TimerKindOfTypeText(texts[item]), kinds[item]);
    // Reading a stored text ignores letter case, so the lower-case forms map back to the same
    // kind.
    EXPECT_EQ(TimerKindOfTypeText(LowerAscii(texts[item])), kinds[item]);
  }
  // The list names are not the stored texts.
  EXPECT_FALSE(TimerKindOfTypeText("NewBold DTX000").has_value());
  // An empty text matches no kind.
  EXPECT_FALSE(TimerKindOfTypeText("").has_value());
}

}  // namespace
}  // namespace velmora
