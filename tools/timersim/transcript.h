// Transcripts of a host talking to a timer, in the notation of Velmora's
// timer notes (tests/data/timers): "H> " what the host sends, "T< " one line
// the timer sends, ".." remarks, "#" comments, an optional "[+hh:mm:ss.mmm]"
// time before either. <CR>, <LF>, <SP> and <ESC> stand for their bytes; any
// other <...> is a value the transcript does not know: it is left out, and a
// timer line made only of such values is skipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::timersim {

struct TranscriptStep {
  bool FromTimer = true;     // T< (the timer's line) or H> (the host's bytes)
  std::string Bytes;         // a timer line without its line end
  std::optional<double> At;  // seconds since midnight when the transcript gives it
};

// The steps of a transcript, in order. Returns false and sets `error` for a
// line that is neither a step, a remark nor a comment.
bool ParseTranscript(const std::vector<std::string>& lines, std::vector<TranscriptStep>& out,
                     std::string& error);

// Whether the lines look like a transcript rather than a capture file
// (their first step starts with "H>", "T<" or a time in brackets).
bool LooksLikeTranscript(const std::vector<std::string>& lines);

// The timer's lines only, each as the timer sends it: the text and CR LF.
std::vector<std::string> TimerLines(const std::vector<TranscriptStep>& steps);

}  // namespace velmora::timersim
