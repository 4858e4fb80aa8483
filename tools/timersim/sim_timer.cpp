/*
 * Simulates a race timer's serial side. Receive appends the host's bytes to input_, NextCommand
 * cuts them into whole commands by the rules of settings_.Kind, and Command passes each one to one
 * of three handlers whose answers go back at once. A start command runs StartRace, which fixes
 * race_ and sets resultAt_; the main loop then calls Tick, and once now reaches resultAt_,
 * EndOfRace sends the result or the cars that finished. Forced sends what a forced end produces,
 * and Finish stops the race, closes the gate and keeps last_ for resends. masked_, gateClosed_ and
 * racing_ are shared by every handler.
 */
#include "sim_timer.h"

#include <algorithm>
#include <limits>

namespace velmora::timersim {
namespace {

constexpr const char* kCrLf = "\r\n";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Every answer line ends with CR LF, whatever rule the kind uses to end its input.
std::string Line(const std::string& text) {
  return text + kCrLf;
}

// Kinds whose commands end with a carriage return.
bool EndsWithCarriageReturn(TimerKind kind) {
  return kind == TimerKind::SmartLine || kind == TimerKind::ChampSRM ||
         kind == TimerKind::TheJudge || kind == TimerKind::SuperTimerII;
}

}  // namespace

SimTimer::SimTimer(SimSettings settings, std::mt19937& random)
    : settings_(std::move(settings)), random_(random) {}

// A fixed heat from the settings wins over random times, so every race repeats the same result.
HeatResult SimTimer::NextHeat() {
  if (settings_.FixedHeat)
    return *settings_.FixedHeat;
  return RandomHeat(settings_.Lanes, random_);
}

// Masked lanes lose their time, so they report as having no car; a mask outside 1..times.size() is
// ignored, e.g. lane 6 on a four-lane heat.
HeatResult SimTimer::WithMasks(HeatResult heat) const {
  for (int lane : masked_) {
    if (lane >= 1 && lane <= static_cast<int>(heat.times.size()))
      heat.times[static_cast<std::size_t>(lane - 1)].reset();
  }
  return heat;
}

std::string SimTimer::RunHeat(HeatResult heat) {
  // Clearing racing_ drops any race in progress, so Tick never later sends that race's result over
  // this hand-run heat.
  racing_ = false;
  heat = WithMasks(std::move(heat));
  last_ = heat;
  return HeatText(settings_.Kind, heat, false);
}

std::string SimTimer::StartRace(double now) {
  race_ = WithMasks(NextHeat());
  // Stuck lanes are cleared after the masks, so race_ keeps a time only for cars that will arrive.
  for (int lane : settings_.StuckLanes) {
    if (lane >= 1 && lane <= static_cast<int>(race_.times.size()))
      race_.times[static_cast<std::size_t>(lane - 1)].reset();
  }
  // One flag per lane, all false: Forced relies on them to skip cars that EndOfRace already
  // reported.
  carSent_.assign(race_.times.size(), false);
  racing_ = true;
  gateClosed_ = false;
  // resultAt_ is an absolute time: now 10.0 with RaceSeconds 0.5 gives 10.5.
  resultAt_ = now + settings_.RaceSeconds;
  return StartText(settings_.Kind);
}

// Always returns an empty string; last_ takes the heat so the resend commands ("rp", "Q", "T") can
// repeat it.
std::string SimTimer::Finish(const HeatResult& heat) {
  racing_ = false;
  // Someone sets the gate up again for the next heat.
  gateClosed_ = true;
  last_ = heat;
  return {};
}

std::string SimTimer::EndOfRace() {
  bool stuck = false;
  // A stuck lane counts only if it exists and the host has not masked it, since a masked lane is
  // not expected to finish anyway.
  for (int lane : settings_.StuckLanes)
    stuck = stuck || (lane >= 1 && lane <= settings_.Lanes && masked_.count(lane) == 0);
  const TimerKind kind = settings_.Kind;
  if (!stuck) {
    // No car is missing, so the whole heat goes out; rfind(start, 0) == 0 tests that it begins
    // with the start text.
    std::string out = HeatText(kind, race_, false);
    const std::string start = StartText(kind);
    // The start line went out when the race started.
    if (!start.empty() && out.rfind(start, 0) == 0)
      out.erase(0, start.size());
    Finish(race_);
    return out;
  }
  if (kind == TimerKind::SuperTimerII) {
    // The track times out by itself and reports the cars that finished.
    std::string out = HeatText(kind, race_, false);
    Finish(race_);
    return out;
  }
  if (!ReportsEachCar(kind)) {
    // racing_ stays true, so a force can still send the heat later.
    resultAt_ = std::numeric_limits<double>::infinity();
    return {};  // the result waits for the last car, or a force
  }
  // Every car that finished, as it crossed; the end waits.
  std::vector<int> order;
  // Only lanes that have a time take part; l is zero-based.
  for (int l = 0; l < static_cast<int>(race_.times.size()); ++l) {
    if (race_.times[static_cast<std::size_t>(l)])
      order.push_back(l);
  }
  // stable_sort keeps the lower lane first on a tie: times 3.2, 3.1, 3.1 on lanes 0, 1, 2 give the
  // order 1, 2, 0 and places 1, 2, 3.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return *race_.times[static_cast<std::size_t>(a)] < *race_.times[static_cast<std::size_t>(b)];
  });
  std::string out;
  for (std::size_t k = 0; k < order.size(); ++k) {
    out += CarText(kind, order[k], race_.times[static_cast<std::size_t>(order[k])],
                   static_cast<int>(k) + 1);
    // Marking the lane lets Forced skip it and carry on the place numbering after it.
    carSent_[static_cast<std::size_t>(order[k])] = true;
  }
  // The race stays open: only Forced sends the missing cars and the end text, and an infinite
  // resultAt_ keeps Tick from calling this again.
  resultAt_ = std::numeric_limits<double>::infinity();
  return out;
}

