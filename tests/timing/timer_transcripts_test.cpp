// Every transcript of tests/data/timers read as its timer kind: the lines
// the timer sent, as the link delivers them, give exactly the heats the
// transcript holds. One Start a heat: after each recording the next heat is
// shown and armed, as automatic progression does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "line_assembler.h"
#include "race_builder.h"
#include "recording_notifier.h"
#include "timer_kinds.h"
#include "timer_reader.h"
#include "transcript.h"

namespace velmora {
namespace {

using Raw = std::vector<int64_t>;

struct TranscriptCase {
  const char* file;
  TimerKind kind;
  int lanes;
  bool joinEchoes;  // as while Velmora controls the timer
  std::vector<Raw> heats;
};

void PrintTo(const TranscriptCase& c, std::ostream* os) {
  *os << c.file << " as " << TimerListName(c.kind) << " on " << c.lanes << " lanes";
}

std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The heats recorded when the transcript's timer lines arrive in reads of
// `piece` bytes.
std::vector<Raw> ReplayedHeats(const TranscriptCase& c, std::size_t piece) {
  std::vector<timersim::TranscriptStep> steps;
  std::string error;
  const std::string path = std::string(VELMORA_TEST_DATA) + "/timers/" + c.file;
  EXPECT_TRUE(timersim::ParseTranscript(FileLines(path), steps, error)) << error;
  std::string bytes;
  for (const std::string& line : timersim::TimerLines(steps))
    bytes += line;

  RaceState race = testing::MakeTimedRace(c.kind, c.lanes, 6);
  RaceRandom random;
  testing::RecordingNotifier notifier;
  TimerLineReader reader(c.kind);
  reader.SetJoinEchoSplitLines(c.joinEchoes);
  LineAssembler assembler{std::string(TimerKindInfo(c.kind).Terminator)};
  std::vector<Raw> heats;
  auto recorded = [&](TimerLineEffect effect) {
    if (effect != TimerLineEffect::kRecorded)
      return;
    Raw times;
    for (Currency t : race.Rounds[0].Heats[static_cast<std::size_t>(race.CurrentHeat - 1)].Times)
      times.push_back(t.Raw());
    heats.push_back(times);
    ++race.CurrentHeat;
    reader.StartHeat();
  };
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    for (const std::string& line : assembler.Append(std::string_view(bytes).substr(at, piece))) {
      recorded(reader.Line(race, line, true, random, notifier));
      // The wait for a late lane ends before the next line here.
      if (reader.AwaitingLateLanes())
        recorded(reader.RecordWhatCame(race, true, random, notifier));
    }
  }
  EXPECT_TRUE(notifier.messages.empty()) << notifier.messages.front();
  return heats;
}

class TranscriptTest : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(TranscriptTest, GivesTheHeatsItHolds) {
  const TranscriptCase& c = GetParam();
  EXPECT_EQ(ReplayedHeats(c, 4096), c.heats);
  // Bytes in small reads, a line end split between two of them, change
  // nothing.
  EXPECT_EQ(ReplayedHeats(c, 3), c.heats);
}

const TimerKind MW = TimerKind::MicroWizard;

INSTANTIATE_TEST_SUITE_P(
    Transcripts, TranscriptTest,
    ::testing::Values(
        // Lane 5 timed out (0.0000): a non-finish.
        TranscriptCase{
            "bertdrake.txt", TimerKind::BertDrake, 5, false, {{35109, 36202, 28820, 35134, 0}}},
        // Five characters a time; B=9.9999 did not finish.
        TranscriptCase{
            "champ-smartline.txt", TimerKind::SmartLine, 4, false, {{29100, 0, 20850, 17210}}},
        TranscriptCase{"champ-srm.txt", TimerKind::ChampSRM, 4, false, {}},
        // One car a line; "5=9.9999" is a lane beyond a 4-lane race.
        TranscriptCase{
            "derbymagic.txt", TimerKind::DerbyMagic, 4, false, {{31234, 28765, 29012, 35678}}},
        TranscriptCase{"derbymagic.txt",
                       TimerKind::DerbyMagic9600,
                       5,
                       false,
                       {{31234, 28765, 29012, 35678, 0}}},
        TranscriptCase{"derbytimer.txt", TimerKind::DerbyTimer, 3, false, {{13186, 17269, 20396}}},
        TranscriptCase{"fasttrack-k-mask-rg-unsupported.txt",
                       MW,
                       6,
                       false,
                       {{69170, 0, 64290, 62720, 58590, 56670}}},
        // The echo of LR cut the first line: read as it comes, it records
        // lane D as 0 and its rest another heat.
        TranscriptCase{"fasttrack-k3-lr-collision.txt",
                       MW,
                       4,
                       false,
                       {{16410, 20090, 21600, 0}, {0, 0, 0, 23080}, {28320, 31140, 0, 0}}},
        // Joined again while Velmora sends the timer commands.
        TranscriptCase{"fasttrack-k3-lr-collision.txt",
                       MW,
                       4,
                       true,
                       {{16410, 20090, 21600, 23080}, {28320, 31140, 0, 0}}},
        TranscriptCase{"fasttrack-k3-playback.txt", MW, 4, false, {{40090, 32610, 41290, 40130}}},
        TranscriptCase{"fasttrack-p-series.txt",
                       TimerKind::FastTrackP,
                       6,
                       false,
                       {{12340, 23450, 34560, 45670, 0, 0}}},
        TranscriptCase{"jit-racemaster.txt",
                       TimerKind::JITRacemaster,
                       4,
                       false,
                       {{44974, 185514, 44070, 43726}}},
        // The four DNF slots before the race are no result; the line cut in
        // two is joined again; the quoted sample lines are two more heats.
        TranscriptCase{"newbold.txt",
                       TimerKind::NewBoldDT8000,
                       4,
                       false,
                       {{35315, 31984, 30743, 30330},
                        {35109, 29831, 31288, 35644},
                        {25455, 26790, 28820, 35134}}},
        TranscriptCase{"pdt-playback-2017.txt", TimerKind::PDT, 2, false, {{2220, 5150}}},
        // Lane 2's 99.9990 did not finish.
        TranscriptCase{"pdt.txt", TimerKind::PDT, 4, false, {{28123, 0, 27015, 30442}}},
        // Lane 4 of the second heat is left out: it did not finish.
        TranscriptCase{"supertimer.txt",
                       TimerKind::SuperTimerII,
                       4,
                       false,
                       {{25078, 24932, 20948, 20966}, {19491, 27563, 20376, 0}}},
        // Lanes 3 and 2 and lane 6's DNF; lanes without a line keep 0.
        TranscriptCase{
            "thejudge.txt", TimerKind::TheJudge, 6, false, {{0, 32345, 31234, 0, 0, 0}}}));

}  // namespace
}  // namespace velmora
