/*
 * Reads one request head in steps as Feed receives bytes. The request line is parsed as soon as
 * its CRLF arrives. The rest is searched for the blank line from where the last search stopped.
 * ParseHead then splits the head into field lines, and CheckFields applies the rules that span
 * several fields. Every failure goes through Fail, which records the status and drops the buffered
 * bytes. Reset starts the next request from whatever followed the last head.
 */
#include "http_request_parser.h"

#include <algorithm>
#include <array>

namespace velmora::web {

namespace {

constexpr std::string_view kCrlf = "\r\n";

// Methods of HTTP that this server knows and refuses with 405.
constexpr std::array<std::string_view, 7> kRefusedMethods = {"POST",    "PUT",   "DELETE", "PATCH",
                                                             "OPTIONS", "TRACE", "CONNECT"};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view TrimOws(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// Tab, space and visible ASCII, plus every byte from 0x80 up; other control bytes and DEL are
// refused.
bool IsFieldValueChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '\t' || (byte >= 0x20 && byte != 0x7F);
}

// Visible ASCII only, so a space or control byte can never be part of a target.
bool IsTargetChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte < 0x7F;
}

// The comma-separated tokens of a Connection field, in lower case.
bool HasConnectionOption(std::string_view value, std::string_view option) {
  // The loop also runs when start equals the size, so the token after a final comma is still
  // checked; "keep-alive, Close" yields "keep-alive" then "close".
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(',', start);
    if (end == std::string_view::npos)
      end = value.size();
    if (Lower(TrimOws(value.substr(start, end - start))) == option)
      return true;
    start = end + 1;
  }
  return false;
}

// False once the start of a request line cannot begin a valid one: a
// method of token characters, then visible ASCII and spaces, a lone CR last.
bool PlausibleRequestLine(std::string_view start) {
  size_t i = 0;
  while (i < start.size() && IsTokenChar(start[i]))
    ++i;
  if (i < start.size() && start[i] != ' ')
    return false;
  // A CR passes only as the last byte, since its LF may come in the next Feed; "GET /a\r" passes,
  // "GET\t/" fails at the tab.
  for (; i < start.size(); ++i) {
    const auto byte = static_cast<unsigned char>(start[i]);
    const bool lastCr = start[i] == '\r' && i + 1 == start.size();
    if ((byte < 0x20 || byte >= 0x7F) && !lastCr)
      return false;
  }
  return true;
}

}  // namespace

bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Returns the first match; names were stored in lower case, so a mixed-case argument never
// matches.
const std::string* HttpRequest::Field(std::string_view lowerName) const {
  for (const auto& [name, value] : Fields) {
    if (name == lowerName)
      return &value;
  }
  return nullptr;
}

ParseState HttpRequestParser::Fail(int status) {
  error_ = status;
  state_ = ParseState::Failed;
  // Started stays true after this because the state is no longer NeedMore.
  buffer_.clear();
  leftover_.clear();
  return state_;
}

ParseState HttpRequestParser::Reset() {
  // The leftover is taken before the fields are cleared and then fed as the new request's first
  // bytes, so the result may already be Complete.
  std::string rest = std::move(leftover_);
  state_ = ParseState::NeedMore;
  error_ = 0;
  buffer_.clear();
  scanned_ = 0;
  lineDone_ = false;
  request_ = HttpRequest{};
  leftover_.clear();
  return rest.empty() ? state_ : Feed(rest);
}

ParseState HttpRequestParser::Feed(std::string_view bytes) {
  if (state_ != ParseState::NeedMore)
    return state_;
  // Never hold more than the head may be; a longer head fails below anyway.
  const size_t room = limits_.MaxHeadBytes + 1 - std::min(buffer_.size(), limits_.MaxHeadBytes);
  const std::string_view taken = bytes.substr(0, room);
  buffer_.append(taken);

  if (!lineDone_) {
    const size_t end = buffer_.find(kCrlf);
    if (end == std::string::npos) {
      if (buffer_.size() > limits_.MaxRequestLine)
        return Fail(414);
      // A byte no request line holds fails at once, not at the time limit.
      if (!PlausibleRequestLine(buffer_))
        return Fail(400);
      return state_;
    }
    if (end > limits_.MaxRequestLine)
      return Fail(414);
    if (ParseRequestLine(std::string_view(buffer_).substr(0, end)) == ParseState::Failed)
      return state_;
    lineDone_ = true;
    scanned_ = end + 2;
  }

  // The head ends with an empty line.
  const size_t from = scanned_ >= 2 ? scanned_ - 2 : 0;
  const size_t end = buffer_.find("\r\n\r\n", from);
  if (end == std::string::npos) {
    if (buffer_.size() > limits_.MaxHeadBytes)
      return Fail(431);
    // The next search starts two bytes before this mark, so a terminator split across calls is
    // still found; max never moves it back before the field lines.
    scanned_ = std::max(scanned_, buffer_.size() >= 2 ? buffer_.size() - 2 : 0);
    return state_;
  }
  if (end + 4 > limits_.MaxHeadBytes)
    return Fail(431);
  // The leftover holds the bytes after the blank line that were already buffered, followed by
  // those beyond the room.
  leftover_ = buffer_.substr(end + 4);
  leftover_.append(bytes.substr(taken.size()));
  buffer_.resize(end + 2);  // the head, each line ended by CRLF
  return ParseHead();
}

