/*
 * Escapes text for the web display and shares no state between calls. HtmlEscape swaps markup
 * characters for references and drops control bytes other than tab. JsonQuote escapes quotes,
 * backslashes, controls and < > & in the ASCII range, and copies valid UTF-8 sequences whole.
 * EventFrame builds one event record.
 */
#include "web_text.h"

#include <cstdint>
#include <cstdio>

#include "utf8_text.h"

namespace velmora::web {

namespace {

void AppendUnicodeEscape(std::string& out, unsigned code) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
  out += buffer;
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // The unsigned cast lets bytes 0x80 and above through unchanged, so UTF-8 survives while
        // 0x0A, for example, is dropped.
        if ((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) || c == '\t')
          out += c;
        break;
    }
  }
  return out;
}

std::string JsonQuote(std::string_view utf8) {
  std::string out = "\"";
  out.reserve(utf8.size() + 2);
  for (size_t i = 0; i < utf8.size();) {
    const char c = utf8[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const size_t length = Utf8SequenceLength(utf8, i);
      // A length of 0 marks an invalid sequence: only its first byte becomes U+FFFD, and scanning
      // resumes at the next byte.
      if (length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(utf8.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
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
      case '<':
      case '>':
      case '&':
        AppendUnicodeEscape(out, byte);
        break;
      default:
        if (byte < 0x20 || byte == 0x7F)
          AppendUnicodeEscape(out, byte);
        else
          out += c;
        break;
    }
    ++i;
  }
  out += '"';
  return out;
}

std::string EventFrame(uint64_t id, std::string_view event, std::string_view data) {
  std::string frame = "id: " + std::to_string(id) + "\nevent: ";
  frame.append(event);
  frame += '\n';
  size_t start = 0;
  // Running to data.size() gives the last line its data line, so empty data still yields one
  // "data: " line.
  for (size_t i = 0; i <= data.size(); ++i) {
    if (i == data.size() || data[i] == '\n' || data[i] == '\r') {
      frame += "data: ";
      frame.append(data.substr(start, i - start));
      frame += '\n';
      // CRLF counts as one break, so "a\r\nb" gives two data lines, not three.
      if (i + 1 < data.size() && data[i] == '\r' && data[i + 1] == '\n')
        ++i;
      start = i + 1;
    }
  }
  frame += '\n';
  return frame;
}

}  // namespace velmora::web
