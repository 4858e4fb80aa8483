// The pit crew's schedule: every round and heat, each lane with its car,
// names as text.
#include <gtest/gtest.h>

#include <algorithm>

#include "export_fixture.h"
#include "printable_schedule.h"

namespace velmora {
namespace {

using testing::ExportRace;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

TEST(PrintableSchedule, EveryRoundHeatAndLaneWithNumberCarAndRacer) {
  const std::string page = Joined(PrintableScheduleLines(ExportRace()));
  EXPECT_NE(page.find("<H1 ALIGN=CENTER>Printable schedule</H1>"), std::string::npos);
  EXPECT_NE(page.find("<H3>Round 1</H3>"), std::string::npos);
  EXPECT_NE(page.find("<H3>Round 2: Finals</H3>"), std::string::npos);
  // Five heats in round 1 and two in the finals, three lanes each.
  EXPECT_EQ(Count(page, "<STRONG>Heat "), 7u);
  EXPECT_EQ(Count(page, "<TR><TD ROWSPAN=3"), 7u);
  EXPECT_EQ(Count(page, "<TR>"), 7u * 3 + 2);
  EXPECT_EQ(Count(page, "<EM>(empty)</EM>"), 1u);
  // Heat 1, lane 1: Ann's car, its number and her name, in that order.
  EXPECT_NE(page.find("<TD>1 Red</TD><TD>7</TD><TD>=HYPERLINK(&quot;http://x&quot;)</TD>"
                      "<TD>Ann</TD>"),
            std::string::npos);
}

TEST(PrintableSchedule, NamesAreTextInUtf8) {
  const std::string page = Joined(PrintableScheduleLines(ExportRace()));
  EXPECT_NE(page.find("<TD>&lt;b&gt;Bold&lt;/b&gt;</TD>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("<TD>Jos\xC3\xA9</TD>"), std::string::npos);
  EXPECT_NE(page.find("Scouts &amp; Friends"), std::string::npos);
  EXPECT_NE(page.find("META CHARSET=\"UTF-8\""), std::string::npos);
}

TEST(PrintableSchedule, ARaceWithoutRoundsSaysSo) {
  RaceState race;
  race.RoundCount = 3;  // claims rounds it does not hold
  const std::string page = Joined(PrintableScheduleLines(race));
  EXPECT_NE(page.find("The race has no heats."), std::string::npos);
  EXPECT_EQ(page.find("<TABLE"), std::string::npos);
}

}  // namespace
}  // namespace velmora