ParseState HttpRequestParser::ParseRequestLine(std::string_view line) {
  // The target lies between the first and last space; a single space leaves no version and fails.
  const size_t firstSpace = line.find(' ');
  const size_t lastSpace = line.rfind(' ');
  if (firstSpace == std::string_view::npos || firstSpace == lastSpace)
    return Fail(400);
  const std::string_view method = line.substr(0, firstSpace);
  const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  const std::string_view version = line.substr(lastSpace + 1);
  if (method.empty() || !std::all_of(method.begin(), method.end(), IsTokenChar))
    return Fail(400);
  if (target.empty() || !std::all_of(target.begin(), target.end(), IsTargetChar))
    return Fail(400);
  // A well-shaped version other than 1.0 or 1.1, such as "HTTP/2.0", gets 505 instead of 400.
  if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' ||
      version[5] < '0' || version[5] > '9' || version[7] < '0' || version[7] > '9')
    return Fail(400);
  if (version[5] != '1' || (version[7] != '0' && version[7] != '1'))
    return Fail(505);
  // The method is judged before the target's shape, so "POST * HTTP/1.1" gets 405.
  if (method != "GET" && method != "HEAD") {
    const bool known =
        std::find(kRefusedMethods.begin(), kRefusedMethods.end(), method) != kRefusedMethods.end();
    return Fail(known ? 405 : 501);
  }
  // Only paths: no absolute address, no "*", no fragment.
  if (target.front() != '/' || target.find('#') != std::string_view::npos)
    return Fail(400);
  request_.Method = std::string(method);
  request_.Target = std::string(target);
  request_.Minor = version[7] - '0';
  return state_;
}

ParseState HttpRequestParser::ParseHead() {
  std::string_view head(buffer_);
  // The resized buffer ends in CRLF, so every find succeeds; with no fields the loop is skipped.
  size_t start = head.find(kCrlf) + 2;
  while (start < head.size()) {
    const size_t end = head.find(kCrlf, start);
    const std::string_view line = head.substr(start, end - start);
    if (ParseField(line) == ParseState::Failed)
      return state_;
    start = end + 2;
  }
  if (CheckFields() == ParseState::Failed)
    return state_;
  buffer_.clear();
  state_ = ParseState::Complete;
  return state_;
}

ParseState HttpRequestParser::ParseField(std::string_view line) {
  // Checked before adding, so the field after MaxHeaderFields fails with 431.
  if (request_.Fields.size() >= limits_.MaxHeaderFields)
    return Fail(431);
  // A lone CR or LF inside a line, or a folded line, is not HTTP/1.1.
  if (line.find_first_of("\r\n") != std::string_view::npos)
    return Fail(400);
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return Fail(400);
  const std::string_view name = line.substr(0, colon);
  // A space before the colon, or a line starting with whitespace, fails here.
  if (!std::all_of(name.begin(), name.end(), IsTokenChar))
    return Fail(400);
  const std::string_view value = TrimOws(line.substr(colon + 1));
  if (!std::all_of(value.begin(), value.end(), IsFieldValueChar))
    return Fail(400);
  request_.Fields.emplace_back(Lower(name), std::string(value));
  return state_;
}

ParseState HttpRequestParser::CheckFields() {
  size_t hosts = 0;
  // Content-Length passes only as the exact text "0" ("00" fails); Transfer-Encoding fails with
  // any value.
  for (const auto& [name, value] : request_.Fields) {
    if (name == "host")
      ++hosts;
    // No body is read, so none may be announced.
    if (name == "transfer-encoding" || (name == "content-length" && value != "0"))
      return Fail(400);
  }
  // HTTP/1.1 needs exactly one Host; 1.0 may have none but not two.
  if (hosts > 1 || (request_.Minor == 1 && hosts == 0))
    return Fail(400);
  // 1.0 closes by default. Connection fields apply in order, so a later one overrides an earlier
  // one, and within one field "close" beats "keep-alive".
  bool close = request_.Minor == 0;
  for (const auto& [name, value] : request_.Fields) {
    if (name != "connection")
      continue;
    if (HasConnectionOption(value, "close"))
      close = true;
    else if (HasConnectionOption(value, "keep-alive"))
      close = false;
  }
  request_.KeepAlive = !close;
  return state_;
}

}  // namespace velmora::web
