#include "line_assembler.h"

#include <utility>

namespace velmora {

LineAssembler::LineAssembler(std::string terminator)
    : terminator_(terminator.empty() ? std::string("\r\n") : std::move(terminator)) {}

std::vector<std::string> LineAssembler::Append(std::string_view bytes) {
  std::vector<std::string> lines;
  buffer_.append(bytes);
  std::size_t start = 0;
  // A terminator may start in the bytes already scanned (CR, then LF).
  const std::size_t overlap = terminator_.size() - 1;
  std::size_t from = scanned_ > overlap ? scanned_ - overlap : 0;
  while (true) {
    std::size_t end = buffer_.find(terminator_, from);
    if (end == std::string::npos)
      break;
    lines.emplace_back(buffer_, start, end + terminator_.size() - start);
    start = end + terminator_.size();
    from = start;
  }
  buffer_.erase(0, start);
  if (buffer_.size() > kMaxPending) {
    // Keep the last bytes: they may begin a terminator whose rest follows.
    buffer_.erase(0, buffer_.size() - overlap);
  }
  scanned_ = buffer_.size();
  return lines;
}

std::optional<std::string> LineAssembler::TakePending() {
  if (buffer_.empty())
    return std::nullopt;
  std::string line = buffer_ + terminator_;
  Clear();
  return line;
}

void LineAssembler::Clear() {
  buffer_.clear();
  scanned_ = 0;
}

}  // namespace velmora
