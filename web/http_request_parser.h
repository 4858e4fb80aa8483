// A strict reader of HTTP/1.1 request heads for a read-only server: the
// request line and the header fields, nothing else. Bodies are never read,
// so a request that announces one is refused; every limit is checked while
// the bytes arrive, so no client can make it hold more than the limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::web {

struct HttpLimits {
  size_t MaxRequestLine = 2048;  // bytes of the request line, CRLF excluded
  size_t MaxHeadBytes = 8192;    // the whole head: request line, fields, blank line
  size_t MaxHeaderFields = 32;
};

struct HttpRequest {
  std::string Method;                                       // "GET" or "HEAD"
  std::string Target;                                       // as sent: starts with "/"
  int Minor = 1;                                            // HTTP/1.<Minor>, 0 or 1
  std::vector<std::pair<std::string, std::string>> Fields;  // names in lower case
  bool KeepAlive = true;  // the connection may carry another request

  // The value of the first field of that (lower case) name, or nullptr.
  const std::string* Field(std::string_view lowerName) const;
};

enum class ParseState {
  NeedMore,  // nothing wrong so far; feed more bytes
  Complete,  // Request() holds a request; Leftover() the bytes after its head
  Failed,    // ErrorStatus() tells the answer; the connection is to be closed
};

class HttpRequestParser {
 public:
  explicit HttpRequestParser(HttpLimits limits = {}) : limits_(limits) {}

  // Adds bytes of the connection. Once Complete or Failed, further bytes are
  // ignored until Reset.
  ParseState Feed(std::string_view bytes);
  ParseState State() const { return state_; }

  const HttpRequest& Request() const { return request_; }
  // 400 malformed, 405 a method the server refuses, 414 request line too
  // long, 431 head too large or too many fields, 501 unknown method, 505
  // another HTTP version.
  int ErrorStatus() const { return error_; }
  // Bytes received after the completed head (a pipelined request).
  const std::string& Leftover() const { return leftover_; }
  // True once any byte of the current request has arrived.
  bool Started() const { return !buffer_.empty() || state_ != ParseState::NeedMore; }

  // Starts on the next request with the leftover bytes of the last one.
  ParseState Reset();

 private:
  ParseState Fail(int status);
  ParseState ParseRequestLine(std::string_view line);
  ParseState ParseHead();
  ParseState ParseField(std::string_view line);
  ParseState CheckFields();

  HttpLimits limits_;
  ParseState state_ = ParseState::NeedMore;
  int error_ = 0;
  std::string buffer_;
  size_t scanned_ = 0;  // bytes of buffer_ already searched for line ends
  bool lineDone_ = false;
  HttpRequest request_;
  std::string leftover_;
};

// True for the characters of a token (method and field names).
bool IsTokenChar(char c);

}  // namespace velmora::web
