// One simulated timer of any kind: what it answers to each command (echoes,
// its name, the gate, masks, resets, forced results) and what it sends by
// itself when a race it started ends. Plain C++ without any port: the
// simulator's main loop feeds it the host's bytes and sends what it says.
#pragma once

#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "heat_lines.h"
#include "race_types.h"

namespace velmora::timersim {

struct SimSettings {
  TimerKind Kind = TimerKind::MicroWizard;
  int Lanes = 4;
  // Seconds from the start of a race (a release command, SmartLine's "rg")
  // to its result.
  double RaceSeconds = 0.5;
  // Lanes (from 1) whose car never arrives: the result then comes only when
  // the timer is made to send it, or times out.
  std::set<int> StuckLanes{};
  // The times of every heat; random ones when empty.
  std::optional<HeatResult> FixedHeat{};
};

class SimTimer {
 public:
  SimTimer(SimSettings settings, std::mt19937& random);

  // Bytes from the host at `now` (seconds); returns what the timer answers
  // at once.
  std::string Receive(std::string_view bytes, double now);
  // What the timer sends by itself by `now`.
  std::string Tick(double now);
  // When Tick next has something to send; infinity when nothing is due.
  double NextAt() const;

  // A heat run by hand (Enter, typed times): its whole result at once.
  std::string RunHeat(HeatResult heat);
  // The next heat's times: the fixed ones or random ones.
  HeatResult NextHeat();

  // The start gate, which a race opens and the end of a heat closes again.
  void SetGate(bool closed) { gateClosed_ = closed; }
  bool GateClosed() const { return gateClosed_; }
  // Lanes masked by the host (from 1).
  const std::set<int>& Masked() const { return masked_; }

 private:
  // One complete command; returns the answer.
  std::string Command(const std::string& command, double now);
  std::string FastTrackCommand(const std::string& command, double now);
  std::string ChampCommand(const std::string& command, double now);
  std::string LetterCommand(const std::string& command, double now);
  // Cuts the next command off the input; empty when it is not complete.
  std::optional<std::string> NextCommand();

  // Starts a race that ends RaceSeconds later; returns the start line.
  std::string StartRace(double now);
  // The race's result when it ends by itself, and what a force sends.
  std::string EndOfRace();
  std::string Forced();
  std::string Finish(const HeatResult& heat);
  HeatResult WithMasks(HeatResult heat) const;

  SimSettings settings_;
  std::mt19937& random_;
  std::string input_;
  std::set<int> masked_;
  bool gateClosed_ = true;
  bool racing_ = false;
  double resultAt_ = 0;
  HeatResult race_;                 // the race running: stuck lanes have no time
  std::vector<bool> carSent_;       // lanes whose line went out already
  std::optional<HeatResult> last_;  // the last result, for a resend
};

}  // namespace velmora::timersim
