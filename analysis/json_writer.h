// A small JSON writer for the figures Velmora hands to other programs.
//
// Race texts are 8-bit and read as Latin-1, the way the race displays show
// them: every byte is the character of the same code (0xE9 is U+00E9). The
// output is plain ASCII: quotes, backslashes, control characters, DEL and
// every byte above 127 are escaped (\", \\, \n, \u00e9, ...), so it is valid
// UTF-8 JSON whatever the race's names hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The quoted JSON string of an 8-bit Latin-1 text.
std::string JsonString(std::string_view latin1);
// Ten significant digits, more than the figures are worth and few enough
// that the last bits of a computation do not show; null for NaN and the
// infinities, which JSON cannot hold.
std::string JsonNumber(double value);

// Builds one JSON value, indented by two spaces per level. Members and
// elements are separated as they are added; a key is given before each
// member's value.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view latin1);
  JsonWriter& String(std::string_view latin1);
  JsonWriter& Number(double value);
  JsonWriter& Integer(int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // The text written so far, ended by a line feed once the value is whole.
  std::string Text() const;

 private:
  void BeforeValue();
  void Close(char bracket);
  void NewLine();

  std::string out_;
  std::vector<bool> hasItems_;  // per open object or array
  bool afterKey_ = false;
};

}  // namespace velmora
