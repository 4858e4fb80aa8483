// The rules for 8-bit lines: CR LF, LF or CR ends a line and a final line
// end does not start another line; a line splits into fields at a delimiter.
// The core reads no file: storage reads the bytes (text_file.h) and hands
// the lines over. Header-only, like errors.h, so that the schedule editor's
// small library can share it without linking the core.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// The n-th (1-based) field of `line` split at `delimiter`; a trailing
// delimiter is optional, fields past the last one are empty, and an empty
// line is a line of empty fields. The result points into `line`.
inline std::string_view FieldView(char delimiter, std::string_view line, int n) {
  // The line reads as if one delimiter were appended when it does not end
  // with one.
  const bool appended = line.empty() || line.back() != delimiter;
  std::string_view field;
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    size_t at = start <= line.size() ? line.find(delimiter, start) : std::string_view::npos;
    if (at == std::string_view::npos) {
      if (!appended || start > line.size())
        return std::string_view();
      at = line.size();
    }
    field = line.substr(start, at - start);
    start = at + 1;
  }
  return field;
}

inline std::string FieldOfLine(char delimiter, std::string_view line, int n) {
  return std::string(FieldView(delimiter, line, n));
}

// The lines of a text, kept as its bytes and the offset where each line
// starts: four bytes a line besides the text itself, so that even a file of
// nothing but line ends costs a small multiple of its size.
class TextLines {
 public:
  TextLines() = default;

  // Splits `bytes` at CR LF, LF or CR.
  explicit TextLines(std::string bytes) : bytes_(std::move(bytes)) {
    CheckSize(bytes_.size());
    const size_t size = bytes_.size();
    size_t count = 0;
    for (size_t i = 0; i < size; ++i) {
      if (bytes_[i] == '\r' || bytes_[i] == '\n') {
        ++count;
        if (bytes_[i] == '\r' && i + 1 < size && bytes_[i + 1] == '\n')
          ++i;
      }
    }
    const bool unterminated = size > 0 && bytes_[size - 1] != '\r' && bytes_[size - 1] != '\n';
    if (unterminated)
      ++count;
    if (count == 0)
      return;
    starts_.reserve(count + 1);
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
      if (bytes_[i] == '\r' || bytes_[i] == '\n') {
        starts_.push_back(static_cast<uint32_t>(start));
        if (bytes_[i] == '\r' && i + 1 < size && bytes_[i + 1] == '\n')
          ++i;
        start = i + 1;
      }
    }
    if (unterminated)
      starts_.push_back(static_cast<uint32_t>(start));
    starts_.push_back(static_cast<uint32_t>(size));
  }

  // Lines given one by one; a line may hold any byte, line breaks included.
  static TextLines FromLines(const std::vector<std::string>& lines) {
    TextLines text;
    size_t total = 0;
    for (const std::string& line : lines)
      total += line.size() + 1;
    CheckSize(total);
    text.separated_ = true;
    text.bytes_.reserve(total);
    text.starts_.reserve(lines.size() + 1);
    for (const std::string& line : lines) {
      text.starts_.push_back(static_cast<uint32_t>(text.bytes_.size()));
      text.bytes_ += line;
      text.bytes_ += '\n';
    }
    text.starts_.push_back(static_cast<uint32_t>(text.bytes_.size()));
    return text;
  }

  size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  bool empty() const { return starts_.empty(); }

  std::string_view operator[](size_t i) const {
    const size_t begin = starts_[i];
    size_t end = starts_[i + 1];
    if (separated_) {
      --end;
    } else if (end > begin && (bytes_[end - 1] == '\n' || bytes_[end - 1] == '\r')) {
      // A line holds no CR or LF, so these belong to its line end.
      --end;
      if (bytes_[end] == '\n' && end > begin && bytes_[end - 1] == '\r')
        --end;
    }
    return std::string_view(bytes_).substr(begin, end - begin);
  }

  std::vector<std::string> ToVector() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (size_t i = 0; i < size(); ++i)
      lines.emplace_back((*this)[i]);
    return lines;
  }

 private:
  static void CheckSize(size_t size) {
    if (size >= std::numeric_limits<uint32_t>::max())
      throw std::length_error("text too large for its line offsets");
  }

  std::string bytes_;
  std::vector<uint32_t> starts_;  // where each line starts, then the end of the text
  bool separated_ = false;        // FromLines: every line is followed by one byte
};

inline std::vector<std::string> SplitTextLines(const std::string& bytes) {
  return TextLines(bytes).ToVector();
}

}  // namespace velmora
