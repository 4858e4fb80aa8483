// velmora-timersim: behaves like a finish-line timer on a pseudo-terminal.
// Velmora opens the printed device path as its timer port.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "heat_lines.h"
#include "sim_timer.h"
#include "timer_kinds.h"
#include "transcript.h"

namespace {

using namespace velmora;
using namespace velmora::timersim;
using SteadyTime = std::chrono::steady_clock::time_point;

volatile sig_atomic_t stopRequested = 0;
void OnSignal(int) {
  stopRequested = 1;
}

struct Options {
  TimerKind kind = TimerKind::MicroWizard;
  int lanes = 4;
  double every = 0;    // seconds between heats; 0: on Enter only
  double reply = 0.5;  // seconds from the start of a race to its result
  std::string replay;
  double speed = 1;  // of a transcript's pauses
  std::set<int> stuck;
  std::optional<HeatResult> heat;
  std::string heatText;
  unsigned seed = 0;
  bool seeded = false;
};

// Every kind's --timer name, on lines of the help's width.
std::string KindList() {
  std::string list;
  std::size_t lineStart = 0;
  for (const std::string& name : TimerCliNames()) {
    if (name == TimerListName(TimerKind::NoTimer))
      continue;
    const std::string item = name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
    if (!list.empty()) {
      list += ",";
      if (list.size() - lineStart + item.size() > 62) {
        list += "\n            ";
        lineStart = list.size();
      } else {
        list += " ";
      }
    }
    list += item;
  }
  return list;
}

std::string Usage() {
  return "usage: velmora-timersim [--timer KIND] [--lanes N] [--every SECONDS] [--replay FILE]\n"
         "                        [--speed X] [--reply SECONDS] [--heat TIMES] [--stuck LANES]\n"
         "                        [--seed N] | --help | --version\n"
         "  --timer   one of: " +
         KindList() +
         "\n"
         "            (default MicroWizard)\n"
         "  --lanes   1 to 8 (default 4)\n"
         "  --every   send a heat every SECONDS as well as on Enter\n"
         "  --replay  send a recorded capture instead: one line per line sent,\n"
         "            \"SECONDS<TAB>TEXT\" (pause before it) or TEXT; \\r \\n \\t \\\\ \\xHH "
         "allowed;\n"
         "            or a transcript (\"T< line\", \"H> command\", \"[+hh:mm:ss.mmm]\" times), "
         "whose\n"
         "            timer lines are sent from the first Enter on, with their pauses\n"
         "  --speed   a transcript's pauses (at most 10 s each) divided by X (default 1)\n"
         "  --reply   seconds from the start of a race (a release command, SmartLine's \"rg\")\n"
         "            to its result (0.5)\n"
         "  --heat    the lane times of every heat (\"3.101 3.2 - 2.95\") instead of random ones\n"
         "  --stuck   comma-separated lanes whose cars never arrive: the result waits for the\n"
         "            timer's force command (or its own timeout)\n"
         "  --seed    start of the random times, for repeatable heats\n"
         "The timer answers every command as the model does (its name, echoes, the gate, lane\n"
         "masks, resets, forced results) when the port is set to the model's speed and bits.\n"
         "A race starts with the model's release command (or SmartLine's \"rg\"); a heat is also\n"
         "sent on Enter or --every. Typing the lane times before Enter (\"3.101 3.2 - 2.95\", "
         "\"-\"\n"
         "for a car that did not finish) sends that heat instead of made-up times; typing\n"
         "\"open\" or \"close\" opens or closes the start gate.\n"
         "Ctrl-C (or Ctrl-D at a terminal) quits.\n";
}

// A finite decimal number and nothing else ("nan" and "inf" are refused).
bool ParseNumber(const char* text, double& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text, &end);
  return errno == 0 && end != text && *end == '\0' && std::isfinite(value);
}

