// The transcripts of tests/data/timers and the heats each holds when read
// as its timer kind, one Start a heat (after each recording the next heat is
// shown and armed). Shared by the tests of the line reader and of the real
// serial link with the simulator replaying them.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "race_types.h"

namespace velmora::testing {

struct TranscriptHeats {
  const char* file;
  TimerKind kind;
  int lanes;
  bool joinEchoes;  // as while Velmora controls the timer
  std::vector<std::vector<int64_t>> heats;
};

inline void PrintTo(const TranscriptHeats& c, std::ostream* os) {
  *os << c.file << " as kind " << static_cast<int>(c.kind) << " on " << c.lanes << " lanes";
}

inline std::vector<TranscriptHeats> TimerTranscripts() {
  const TimerKind MW = TimerKind::MicroWizard;
  return {

      // Lane 5 timed out (0.0000): a non-finish.
      TranscriptHeats{
          "bertdrake.txt", TimerKind::BertDrake, 5, false, {{35109, 36202, 28820, 35134, 0}}},
      // Five characters a time; B=9.9999 did not finish.
      TranscriptHeats{
          "champ-smartline.txt", TimerKind::SmartLine, 4, false, {{29100, 0, 20850, 17210}}},
      TranscriptHeats{"champ-srm.txt", TimerKind::ChampSRM, 4, false, {}},
      // One car a line; "5=9.9999" is a lane beyond a 4-lane race.
      TranscriptHeats{
          "derbymagic.txt", TimerKind::DerbyMagic, 4, false, {{31234, 28765, 29012, 35678}}},
      TranscriptHeats{
          "derbymagic.txt", TimerKind::DerbyMagic9600, 5, false, {{31234, 28765, 29012, 35678, 0}}},
      TranscriptHeats{"derbytimer.txt", TimerKind::DerbyTimer, 3, false, {{13186, 17269, 20396}}},
      TranscriptHeats{"fasttrack-k-mask-rg-unsupported.txt",
                      MW,
                      6,
                      false,
                      {{69170, 0, 64290, 62720, 58590, 56670}}},
      // The echo of LR cut the first line: read as it comes, it records
      // lane D as 0 and its rest another heat.
      TranscriptHeats{"fasttrack-k3-lr-collision.txt",
                      MW,
                      4,
                      false,
                      {{16410, 20090, 21600, 0}, {0, 0, 0, 23080}, {28320, 31140, 0, 0}}},
      // Joined again while Velmora sends the timer commands.
      TranscriptHeats{"fasttrack-k3-lr-collision.txt",
                      MW,
                      4,
                      true,
                      {{16410, 20090, 21600, 23080}, {28320, 31140, 0, 0}}},
      TranscriptHeats{"fasttrack-k3-playback.txt", MW, 4, false, {{40090, 32610, 41290, 40130}}},
      TranscriptHeats{"fasttrack-p-series.txt",
                      TimerKind::FastTrackP,
                      6,
                      false,
                      {{12340, 23450, 34560, 45670, 0, 0}}},
      TranscriptHeats{"jit-racemaster.txt",
                      TimerKind::JITRacemaster,
                      4,
                      false,
                      {{44974, 185514, 44070, 43726}}},
      // The four DNF slots before the race are no result; the line cut in
      // two is joined again; the quoted sample lines are two more heats.
      TranscriptHeats{"newbold.txt",
                      TimerKind::NewBoldDT8000,
                      4,
                      false,
                      {{35315, 31984, 30743, 30330},
                       {35109, 29831, 31288, 35644},
                       {25455, 26790, 28820, 35134}}},
      TranscriptHeats{"pdt-playback-2017.txt", TimerKind::PDT, 2, false, {{2220, 5150}}},
      // Lane 2's 99.9990 did not finish.
      TranscriptHeats{"pdt.txt", TimerKind::PDT, 4, false, {{28123, 0, 27015, 30442}}},
      // Lane 4 of the second heat is left out: it did not finish.
      TranscriptHeats{"supertimer.txt",
                      TimerKind::SuperTimerII,
                      4,
                      false,
                      {{25078, 24932, 20948, 20966}, {19491, 27563, 20376, 0}}},
      // Lanes 3 and 2 and lane 6's DNF; lanes without a line keep 0.
      TranscriptHeats{"thejudge.txt", TimerKind::TheJudge, 6, false, {{0, 32345, 31234, 0, 0, 0}}}};
}

}  // namespace velmora::testing
