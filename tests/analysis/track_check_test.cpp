// The JSON writer, and the track check's JSON and text for the cases where
// figures are missing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json_writer.h"
#include "race_builder.h"
#include "track_check.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::Seconds;

TEST(JsonString, EscapesEverythingOutsidePrintableAscii) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"Plain text 123", "\"Plain text 123\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\x00\x01\x1b[31m", 7), "\"\\u0000\\u0001\\u001b[31m\""},
      {"\x7f", "\"\\u007f\""},
      // Latin-1 bytes become their own code points.
      {"Caf\xe9", "\"Caf\\u00e9\""},
      {"\x80\xa0\xff", "\"\\u0080\\u00a0\\u00ff\""},
      {"</script>", "\"</script>\""},
  };
  for (const auto& [text, json] : cases)
    EXPECT_EQ(JsonString(text), json);
}

// Ten significant digits turn 3.0626666666666664 into 3.062666667. Whole values print without a
// decimal point, negative zero prints as 0, and infinities and NaN, which JSON cannot hold, become
// null.
TEST(JsonNumber, TenSignificantDigitsOrNull) {
  const std::pair<double, std::string> cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {3, "3"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {3.0626666666666664, "3.062666667"},
      {1234567.25, "1234567.25"},
      {1.8086706681485484e-26, "1.808670668e-26"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(JsonNumber(value), text);
}

// The expected text fixes the layout: two spaces of indent per level, a comma after every element
// but the last, empty containers closed on the same line as [] and {}, and a final newline.
TEST(JsonWriter, NestsAndSeparates) {
  JsonWriter json;
  json.BeginObject();
  json.Key("a").Integer(-1);
  json.Key("b").BeginArray().Bool(true).Null().String("x").BeginObject().EndObject().EndArray();
  json.Key("c").BeginArray().EndArray();
  json.Key("d").Number(0.5);
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\n"
            "  \"a\": -1,\n"
            "  \"b\": [\n"
            "    true,\n"
            "    null,\n"
            "    \"x\",\n"
            "    {}\n"
            "  ],\n"
            "  \"c\": [],\n"
            "  \"d\": 0.5\n"
            "}\n");
}

// A race whose lanes never differ within: F is infinite and written null.
RaceState NoSpreadRace() {
  // Only the first two heats are marked raced below; the third is left without results.
  RaceState race = MakeRace(4, 2, {{1, 2}, {3, 4}, {0, 0}});
  // The name holds a Latin-1 byte, quotes and a control byte, so that both outputs' escaping is
  // exercised.
  race.RaceName = "Caf\xe9 \"Derby\"\x1b";
  race.Lanes = {{"Red", 0}, {"Blue\tSide", 0}};
  race.Runs = 1;
  for (size_t h = 0; h < 2; ++h) {
    race.Rounds[0].Heats[h].Raced = true;
    // Each raced heat gives 3.1 s in lane 1 and 3.2 s in lane 2. The times never vary within a
    // lane, so the within-lane variance is 0 and F is infinite. Lane 1 is 0.100 s faster.
    race.Rounds[0].Heats[h].Times = {Seconds(3.1), Seconds(3.2)};
  }
  return race;
}

TEST(TrackCheckJson, WritesMissingFiguresAsNull) {
  const RaceState race = NoSpreadRace();
  TrackCheckOptions options;
  // With the generator comparison off, the "generators" member is expected as null.
  options.CompareGenerators = false;
  const TrackCheck check = RunTrackCheck(race, options);
  const std::string json = TrackCheckJson(race, check);
  EXPECT_NE(json.find("\"name\": \"Caf\\u00e9 \\\"Derby\\\"\\u001b\""), std::string::npos);
  EXPECT_NE(json.find("\"name\": \"Blue\\tSide\""), std::string::npos);
  EXPECT_NE(json.find("\"f\": null"), std::string::npos);
  // An infinite F gives p exactly 0, which JsonNumber writes as "0".
  EXPECT_NE(json.find("\"p\": 0"), std::string::npos);
  EXPECT_NE(json.find("\"generators\": null"), std::string::npos);
  EXPECT_NE(json.find("\"verdict\": \"unlikely-chance\""), std::string::npos);
  // Whatever bytes the names hold, the JSON must consist only of printable ASCII and newlines.
  for (char c : json) {
    const unsigned char u = static_cast<unsigned char>(c);
    ASSERT_TRUE(u == '\n' || (u >= 0x20 && u < 0x7F)) << "byte " << int(u);
  }

  // Without runs: no mean, deviation, interval, test or lane.
  RaceState unraced = MakeRace(2, 2, {{1, 2}});
  // A race with no times: every figure that comes from times must be null, and the verdict must be
  // "no-runs".
  const std::string empty = TrackCheckJson(unraced, RunTrackCheck(unraced));
  for (const char* expected :
       {"\"mean\": null", "\"sd\": null", "\"ci95\": null", "\"anova\": null",
        "\"notable_lane\": null", "\"difference\": null", "\"verdict\": \"no-runs\""}) {
    EXPECT_NE(empty.find(expected), std::string::npos) << expected;
  }
}

// In text, the Latin-1 byte and the quotes pass through unchanged, while the control bytes (the
// escape byte and the tab) are each replaced by '?'.
TEST(TrackCheckText, ShowsControlCharactersAsQuestionMarks) {
  const RaceState race = NoSpreadRace();
  const std::string text = TrackCheckText(race, RunTrackCheck(race));
  EXPECT_EQ(text.rfind("Track check: Caf\xe9 \"Derby\"?\n", 0), 0u) << text;
  EXPECT_NE(text.find("Blue?Side"), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\t'), std::string::npos);
  // Two lanes and four times give 2 − 1 = 1 and 4 − 2 = 2 degrees of freedom.
  EXPECT_NE(text.find("One-way ANOVA: F = infinite with 1 and 2 degrees of freedom, p = 0\n"),
            std::string::npos);
  // The p of 0 appears in this sentence in FormatPValue's form, "p < 0.001".
  EXPECT_NE(text.find("Lane 1 is 0.100 s faster on average; this is unlikely to be chance "
                      "(p < 0.001)\n"),
            std::string::npos);
}

}  // namespace
}  // namespace velmora
