/*
 * Parses transcripts of a host talking to a timer. ParseTranscript walks the lines, drops a
 * trailing CR and an optional time stamp through ReadTime, skips comments and remarks, and turns
 * each H> or T< line into a TranscriptStep whose bytes come from StepBytes. LooksLikeTranscript
 * decides from the first meaningful line, and TimerLines rebuilds the timer's side with CR LF line
 * ends.
 */
#include "transcript.h"

#include <cstdlib>

namespace velmora::timersim {
namespace {

// "[+hh:mm:ss.mmm] " at the start of a line: the seconds, and the rest.
bool ReadTime(std::string& line, std::optional<double>& at) {
  // A line without a stamp is not an error: at stays unset and the line is unchanged.
  if (line.rfind("[+", 0) != 0)
    return true;
  const std::size_t close = line.find(']');
  if (close == std::string::npos)
    return false;
  const std::string stamp = line.substr(2, close - 2);
  int hours = 0;
  int minutes = 0;
  double seconds = 0;
  char colon1 = 0;
  char colon2 = 0;
  const char* text = stamp.c_str();
  char* end = nullptr;
  // strtol and strtod leave end on the first unread character, so each colon is checked where its
  // number stopped; "01:02:03.5" gives 3600 + 120 + 3.5 = 3723.5 seconds.
  hours = static_cast<int>(std::strtol(text, &end, 10));
  colon1 = *end;
  // When no colon was found, end does not move, so parsing never reads past the terminator.
  minutes = static_cast<int>(std::strtol(end + (colon1 ? 1 : 0), &end, 10));
  colon2 = *end;
  seconds = std::strtod(end + (colon2 ? 1 : 0), &end);
  if (colon1 != ':' || colon2 != ':' || *end != '\0')
    return false;
  at = hours * 3600.0 + minutes * 60.0 + seconds;
  // The stamp and the spaces after it are dropped, so the caller sees "H>" or "T<" first.
  line = line.substr(close + 1);
  while (!line.empty() && line.front() == ' ')
    line.erase(0, 1);
  return true;
}

// The text of a step: its remark ("  ..  ...") removed, the named bytes put
// in, unknown values left out. `unknownOnly` tells a text made only of
// unknown values.
std::string StepBytes(std::string text, bool& unknownOnly) {
  // Only two spaces followed by ".." start a remark, so ".." inside the text stays.
  const std::size_t remark = text.find("  ..");
  if (remark != std::string::npos)
    text.erase(remark);
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  std::string out;
  bool unknown = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '<' with no later '>' is copied as a plain character.
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string::npos) {
        const std::string name = text.substr(i + 1, close - i - 1);
        if (name == "CR") {
          out += '\r';
        } else if (name == "LF") {
          out += '\n';
        } else if (name == "SP") {
          out += ' ';
        } else if (name == "ESC") {
          out += '\x1b';
        } else {
          unknown = true;
        }
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  // Spaces alone count as empty, so "<x> <y>" is skipped, while "<CR>" alone gives a carriage
  // return and is kept.
  unknownOnly = unknown && out.find_first_not_of(' ') == std::string::npos;
  return out;
}

}  // namespace

bool LooksLikeTranscript(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // The first line that is not blank, a comment or a remark decides the answer.
    if (line.empty() || line[0] == '#' || line.rfind("..", 0) == 0)
      continue;
    return line.rfind("H>", 0) == 0 || line.rfind("T<", 0) == 0 || line.rfind("[+", 0) == 0;
  }
  return false;
}

bool ParseTranscript(const std::vector<std::string>& lines, std::vector<TranscriptStep>& out,
                     std::string& error) {
  out.clear();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    // Drops the trailing CR of a file with CR LF line ends.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    TranscriptStep step;
    // The time is read before the comment check, so a comment or remark may carry a stamp too.
    if (!ReadTime(line, step.At)) {
      error = "line " + std::to_string(n + 1) + ": a time is not [+hh:mm:ss.mmm]";
      return false;
    }
    if (line.empty() || line[0] == '#' || line.rfind("..", 0) == 0)
      continue;
    const bool timer = line.rfind("T<", 0) == 0;
    if (!timer && line.rfind("H>", 0) != 0) {
      error = "line " + std::to_string(n + 1) + ": neither \"T<\", \"H>\", \"..\" nor a comment";
      return false;
    }
    // Drops the two-character marker and at most one space after it.
    std::string text = line.substr(2);
    if (!text.empty() && text[0] == ' ')
      text.erase(0, 1);
    bool unknownOnly = false;
    step.FromTimer = timer;
    step.Bytes = StepBytes(text, unknownOnly);
    if (unknownOnly)
      continue;  // a line whose content nobody knows is not sent
    out.push_back(std::move(step));
  }
  return true;
}

std::vector<std::string> TimerLines(const std::vector<TranscriptStep>& steps) {
  std::vector<std::string> lines;
  for (const TranscriptStep& step : steps) {
    // Host steps are left out.
    if (step.FromTimer)
      lines.push_back(step.Bytes + "\r\n");
  }
  return lines;
}

}  // namespace velmora::timersim
