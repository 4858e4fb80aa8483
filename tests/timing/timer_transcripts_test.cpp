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
#include "timer_transcripts.h"
#include "transcript.h"

namespace velmora {
namespace {

using Raw = std::vector<int64_t>;

using TranscriptCase = testing::TranscriptHeats;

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

INSTANTIATE_TEST_SUITE_P(Transcripts, TranscriptTest,
                         ::testing::ValuesIn(testing::TimerTranscripts()));

}  // namespace
}  // namespace velmora