// Outside a race nothing is sent.
std::string SimTimer::Forced() {
  if (!racing_)
    return {};
  const TimerKind kind = settings_.Kind;
  std::string out;
  if (ReportsEachCar(kind)) {
    // Places go on after the cars already sent; unsent timed cars follow in lane order, not time
    // order, then every car without a time. E.g. with two of four cars sent, lane index 2 timed
    // and index 3 stuck, they get places 3 and 4.
    int place = 0;
    for (bool sent : carSent_)
      place += sent ? 1 : 0;
    // Cars still running now did not finish; a car due but not sent yet
    // finished before the force.
    for (std::size_t l = 0; l < race_.times.size(); ++l) {
      if (!carSent_[l] && race_.times[l])
        out += CarText(kind, static_cast<int>(l), race_.times[l], ++place);
    }
    for (std::size_t l = 0; l < race_.times.size(); ++l) {
      if (!carSent_[l] && !race_.times[l])
        out += CarText(kind, static_cast<int>(l), std::nullopt, ++place);
    }
    out += EndText(kind);
  } else {
    // Kinds that send a whole result send the heat as EndOfRace would, without the start text that
    // already went out.
    out = HeatText(kind, race_, false);
    const std::string start = StartText(kind);
    if (!start.empty() && out.rfind(start, 0) == 0)
      out.erase(0, start.size());
  }
  Finish(race_);
  return out;
}

std::string SimTimer::Tick(double now) {
  // Fires at most once per race, because EndOfRace either calls Finish or pushes resultAt_ to
  // infinity.
  if (!racing_ || now < resultAt_)
    return {};
  return EndOfRace();
}

double SimTimer::NextAt() const {
  return racing_ ? resultAt_ : std::numeric_limits<double>::infinity();
}

// Returns nullopt both on an empty buffer and on an incomplete head, leaving the bytes for the
// next Receive.
std::optional<std::string> SimTimer::NextCommand() {
  const TimerKind kind = settings_.Kind;
  if (input_.empty())
    return std::nullopt;
  if (EndsWithCarriageReturn(kind)) {
    // Only the first CR or LF is dropped, so a CR LF pair yields a second, empty command, which
    // each handler answers or ignores in its own way.
    const std::size_t end = input_.find_first_of("\r\n");
    if (end == std::string::npos)
      return std::nullopt;
    std::string command = input_.substr(0, end);
    input_.erase(0, end + 1);
    return command;
  }
  // Other kinds use fixed-length commands, one byte unless a rule below says otherwise.
  std::size_t length = 1;
  if (kind == TimerKind::MicroWizard) {
    length = 2;
    const std::string head = input_.substr(0, 2);
    // Two bytes by default, three after "LA" or "RL", and four after "PC".
    if (head == "LA" || head == "RL")
      length = 3;
    else if (head == "PC")
      length = 4;
  } else if (kind == TimerKind::PDT && input_[0] == 'M') {
    length = 2;
  } else if (kind == TimerKind::DerbyTimer) {
    const char c = input_[0];
    const char next = input_.size() > 1 ? input_[1] : '\0';
    if (c == 'M') {
      // "M2#" (or "M2"): the lane's digits, then the '#' if it came.
      std::size_t at = 1;
      while (at < input_.size() && IsDigit(input_[at]))
        ++at;
      if (at == input_.size())
        return std::nullopt;  // more digits or the '#' may follow
      // E.g. "M12X" gives length 3, and "X" stays for the next command.
      length = input_[at] == '#' ? at + 1 : at;
    } else if ((c == 'A' && next == 'R') || (c == 'T' && (next == 'M' || next == 'S')) ||
               (c == 'P' && next == 'D')) {
      // A value up to '#': "AR5#", "TS30#", "PD2#".
      const std::size_t hash = input_.find('#');
      // The first '#' anywhere in the buffer ends the command.
      if (hash == std::string::npos)
        return std::nullopt;
      length = hash + 1;
    } else if (c == 'A' || c == 'T' || c == 'P' || c == 'L') {
      length = 2;  // "AC", "PA", "LF", ...
    }
  }
  // A one-byte command always fits once input_ is non-empty; longer ones wait for more bytes.
  if (input_.size() < length)
    return std::nullopt;
  std::string command = input_.substr(0, length);
  input_.erase(0, length);
  return command;
}

