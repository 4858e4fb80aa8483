// Turns the bytes of a serial timer into lines. A line is everything up to
// and including the first terminator (carriage return + line feed unless the
// timer kind says otherwise); bytes may arrive in pieces of any size, a
// terminator split between two reads included.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class LineAssembler {
 public:
  // A timer sends lines of a few dozen bytes. Junk without any terminator is
  // not kept beyond this many bytes, so a babbling device cannot grow the
  // buffer without bound; the bytes dropped would only have formed one
  // over-long junk line.
  static constexpr std::size_t kMaxPending = 65536;

  // An empty terminator is taken as CR LF.
  explicit LineAssembler(std::string terminator = "\r\n");
  const std::string& Terminator() const { return terminator_; }

  // Appends bytes and returns every line that is now complete, in order,
  // each ending with the terminator.
  std::vector<std::string> Append(std::string_view bytes);

  // Bytes received after the last complete line.
  const std::string& Pending() const { return buffer_; }
  // The bytes after the last complete line as a line of their own, the
  // terminator added (a timer that ended an answer with no line end, after
  // a silence); nothing when there are none.
  std::optional<std::string> TakePending();
  void Clear();

 private:
  std::string terminator_;
  std::string buffer_;
  std::size_t scanned_ = 0;  // the buffer before this index holds no terminator
};

}  // namespace velmora
