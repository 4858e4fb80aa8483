/*
 * Turns heat results into the text each kind of timer sends over its serial line, and reads heats
 * typed by hand and captured lines for replay. A time is a whole count of ten-thousandths of a
 * second, and an empty optional is a car that did not finish. HeatText picks the format by kind.
 * Kinds that report each car are built from StartText, a CarText per car and EndText; the others
 * come from WholeHeatText. Keyed kinds print three decimals and rank only to that precision.
 */
#include "heat_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "hex_digits.h"

namespace velmora::timersim {
namespace {

constexpr int64_t kKeyedNotFinished = 99990;  // 9.999
constexpr int64_t kFieldNotFinished = 99999;  // 9.9999
// TheJudge reports a car that did not finish when its own timeout runs out:
// the timeout time, then DNF.
constexpr const char* kJudgeNotFinished = "25.0000   DNF";

// Splits raw into seconds and ten-thousandths: 30415 gives "3.0415" with four decimals and "3.041"
// with three; the last digit is cut, not rounded.
std::string Decimal(int64_t raw, int decimals) {
  char buffer[32];
  if (decimals == 3) {
    std::snprintf(buffer, sizeof buffer, "%lld.%03lld", static_cast<long long>(raw / 10000),
                  static_cast<long long>((raw % 10000) / 10));
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld.%04lld", static_cast<long long>(raw / 10000),
                  static_cast<long long>(raw % 10000));
  }
  return buffer;
}

// Lane indexes of the finishers, fastest first; equal times keep lane order.
std::vector<int> FinishOrder(const HeatResult& heat, bool keyed) {
  std::vector<int> order;
  for (int l = 0; l < static_cast<int>(heat.times.size()); ++l) {
    if (heat.times[l])
      order.push_back(l);
  }
  // Stable sort keeps lanes with equal times in lane order. Keyed comparison drops the fourth
  // decimal, so 30415 and 30412 both become 3041 and tie, and the lower lane goes first.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    int64_t ta = *heat.times[a], tb = *heat.times[b];
    if (keyed) {
      ta /= 10;
      tb /= 10;
    }
    return ta < tb;
  });
  return order;
}

bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i >= text.size())
      return false;
    switch (text[i]) {
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case 'x': {
        int hi = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        int lo = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
        if (hi < 0 || lo < 0)
          return false;
        // "\x0d" gives 0*16+13, a carriage return; i then steps past both digits.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

HeatResult RandomHeat(int lanes, std::mt19937& random) {
  // Times from 2.5000 to 4.5000 s; a car fails to finish when its draw from 0..19 is 0, one time
  // in twenty.
  std::uniform_int_distribution<int64_t> time(25000, 45000);
  std::uniform_int_distribution<int> finish(0, 19);
  HeatResult heat;
  for (int l = 0; l < lanes; ++l) {
    if (finish(random) == 0) {
      heat.times.emplace_back();
    } else {
      heat.times.emplace_back(time(random));
    }
  }
  return heat;
}

namespace {

// The time as the timer prints it: three decimals for the keyed kinds, with
// their own mark of a car that did not finish.
int64_t ShownTime(TimerKind kind, const std::optional<int64_t>& time) {
  bool keyed = kind == TimerKind::MicroWizard || kind == TimerKind::SmartLine ||
               kind == TimerKind::FastTrackP;
  if (!time)
    return keyed ? kKeyedNotFinished : kFieldNotFinished;
  // Keyed kinds lose the fourth decimal: 30415 becomes 30410.
  return keyed ? *time / 10 * 10 : *time;
}

}  // namespace

int64_t ReportedTime(TimerKind kind, const std::optional<int64_t>& time) {
  // Velmora reads the keyed kinds' 9.999 and TheJudge's DNF as a non-finish.
  if (!time && kind != TimerKind::NewBoldDTX000)
    return 0;
  return ShownTime(kind, time);
}

bool ParseTypedHeat(const std::string& text, int lanes, HeatResult& out, std::string& error) {
  out.times.clear();
  std::size_t at = 0;
  while (true) {
    // Words are split on spaces, tabs and carriage returns; "-" is a car that did not finish.
    at = text.find_first_not_of(" \t\r", at);
    if (at == std::string::npos)
      break;
    std::size_t end = text.find_first_of(" \t\r", at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end;
    if (word == "-") {
      out.times.emplace_back();
      continue;
    }
    // Digits with at most one point and four decimals: nothing a timer
    // could not print.
    const std::size_t point = word.find('.');
    const bool digitsOnly = word.find_first_not_of("0123456789.") == std::string::npos;
    const bool onePoint = point == word.rfind('.');
    const std::size_t decimals = point == std::string::npos ? 0 : word.size() - point - 1;
    const std::size_t whole = point == std::string::npos ? word.size() : point;
    // One or two whole digits and up to four decimals: "3.05" and "12" pass; ".5", "123" and
    // "3.12345" fail.
    if (!digitsOnly || !onePoint || decimals > 4 || whole < 1 || whole > 2) {
      error = "'" + word + "' is not a time from 0 to 99.9999 or '-'";
      return false;
    }
    // The fraction is padded to four digits: "3.05" gives 3*10000 + 500 = 30500.
    int64_t raw = std::atoll(word.substr(0, whole).c_str()) * 10000;
    std::string fraction = point == std::string::npos ? std::string() : word.substr(point + 1);
    fraction.resize(4, '0');
    raw += std::atoll(fraction.c_str());
    out.times.emplace_back(raw);
  }
  // The count is checked after all words, so the error can give the number found.
  if (static_cast<int>(out.times.size()) != lanes) {
    error = "a heat needs " + std::to_string(lanes) + " times, one per lane; " +
            std::to_string(out.times.size()) + " given";
    return false;
  }
  return true;
}

std::string HeatText(TimerKind kind, const HeatResult& heat, bool announceLanes) {
  const int lanes = static_cast<int>(heat.times.size());
  std::string out;
  switch (kind) {
    case TimerKind::MicroWizard:
    case TimerKind::SmartLine: {
      std::vector<int> place(lanes, 0);
      // Keyed order, so cars tied to three decimals are placed in lane order.
      std::vector<int> order = FinishOrder(heat, true);
      for (std::size_t k = 0; k < order.size(); ++k)
        place[order[k]] = static_cast<int>(k) + 1;
      for (int l = 0; l < lanes; ++l) {
        if (l)
          out += ' ';
        out += static_cast<char>('A' + l);
        out += '=';
        // A car that did not finish prints 9.999, and a space stands where its mark would be.
        out += Decimal(ShownTime(kind, heat.times[l]), 3);
        // '!' for first, '"' for second, and so on.
        out += place[l] ? static_cast<char>('!' + place[l] - 1) : ' ';
      }
      out += "\r\n";
      break;
    }
    case TimerKind::TheJudge:
      if (announceLanes)
        out += "Number of Lanes: " + std::to_string(lanes) + "\r\n";
      for (int l = 0; l < lanes; ++l) {
        out += "Lane " + std::to_string(l + 1) + "  " +
               (heat.times[l] ? Decimal(*heat.times[l], 4) : std::string(kJudgeNotFinished)) +
               "\r\n";
      }
      out += "Race Over\r\n";
      break;
    case TimerKind::NewBoldDTX000: {
      // Finishers fastest first, then non-finishers in lane order.
      std::vector<int> order = FinishOrder(heat, false);
      for (int l = 0; l < lanes; ++l) {
        if (!heat.times[l])
          order.push_back(l);
      }
      for (int l : order) {
        std::string field =
            std::to_string(l + 1) + " " + Decimal(ShownTime(kind, heat.times[l]), 4);
        // Each field is padded to 11 characters: "1 3.0415" has 8, so three spaces follow; the
        // last field's spaces are cut below.
        field.resize(11, ' ');
        out += field;
      }
      while (!out.empty() && out.back() == ' ')
        out.pop_back();
      out += "\r\n";
      break;
    }
    case TimerKind::NoTimer:
      break;
    default: {
      out += StartText(kind);
      if (ReportsEachCar(kind)) {
        std::vector<int> order = FinishOrder(heat, false);
        for (int l = 0; l < lanes; ++l) {
          if (!heat.times[l])
            order.push_back(l);
        }
        for (std::size_t k = 0; k < order.size(); ++k)
          out += CarText(kind, order[k], heat.times[order[k]], static_cast<int>(k) + 1);
        out += EndText(kind);
      } else {
        out += WholeHeatText(kind, heat);
      }
      break;
    }
  }
  return out;
}

bool ReportsEachCar(TimerKind kind) {
  switch (kind) {
    case TimerKind::DerbyMagic:
    case TimerKind::DerbyMagic9600:
    case TimerKind::DerbyTimer:
    case TimerKind::BertDrake:
    case TimerKind::JITRacemaster:
    case TimerKind::SuperTimerII:
      return true;
    default:
      break;
  }
  return false;
}

std::string StartText(TimerKind kind) {
  switch (kind) {
    case TimerKind::DerbyMagic:
    case TimerKind::DerbyMagic9600:
    case TimerKind::PDT:
    case TimerKind::BertDrake:
      return "B\r\n";
    case TimerKind::DerbyTimer:
      return "RACE\r\n";
    case TimerKind::ChampSRM:
      return "S\r\n";
    default:
      break;
  }
  return {};
}

std::string EndText(TimerKind kind) {
  switch (kind) {
    case TimerKind::DerbyTimer:
      return "FINISH\r\n";
    case TimerKind::BertDrake:
      return "E\r\n";
    case TimerKind::SuperTimerII:
      return "!\r\n";
    default:
      break;
  }
  return {};
}

std::string CarText(TimerKind kind, int lane, const std::optional<int64_t>& time, int place) {
  const std::string number = std::to_string(lane + 1);
  switch (kind) {
    case TimerKind::DerbyMagic:
    case TimerKind::DerbyMagic9600: {
      if (!time)
        return number + "=9.9999\r\n";
      // Places 1 to 6 as the punctuation after '!', then '*' and '@'.
      static constexpr char kMarks[] = {'!', '"', '#', '$', '%', '&', '*', '@'};
      // (place-1)%8 picks the mark: place 7 gets '*', place 9 wraps back to '!'.
      return number + "=" + Decimal(*time, 4) + kMarks[(place - 1) % 8] + "\r\n";
    }
    case TimerKind::DerbyTimer:
      return number + " " + (time ? Decimal(*time, 4) : std::string("0.0")) + "\r\n";
    case TimerKind::BertDrake:
      // A non-finish prints as 0.0000.
      return number + " " + Decimal(time.value_or(0), 4) + "\r\n";
    case TimerKind::JITRacemaster: {
      if (!time)
        return {};  // a car that did not finish is not reported
      static constexpr const char* kOrdinals[] = {"First", "Second", "Third",   "Fourth",
                                                  "Fifth", "Sixth",  "Seventh", "Eighth"};
      char text[128];
      // Ordinal left-aligned in 8 columns, lane number in 4, time right-aligned in 9.
      std::snprintf(text, sizeof text,
                    "%-8sPlace Single Lane Number: %4d    Time in Seconds: %9s\r\n",
                    kOrdinals[(place - 1) % 8], lane + 1, Decimal(*time, 4).c_str());
      return text;
    }
    case TimerKind::SuperTimerII:
      if (!time)
        return {};  // left out: it did not finish
      // The raw count is printed as a whole number: 30415 is sent as "30415".
      return "#" + number + "\r\n" + std::to_string(*time) + "\r\n";
    default:
      break;
  }
  return {};
}

std::string WholeHeatText(TimerKind kind, const HeatResult& heat) {
  const int lanes = static_cast<int>(heat.times.size());
  std::vector<int> place(lanes, 0);
  // Only FastTrackP ranks by the keyed three decimals here.
  std::vector<int> order = FinishOrder(heat, kind == TimerKind::FastTrackP);
  for (std::size_t k = 0; k < order.size(); ++k)
    place[order[k]] = static_cast<int>(k) + 1;
  std::string out;
  switch (kind) {
    case TimerKind::FastTrackP:
      // Only the winner is marked; every time is followed by two spaces,
      // the mark taking the place of one; lines end LF CR.
      for (int l = 0; l < lanes; ++l) {
        out += static_cast<char>('A' + l);
        out += '=';
        out += Decimal(ShownTime(kind, heat.times[l]), 3);
        out += place[l] == 1 ? "! " : "  ";
      }
      // Trailing spaces are cut, so the line ends right after the last time or its mark.
      while (!out.empty() && out.back() == ' ')
        out.pop_back();
      return out + "\n\r";
    case TimerKind::ChampSRM:
      for (int l = 0; l < lanes; ++l) {
        if (l)
          out += ' ';
        out += std::to_string(l + 1) + "=" +
               (heat.times[l] ? Decimal(*heat.times[l], 4) : std::string("9.9999"));
        out += place[l] ? static_cast<char>('!' + place[l] - 1) : ' ';
      }
      return out + "\r\n";
    case TimerKind::PDT:
      // Every lane in lane order; the null time for a car that did not finish.
      for (int l = 0; l < lanes; ++l) {
        out += std::to_string(l + 1) + " - " +
               (heat.times[l] ? Decimal(*heat.times[l], 4) : std::string("99.9990")) + "\r\n";
      }
      return out;
    case TimerKind::NewBoldDT8000: {
      for (int l = 0; l < lanes; ++l) {
        // Finishers stay fastest first; non-finishers are appended in lane order.
        if (!heat.times[l])
          order.push_back(l);
      }
      for (int l : order) {
        if (!out.empty())
          out += "  ";
        // A car that did not finish is a slot of its own: lane 0.
        out += heat.times[l] ? std::to_string(l + 1) + " " + Decimal(*heat.times[l], 4)
                             : std::string("0 0.0000");
      }
      return out + "\r\n";
    }
    default:
      break;
  }
  return {};
}

bool ParseCapture(const std::vector<std::string>& lines, std::vector<CaptureLine>& out,
                  std::string& error) {
  out.clear();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    // The CR is dropped so files with CRLF endings parse the same; blank lines and '#' lines are
    // skipped.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == '#')
      continue;
    CaptureLine item;
    std::string text = line;
    std::size_t tab = line.find('\t');
    if (tab != std::string::npos) {
      std::string delay = line.substr(0, tab);
      char* end = nullptr;
      // The part before a tab becomes a pause only if all of it is a number from 0 up to 86400;
      // otherwise the whole line, tab included, is sent.
      double seconds = std::strtod(delay.c_str(), &end);
      if (!delay.empty() && end == delay.c_str() + delay.size() && seconds >= 0 &&
          seconds < 86400) {
        item.pause = seconds;
        text = line.substr(tab + 1);
      }
    }
    if (!Unescape(text, item.bytes)) {
      error = "line " + std::to_string(n + 1) + ": bad escape in \"" + text + "\"";
      return false;
    }
    // A line not ending in CR LF gets one, so "A=3.041!" is sent as "A=3.041!\r\n".
    if (item.bytes.size() < 2 || item.bytes.compare(item.bytes.size() - 2, 2, "\r\n") != 0) {
      item.bytes += "\r\n";
    }
    out.push_back(std::move(item));
  }
  return true;
}

}  // namespace velmora::timersim