std::string SimTimer::Receive(std::string_view bytes, double now) {
  input_.append(bytes);
  std::string out;
  // Commands are answered in the order they came, and their answers are joined into one string.
  while (std::optional<std::string> command = NextCommand())
    out += Command(*command, now);
  // This limit applies only to bytes still unparsed after the loop, e.g. a line-based kind that
  // gets 300 bytes with no line end.
  if (input_.size() > 256)
    input_.clear();  // nothing a timer would wait for
  return out;
}

std::string SimTimer::Command(const std::string& command, double now) {
  // Line-based kinds share ChampCommand; every other kind, including any not listed, goes to
  // LetterCommand.
  switch (settings_.Kind) {
    case TimerKind::MicroWizard:
      return FastTrackCommand(command, now);
    case TimerKind::SmartLine:
    case TimerKind::ChampSRM:
    case TimerKind::TheJudge:
    case TimerKind::SuperTimerII:
      return ChampCommand(command, now);
    default:
      return LetterCommand(command, now);
  }
}

std::string SimTimer::FastTrackCommand(const std::string& command, double now) {
  // Every command comes back on a line of its own.
  std::string out = Line(command);
  if (command == "RV") {
    out += Line("Copyright (c) Micro Wizard 2002-2005");
    out += Line("K3 Version 1.05A  Serial Number 15985");
  } else if (command == "RG") {
    // The gate query answers without the echo.
    return Line(gateClosed_ ? "RG1" : "RG0");
  } else if (command == "MG") {
    masked_.clear();
    return out + "AC";  // its second answer has no line end
  } else if (command.size() == 2 && command[0] == 'M' && command[1] >= 'A' && command[1] <= 'F') {
    // "MA" to "MF" mask lanes 1 to 6: "MC" masks lane 3.
    masked_.insert(command[1] - 'A' + 1);
  } else if (command == "LG") {
    out += Line("*");
    // The start text follows the echo and the asterisk line.
    return out + StartRace(now);
  } else if (command == "RA") {
    return out + Forced();
  }
  return out + Line("*");
}

std::string SimTimer::ChampCommand(const std::string& command, double now) {
  const TimerKind kind = settings_.Kind;
  if (kind == TimerKind::SuperTimerII) {
    if (command == "UUUUc")
      return "UUUUt";  // no line end
    // A four-byte command of the form '3', one byte, "5A" says which lanes have cars.
    if (command.size() == 4 && command[0] == '3' && command.substr(2) == "5A") {
      // The lanes with cars: every other lane is off.
      const int bits = static_cast<unsigned char>(command[1]) - 0x40;
      masked_.clear();
      for (int lane = 1; lane <= settings_.Lanes; ++lane) {
        if ((bits & (1 << (lane - 1))) == 0)
          masked_.insert(lane);
      }
    }
    // This kind sends nothing in answer to any command.
    return {};
  }
  if (kind == TimerKind::TheJudge) {
    // Only "*" gets an answer, and that answer reports settings_.Lanes.
    if (command == "*") {
      return Line("Race Number 1") + Line("Checking Valid Lanes") +
             Line("Number of Lanes: " + std::to_string(settings_.Lanes)) +
             Line("Ready to Start Race");
    }
    return {};
  }
  if (kind == TimerKind::ChampSRM) {
    // An empty command, as a CR LF pair produces, gets "?".
    if (command.empty())
      return Line("?");
    if (command == "v")
      return Line("Rev H Copyright SRM Enterprises");
    if (command == "C")
      return Line("1");
    if (command == "A" || command == "D" || command == "F" || command == "R")
      return {};
    return Line("?");
  }
  // SmartLine.
  if (command.empty())
    return {};
  if (command == "v")
    return Line("eTekGadget SmartLine Timer v20.06 (B0007)");
  if (command == "rs")
    return Line(gateClosed_ ? "0" : "1");
  if (command == "rr")
    return Line("0");
  if (command == "rl")
    return Line(std::string(static_cast<std::size_t>(settings_.Lanes), '0'));
  if (command == "on")
    return Line(std::to_string(settings_.Lanes));
  if (command == "om0") {
    masked_.clear();
    return Line("");
  }
  // "om1" to "om8" mask that one lane.
  if (command.size() == 3 && command.rfind("om", 0) == 0 && command[2] >= '1' &&
      command[2] <= '8') {
    masked_.insert(command[2] - '0');
    return Line("");
  }
  if (command == "r") {
    // A reset only drops the race; the gate and masks stay, and a pending result is never sent
    // because Tick needs racing_.
    racing_ = false;
    return Line("");
  }
  if (command == "rg") {
    // The start text is dropped, so "rg" gets no answer at all.
    StartRace(now);
    return {};
  }
  if (command == "ra")
    return Forced();
  if (command == "rp")
    return last_ ? HeatText(kind, *last_, false) : std::string();
  if (command.size() >= 2 && command[0] == 'o')
    return Line("");  // a setting: set, or shown (not simulated)
  return Line("?");
}