// Shortest pause between heats: one line a millisecond is already far more
// than any timer sends, and smaller values would only spin the loop.
constexpr double kShortestEvery = 0.001;

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage();
      std::exit(0);
    }
    if (arg == "--version") {
      std::cout << "velmora-timersim " << VELMORA_VERSION << "\n";
      std::exit(0);
    }
    if (i + 1 >= argc) {
      std::cerr << "velmora-timersim: " << arg << " needs a value\n" << Usage();
      return false;
    }
    const char* value = argv[++i];
    double number = 0;
    if (arg == "--timer") {
      auto kind = TimerKindFromCliName(value);
      if (!kind || *kind == TimerKind::NoTimer) {
        std::cerr << "velmora-timersim: unknown timer '" << value << "'\n";
        return false;
      }
      o.kind = *kind;
    } else if (arg == "--lanes") {
      if (!ParseNumber(value, number) || number < 1 || number > 8 || number != int(number)) {
        std::cerr << "velmora-timersim: --lanes must be 1 to 8\n";
        return false;
      }
      o.lanes = static_cast<int>(number);
    } else if (arg == "--every") {
      if (!ParseNumber(value, number) || number > 86400 ||
          (number != 0 && number < kShortestEvery)) {
        std::cerr << "velmora-timersim: --every must be 0 (Enter only) or 0.001 to 86400 seconds\n";
        return false;
      }
      o.every = number;
    } else if (arg == "--reply") {
      if (!ParseNumber(value, number) || number < 0 || number > 86400) {
        std::cerr << "velmora-timersim: --reply must be 0 to 86400 seconds\n";
        return false;
      }
      o.reply = number;
    } else if (arg == "--replay") {
      o.replay = value;
    } else if (arg == "--speed") {
      if (!ParseNumber(value, number) || number < 0.001 || number > 1000000) {
        std::cerr << "velmora-timersim: --speed must be 0.001 to 1000000\n";
        return false;
      }
      o.speed = number;
    } else if (arg == "--heat") {
      o.heatText = value;
    } else if (arg == "--stuck") {
      std::string list = value;
      std::size_t at = 0;
      while (at <= list.size()) {
        std::size_t comma = list.find(',', at);
        std::string item =
            list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!ParseNumber(item.c_str(), number) || number < 1 || number > 8 ||
            number != int(number)) {
          std::cerr << "velmora-timersim: --stuck takes lanes 1 to 8, separated by commas\n";
          return false;
        }
        o.stuck.insert(static_cast<int>(number));
        if (comma == std::string::npos)
          break;
        at = comma + 1;
      }
    } else if (arg == "--seed") {
      if (!ParseNumber(value, number) || number < 0 || number > 4294967295.0 ||
          number != static_cast<double>(static_cast<unsigned long long>(number))) {
        std::cerr << "velmora-timersim: --seed must be a whole number\n";
        return false;
      }
      o.seed = static_cast<unsigned>(number);
      o.seeded = true;
    } else {
      std::cerr << "velmora-timersim: unknown option " << arg << "\n" << Usage();
      return false;
    }
  }
  return true;
}

// The pseudo-terminal: the master is ours, the slave is the timer port.
struct Pty {
  int master = -1;
  int slave = -1;  // held open so the master never reads a hang-up between runs
  std::string path;
};

speed_t SpeedOf(int32_t baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 19200:
      return B19200;
    default:
      break;
  }
  return B9600;
}

// The timer's own port settings on a terminal's attributes.
void SetTimerSettings(termios& tio, const SerialSettings& port) {
  ::cfsetispeed(&tio, SpeedOf(port.BaudRate));
  ::cfsetospeed(&tio, SpeedOf(port.BaudRate));
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD);
  tio.c_cflag |= port.DataBits == 7 ? CS7 : CS8;
  if (port.StopBits == 2)
    tio.c_cflag |= CSTOPB;
  if (port.Parity != SerialParity::None)
    tio.c_cflag |= PARENB | (port.Parity == SerialParity::Odd ? PARODD : 0);
}

// Whether the port is set as the timer talks; at other settings a real
// timer and the host would read only garbage from each other. A
// pseudo-terminal keeps the speed and the stop bits it is set to, but always
// has 8 data bits and no parity, so those two cannot be compared.
bool HostSettingsMatch(const Pty& pty, const SerialSettings& port) {
  termios tio{};
  if (::tcgetattr(pty.slave, &tio) != 0)
    return true;
  termios want = tio;
  SetTimerSettings(want, port);
  return ::cfgetospeed(&tio) == ::cfgetospeed(&want) &&
         (tio.c_cflag & CSTOPB) == (want.c_cflag & CSTOPB);
}

// What the host reads when its port is set otherwise: not the timer's text.
std::string Garbled(const std::string& bytes) {
  std::string out = bytes;
  for (char& c : out)
    c = static_cast<char>(static_cast<unsigned char>(c) ^ 0xA5);
  return out;
}

bool OpenPty(Pty& pty, const SerialSettings& port) {
  pty.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty.master < 0 || ::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0) {
    std::perror("velmora-timersim: pseudo-terminal");
    return false;
  }
  const char* name = ::ptsname(pty.master);
  if (!name) {
    std::perror("velmora-timersim: ptsname");
    return false;
  }
  pty.path = name;
  pty.slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty.slave < 0) {
    std::perror("velmora-timersim: open slave");
    return false;
  }
  // Raw, so the line discipline neither echoes our lines back nor edits them.
  termios tio{};
  if (::tcgetattr(pty.slave, &tio) == 0) {
    ::cfmakeraw(&tio);
    SetTimerSettings(tio, port);
    ::tcsetattr(pty.slave, TCSANOW, &tio);
  }
  ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
  return true;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Sends a whole line. When the port's queue is full (nobody reads it), waits
