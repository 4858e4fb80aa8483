/*
 * Escapes Latin-1 text byte by byte into ASCII JSON strings and formats numbers, while JsonWriter
 * appends to one text buffer. A stack of flags, one per open object or array, records whether that
 * container already holds an item. BeforeValue uses the top flag to place commas and indentation,
 * and afterKey_ keeps the value that follows a Key on the key's line. Callers must pair each Begin
 * with its End and give a Key before each object member's value.
 */
#include "json_writer.h"

#include <cmath>

#include "hex_digits.h"
#include "number_text.h"

namespace velmora {

std::string JsonString(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + 2);
  out += '"';
  for (char ch : latin1) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          out += "\\u00";
          out += kLowerHexDigits[c >> 4];
          out += kLowerHexDigits[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
        break;
    }
  }
  out += '"';
  return out;
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value))
    return "null";
  // -0 compares equal to 0, so it is written as 0 instead of the "-0" that to_chars would give.
  if (value == 0)
    return "0";  // also for -0
  return SignificantDigits(value, 10);
}

void JsonWriter::NewLine() {
  out_ += '\n';
  out_.append(hasItems_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
  // The value right after a Key takes no comma, because the key already claimed the container's
  // slot.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // At top level no container is open, so nothing is separated or indented.
  if (!hasItems_.empty()) {
    if (hasItems_.back())
      out_ += ',';
    hasItems_.back() = true;
    NewLine();
  }
}

void JsonWriter::Close(char bracket) {
  // An empty container closes as {} or [] on the same line. A filled one closes on a new line at
  // the parent's indent, because the flag is popped before NewLine measures the depth.
  const bool hadItems = !hasItems_.empty() && hasItems_.back();
  if (!hasItems_.empty())
    hasItems_.pop_back();
  if (hadItems)
    NewLine();
  out_ += bracket;
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  hasItems_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  Close('}');
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  hasItems_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  Close(']');
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view latin1) {
  BeforeValue();
  out_ += JsonString(latin1);
  out_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view latin1) {
  BeforeValue();
  out_ += JsonString(latin1);
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  BeforeValue();
  out_ += JsonNumber(value);
  return *this;
}

JsonWriter& JsonWriter::Integer(int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

std::string JsonWriter::Text() const {
  // The line feed is added only when no container is left open and something was written.
  return hasItems_.empty() && !out_.empty() ? out_ + '\n' : out_;
}

}  // namespace velmora