std::string SimTimer::LetterCommand(const std::string& command, double now) {
  const TimerKind kind = settings_.Kind;
  // An empty command gives '\0', which falls to each kind's default.
  const char c = command.empty() ? '\0' : command[0];
  switch (kind) {
    case TimerKind::PDT:
      switch (c) {
        case 'V':
          return Line("vert=3.40");
        case 'N':
          return Line("numl=" + std::to_string(settings_.Lanes));
        case 'G':
          return Line(gateClosed_ ? "." : "O");
        case 'R':
          // It resets only with the gate closed; during a race R ends it.
          if (racing_)
            return Forced();
          if (!gateClosed_)
            return Line("O");
          return Line("K");
        case 'U':
          masked_.clear();
          return Line(".");
        case 'M':
          // Only "M1" to "M8" mask a lane; any other M command still gets ".".
          if (command.size() == 2 && command[1] >= '1' && command[1] <= '8')
            masked_.insert(command[1] - '0');
          return Line(".");
        case 'S':
          return Line(".") + StartRace(now);
        case 'F':
          return Line(".") + Forced();
        case 'Q':
          return Line(".") + (last_ ? WholeHeatText(kind, *last_) : std::string());
        default:
          return {};
      }
    case TimerKind::DerbyMagic:
    case TimerKind::DerbyMagic9600:
      switch (c) {
        case 'V':
          return Line("Derby Magic v3.00");
        case 'R':
          racing_ = false;
          return Line("Ready");
        case 'S':
          return StartRace(now);
        case 'F':
          return Forced();
        default:
          return {};
      }
    case TimerKind::DerbyTimer:
      if (command == "R") {
        racing_ = false;
        return Line("RESET") + Line("READY " + std::to_string(settings_.Lanes) + " LANES");
      }
      if (command == "C") {
        masked_.clear();
        return Line("OK");
      }
      // Only the first digit masks: "M12#" masks lane 1.
      if (c == 'M' && command.size() >= 2 && IsDigit(command[1])) {
        masked_.insert(command[1] - '0');
        return Line("MASKING LANE " + std::string(1, command[1]));
      }
      if (command == "G")
        return Line(gateClosed_ ? "U" : "D");
      if (command == "F")
        return Forced();
      if (command == "S")
        return Line(std::to_string(settings_.Lanes));
      if (command == "V")
        return Line("Derby Timer");
      if (command == "LF")
        return Line("FORWARD LANES");
      if (command == "LR")
        return Line("REVERSE LANES");
      // Any other non-empty command, such as "AR5#" or "PA", just gets OK.
      return command.empty() ? std::string() : Line("OK");
    case TimerKind::BertDrake:
      switch (c) {
        case 'R':
          racing_ = false;
          return {};
        case 'V':
          return Line("Pinewood Timer v1.26") + Line("by Bert Drake");
        case 'C':
          return Line(gateClosed_ ? "Gc" : "Go");
        case 'S':
          return StartRace(now);
        case 'F':
          return Forced();
        case 'T':
          return last_ ? HeatText(kind, *last_, false) : std::string();
        default:
          return {};
      }
    case TimerKind::JITRacemaster:
      switch (c) {
        case 'V':
          return Line("\x1b[H\x1b[J JIT, Inc. Racemaster Software Copyright January 2002") +
                 Line("Software Version 0.0 Hardware Version 0.0") +
                 Line("Serial Port Functions:") + Line("R - Restart Timing Sequence") +
                 Line("S - Start Timing Sequence");
        case 'L':
        case 'R':
          racing_ = false;
          return Line("\x1b[H\x1b[J Race Master Race Result Report");
        case 'S':
          return StartRace(now);
        default:
          return {};
      }
    case TimerKind::NewBoldDT8000:
      // Only a space has an effect for this kind, and it never answers.
      if (c == ' ')
        racing_ = false;  // reset
      return {};
    default:
      break;
  }
  return {};
}

}  // namespace velmora::timersim