// for the reader instead of dropping the rest: a cut line would merge with
// the next heat's line into one garbled heat. Returns false when stopped
// while waiting; the line is then only partly sent.
bool Send(const Pty& pty, const std::string& bytes) {
  std::size_t done = 0;
  bool told = false;
  while (done < bytes.size()) {
    ssize_t n = ::write(pty.master, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR)
      continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      std::perror("velmora-timersim: write");
      return false;
    }
    if (!told) {
      std::cerr << "velmora-timersim: the port's queue is full; waiting for it to be read\n";
      told = true;
    }
    pollfd out = {pty.master, POLLOUT, 0};
    if (stopRequested)
      return false;
    ::poll(&out, 1, 200);
  }
  std::cout << "sent: " << Printable(bytes) << std::endl;
  return true;
}

int DelayMs(SteadyTime now, SteadyTime at) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count();
  return ms < 0 ? 0 : static_cast<int>(ms > 1000 ? 1000 : ms);
}

std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

// The replay: a capture's lines with their own pauses, or a transcript's
// timer lines from the first Enter on.
struct Replay {
  std::vector<CaptureLine> lines;
  bool transcript = false;
  bool started = false;
};

bool LoadReplay(const Options& options, Replay& replay) {
  std::ifstream in(options.replay, std::ios::binary);
  if (!in) {
    std::cerr << "velmora-timersim: cannot read " << options.replay << ": " << std::strerror(errno)
              << "\n";
    return false;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  std::string error;
  if (LooksLikeTranscript(lines)) {
    std::vector<TranscriptStep> steps;
    if (!ParseTranscript(lines, steps, error)) {
      std::cerr << "velmora-timersim: " << options.replay << ": " << error << "\n";
      return false;
    }
    // A transcript's pauses from its times; lines without one follow shortly,
    // each in a read of its own. A longer gap than kLongestPause joins
    // excerpts of different sessions and is cut to it.
    constexpr double kLongestPause = 10;
    std::optional<double> previous;
    for (const TranscriptStep& step : steps) {
      if (step.FromTimer) {
        double pause = 0.05;
        if (step.At && previous && *step.At >= *previous)
          pause = std::min(*step.At - *previous, kLongestPause);
        replay.lines.push_back({pause / options.speed, step.Bytes + "\r\n"});
      }
      if (step.At)
        previous = step.At;
    }
    replay.transcript = true;
  } else if (!ParseCapture(lines, replay.lines, error)) {
    std::cerr << "velmora-timersim: " << options.replay << ": " << error << "\n";
    return false;
  }
  // Without a line to replay the simulator would quietly send random heats
  // instead, which is not what was asked for.
  if (replay.lines.empty()) {
    std::cerr << "velmora-timersim: " << options.replay << ": no line to replay\n";
    return false;
  }
  return true;
}

double SecondsSince(SteadyTime start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options))
    return 2;
  if (!options.heatText.empty()) {
    HeatResult heat;
    std::string error;
    if (!ParseTypedHeat(options.heatText, options.lanes, heat, error)) {
      std::cerr << "velmora-timersim: --heat: " << error << "\n";
      return 2;
    }
    options.heat = heat;
  }

  Replay replay;
  if (!options.replay.empty() && !LoadReplay(options, replay))
    return 1;
  replay.started = !replay.transcript;

  const TimerKindRow& row = TimerKindInfo(options.kind);
  Pty pty;
  if (!OpenPty(pty, row.Port))
    return 1;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  std::mt19937 random(options.seeded ? options.seed : std::random_device{}());
  SimSettings settings;
  settings.Kind = options.kind;
  settings.Lanes = options.lanes;
  settings.RaceSeconds = options.reply;
  settings.StuckLanes = options.stuck;
  settings.FixedHeat = options.heat;
  SimTimer timer(settings, random);

  std::cout << "velmora-timersim: " << TimerListName(options.kind) << " timer, " << options.lanes
            << " lanes, on " << pty.path << "\n"
            << "export VELMORA_EXTRA_PORTS=" << pty.path << "\n";
  if (!replay.lines.empty()) {
    std::cout << "Replaying " << replay.lines.size() << " lines from " << options.replay
              << (replay.transcript ? " on Enter" : "") << ".\n";
  } else if (options.kind == TimerKind::SmartLine) {
    std::cout << "Sends a heat after \"rg\" CR arrives, or on Enter.\n";
  } else {
    std::cout << "Press Enter to send a heat, or type its lane times first.\n";
  }
  std::cout << std::flush;

  const bool stdinIsTerminal = ::isatty(STDIN_FILENO);
  bool stdinOpen = true;
  bool announced = false;
  std::size_t replayNext = 0;
  const SteadyTime started = std::chrono::steady_clock::now();
  SteadyTime replayAt = replay.started && !replay.lines.empty()
                            ? started + Seconds(replay.lines[0].pause)
                            : SteadyTime::max();
  SteadyTime everyAt = options.every > 0 ? started + Seconds(options.every) : SteadyTime::max();

  // What the timer sends reaches the host as it was meant only at the
  // timer's settings.
  auto sendOut = [&](const std::string& bytes) {
    if (bytes.empty())
      return;
    Send(pty, HostSettingsMatch(pty, row.Port) ? bytes : Garbled(bytes));
  };
  auto sendResult = [&](const HeatResult& heat) {
    if (options.kind == TimerKind::TheJudge) {
      sendOut(HeatText(options.kind, heat, !announced));
    } else {
      sendOut(timer.RunHeat(heat));
    }
    announced = true;
  };
  auto sendHeat = [&]() { sendResult(timer.NextHeat()); };
  // An empty line sends a made-up heat; a line of times sends those.
  std::string typed;
  auto sendTyped = [&](const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
      sendHeat();
      return;
    }
    const std::string word = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    if (word == "open" || word == "close") {
      timer.SetGate(word == "close");
      std::cout << "The start gate is " << (word == "close" ? "closed" : "open") << "."
                << std::endl;
      return;
    }
    HeatResult heat;
    std::string error;
    if (ParseTypedHeat(line, options.lanes, heat, error)) {
      sendResult(heat);
    } else {
      std::cerr << "velmora-timersim: not sent: " << error << std::endl;
    }
  };

  while (!stopRequested) {
    SteadyTime now = std::chrono::steady_clock::now();
    if (now >= replayAt) {
      Send(pty, replay.lines[replayNext].bytes);
      ++replayNext;
      replayAt = replayNext < replay.lines.size() ? now + Seconds(replay.lines[replayNext].pause)
                                                  : SteadyTime::max();
      if (replayNext == replay.lines.size())
        std::cout << "Replay done." << std::endl;
      continue;
    }
    if (now >= everyAt) {
      sendHeat();
      everyAt = now + Seconds(options.every);
    }
    if (replay.lines.empty())
      sendOut(timer.Tick(SecondsSince(started)));
    const double due = timer.NextAt();
    SteadyTime timerAt = SteadyTime::max();
    if (replay.lines.empty() && due < 86400.0 * 365)
      timerAt = started + Seconds(due);
    SteadyTime next = std::min({replayAt, everyAt, timerAt});
    int timeout = next == SteadyTime::max() ? 1000 : DelayMs(now, next);

    pollfd fds[2] = {{pty.master, POLLIN, 0}, {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
    int ready = ::poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR)
        continue;
      std::perror("velmora-timersim: poll");
      return 1;
    }
    if (fds[0].revents & POLLIN) {
      char buffer[512];
      ssize_t n = ::read(pty.master, buffer, sizeof buffer);
      if (n > 0) {
        std::string bytes(buffer, static_cast<std::size_t>(n));
        const bool understood = HostSettingsMatch(pty, row.Port);
        std::cout << "received" << (understood ? "" : " at other port settings") << ": "
                  << Printable(bytes) << std::endl;
        if (understood && replay.lines.empty())
          sendOut(timer.Receive(bytes, SecondsSince(started)));
      }
    }
    if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
      char buffer[256];
      ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        stdinOpen = false;
        if (stdinIsTerminal)
          break;  // Ctrl-D
      } else if (!replay.lines.empty()) {
        // A transcript plays from the first Enter on.
        if (!replay.started && std::memchr(buffer, '\n', static_cast<std::size_t>(n))) {
          replay.started = true;
          replayAt = std::chrono::steady_clock::now() + Seconds(replay.lines[0].pause);
        }
      } else {
        typed.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = typed.find('\n')) != std::string::npos;) {
          const std::string line = typed.substr(0, end);
          typed.erase(0, end + 1);
          sendTyped(line);
        }
        if (typed.size() > 4096)
          typed.clear();  // no line end in sight: not a heat anyone typed
      }
    }
  }
  std::cout << "velmora-timersim: stopped" << std::endl;
  ::close(pty.slave);
  ::close(pty.master);
  return 0;
}
