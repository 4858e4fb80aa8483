// The request reader: what it accepts, what it refuses with which answer,
// and that every limit holds however the bytes arrive.
#include <gtest/gtest.h>

#include <string>

#include "http_request_parser.h"
#include "web_site.h"

namespace velmora::web {
namespace {

// One head to parse and its expected outcome; a nonzero status is what ErrorStatus must report
// after the parser fails.
struct HeadCase {
  const char* name;
  std::string head;
  int status;  // 0: accepted
};

class RequestHeads : public ::testing::TestWithParam<HeadCase> {};

// Fed whole, and fed a byte at a time: the answer is the same.
TEST_P(RequestHeads, AcceptedOrRefusedAsHttpSays) {
  const HeadCase& c = GetParam();
  for (bool byteByByte : {false, true}) {
    HttpRequestParser parser;
    ParseState state = ParseState::NeedMore;
    if (byteByByte) {
      for (char ch : c.head) {
        state = parser.Feed(std::string_view(&ch, 1));
        // Bytes after the first final state are not fed, so a refused head with trailing bytes,
        // such as the POST body, is judged only on what came before.
        if (state != ParseState::NeedMore)
          break;
      }
    } else {
      state = parser.Feed(c.head);
    }
    if (c.status == 0) {
      EXPECT_EQ(state, ParseState::Complete) << c.name << " byte by byte " << byteByByte;
    } else {
      EXPECT_EQ(state, ParseState::Failed) << c.name << " byte by byte " << byteByByte;
      EXPECT_EQ(parser.ErrorStatus(), c.status) << c.name;
    }
  }
}

// HTTP/1.1 heads need exactly one Host field; most rows add this one, and the "no host" and "two
// hosts" rows test the rule.
const std::string kHost = "Host: x\r\n";

// Expected statuses by kind: 405 for a known method other than GET or HEAD, 501 for an unknown or
// lower-case one, 505 for an unsupported version, 414 for a request line over the limit, 431 for
// fields over it, and 400 for anything else malformed, including a body announced on GET. Rows
// without any line end, such as the endless request line, must be refused before a head could be
// complete.
INSTANTIATE_TEST_SUITE_P(
    Heads, RequestHeads,
    ::testing::Values(
        HeadCase{"get", "GET /now HTTP/1.1\r\n" + kHost + "\r\n", 0},
        HeadCase{"head", "HEAD / HTTP/1.1\r\n" + kHost + "\r\n", 0},
        HeadCase{"http10 without host", "GET / HTTP/1.0\r\n\r\n", 0},
        HeadCase{"query", "GET /api/events?view=now HTTP/1.1\r\n" + kHost + "\r\n", 0},
        HeadCase{"empty body length", "GET / HTTP/1.1\r\n" + kHost + "Content-Length: 0\r\n\r\n",
                 0},
        HeadCase{"obs-text value", "GET / HTTP/1.1\r\n" + kHost + "X-N: caf\xE9\r\n\r\n", 0},
        HeadCase{"post", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 5\r\n\r\nhello", 405},
        HeadCase{"put", "PUT /now HTTP/1.1\r\n" + kHost + "\r\n", 405},
        HeadCase{"delete", "DELETE /now HTTP/1.1\r\n" + kHost + "\r\n", 405},
        HeadCase{"options star", "OPTIONS * HTTP/1.1\r\n" + kHost + "\r\n", 405},
        HeadCase{"unknown method", "BREW / HTTP/1.1\r\n" + kHost + "\r\n", 501},
        HeadCase{"lower case method", "get / HTTP/1.1\r\n" + kHost + "\r\n", 501},
        HeadCase{"absolute url", "GET http://evil/../../etc/passwd HTTP/1.1\r\n" + kHost + "\r\n",
                 400},
        HeadCase{"no path", "GET now HTTP/1.1\r\n" + kHost + "\r\n", 400},
        HeadCase{"fragment", "GET /now#x HTTP/1.1\r\n" + kHost + "\r\n", 400},
        HeadCase{"http2", "GET / HTTP/2.0\r\n" + kHost + "\r\n", 505},
        HeadCase{"http12", "GET / HTTP/1.2\r\n" + kHost + "\r\n", 505},
        HeadCase{"garbage version", "GET / HTTX/1.1\r\n" + kHost + "\r\n", 400},
        HeadCase{"no version", "GET /\r\n" + kHost + "\r\n", 400},
        HeadCase{"double space", "GET  / HTTP/1.1\r\n" + kHost + "\r\n", 400},
        HeadCase{"tab in target", "GET /a\tb HTTP/1.1\r\n" + kHost + "\r\n", 400},
        HeadCase{"binary line", std::string("\x16\x03\x01\x02\x00\x01\r\n\r\n", 10), 400},
        // Refused as soon as the bytes cannot start a request, not at the time limit.
        HeadCase{"binary without line end", std::string("\x16\x03\x01\x00", 4), 400},
        HeadCase{"control in unfinished line", "GET /\x01", 400},
        HeadCase{"lone cr in unfinished line", "GET /a\rb", 400},
        HeadCase{"bare lf request line", "GET / HTTP/1.1\n" + kHost + "\r\n", 400},
        HeadCase{"bare lf field", "GET / HTTP/1.1\r\nHost: x\nX: y\r\n\r\n", 400},
        HeadCase{"leading empty line", "\r\nGET / HTTP/1.1\r\n" + kHost + "\r\n", 400},
        HeadCase{"no host", "GET / HTTP/1.1\r\n\r\n", 400},
        HeadCase{"two hosts", "GET / HTTP/1.1\r\n" + kHost + kHost + "\r\n", 400},
        HeadCase{"space before colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
        HeadCase{"folded field", "GET / HTTP/1.1\r\n" + kHost + "X: a\r\n b\r\n\r\n", 400},
        HeadCase{"no colon", "GET / HTTP/1.1\r\n" + kHost + "Nonsense\r\n\r\n", 400},
        HeadCase{"control in value", "GET / HTTP/1.1\r\n" + kHost + "X: a\x01z\r\n\r\n", 400},
        HeadCase{"body announced", "GET / HTTP/1.1\r\n" + kHost + "Content-Length: 10\r\n\r\n",
                 400},
        HeadCase{"chunked", "GET / HTTP/1.1\r\n" + kHost + "Transfer-Encoding: chunked\r\n\r\n",
                 400},
        HeadCase{"request line too long",
                 "GET /" + std::string(3000, 'a') + " HTTP/1.1\r\n" + kHost + "\r\n", 414},
        HeadCase{"endless request line", "GET /" + std::string(5000, 'a'), 414},
        HeadCase{"huge field",
                 "GET / HTTP/1.1\r\n" + kHost + "X: " + std::string(9000, 'b') + "\r\n\r\n", 431},
        HeadCase{"endless fields", "GET / HTTP/1.1\r\n" + kHost + "X: " + std::string(20000, 'b'),
                 431}),
    [](const ::testing::TestParamInfo<HeadCase>& row) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // an underscore: "http10 without host" becomes "http10_without_host".
      std::string name = row.param.name;
      for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(RequestParser, FieldsConnectionAndPipelining) {
  HttpRequestParser parser;
  const std::string two =
      "GET /now?x=1 HTTP/1.1\r\nHOST: a\r\nConnection: Keep-Alive, Upgrade\r\nX-Empty:\r\n\r\n"
      "GET /standings HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
  // Both requests arrive in one Feed; the parser stops at the end of the first and reports it.
  ASSERT_EQ(parser.Feed(two), ParseState::Complete);
  EXPECT_EQ(parser.Request().Method, "GET");
  EXPECT_EQ(parser.Request().Target, "/now?x=1");
  // Field names match without regard to case: HOST is found as host.
  ASSERT_NE(parser.Request().Field("host"), nullptr);
  EXPECT_EQ(*parser.Request().Field("host"), "a");
  EXPECT_EQ(*parser.Request().Field("x-empty"), "");
  // Keep-Alive counts even inside a list with Upgrade.
  EXPECT_TRUE(parser.Request().KeepAlive);
  // The second request was read with the first and comes out on Reset.
  ASSERT_EQ(parser.Reset(), ParseState::Complete);
  EXPECT_EQ(parser.Request().Target, "/standings");
  EXPECT_FALSE(parser.Request().KeepAlive);
  // With nothing left buffered, Reset gives NeedMore and no new request has started.
  EXPECT_EQ(parser.Reset(), ParseState::NeedMore);
  EXPECT_FALSE(parser.Started());

  HttpRequestParser http10;
  ASSERT_EQ(http10.Feed("GET / HTTP/1.0\r\n\r\n"), ParseState::Complete);
  // HTTP/1.0 without a Connection field is not kept alive.
  EXPECT_FALSE(http10.Request().KeepAlive);
}

TEST(RequestParser, FieldCountAndSizeLimits) {
  HttpLimits limits;
  // Four fields allowed: Host plus X0, X1 and X2 make exactly four, and X9 is a fifth.
  limits.MaxHeaderFields = 4;
  std::string head = "GET / HTTP/1.1\r\n" + kHost;
  for (int i = 0; i < 3; ++i)
    head += "X" + std::to_string(i) + ": v\r\n";
  HttpRequestParser atLimit(limits);
  EXPECT_EQ(atLimit.Feed(head + "\r\n"), ParseState::Complete);
  HttpRequestParser overLimit(limits);
  EXPECT_EQ(overLimit.Feed(head + "X9: v\r\n\r\n"), ParseState::Failed);
  EXPECT_EQ(overLimit.ErrorStatus(), 431);

  // A head of exactly the size limit passes; one byte more does not.
  limits = HttpLimits{};
  const std::string start = "GET / HTTP/1.1\r\n" + kHost + "X: ";
  // The head is start, fill and four closing bytes; start is 16 + 9 + 3 = 28 bytes, so fill is
  // MaxHeadBytes − 32 and the whole head is exactly MaxHeadBytes.
  const std::string fill(limits.MaxHeadBytes - start.size() - 4, 'z');
  HttpRequestParser exact(limits);
  EXPECT_EQ(exact.Feed(start + fill + "\r\n\r\n"), ParseState::Complete);
  HttpRequestParser over(limits);
  EXPECT_EQ(over.Feed(start + fill + "z\r\n\r\n"), ParseState::Failed);
  EXPECT_EQ(over.ErrorStatus(), 431);

  // Thousands of fields arriving a few at a time stop at the limit.
  HttpRequestParser flood;
  ParseState state = flood.Feed("GET / HTTP/1.1\r\n" + kHost);
  // The loop stops at the first answer other than NeedMore; 5000 rounds bound it should the parser
  // never fail.
  for (int i = 0; i < 5000 && state == ParseState::NeedMore; ++i)
    state = flood.Feed("A: b\r\n");
  EXPECT_EQ(state, ParseState::Failed);
  EXPECT_EQ(flood.ErrorStatus(), 431);
}

struct TargetCase {
  const char* target;
  bool ok;
  const char* path;
};

// Percent escapes are decoded before the path is checked, so %2e%2e counts as a step up; encoded
// slashes and backslashes, dot segments, NUL and CR/LF bytes, and malformed escapes, including one
// in the query, are refused. Path never includes the query.
TEST(DecodeTarget, OnlyCleanPathsPass) {
  const TargetCase cases[] = {
      {"/", true, "/"},
      {"/now", true, "/now"},
      {"/n%6Fw", true, "/now"},
      {"/api/events?view=now&x", true, "/api/events"},
      {"/../etc/passwd", false, ""},
      {"/assets/../../etc/passwd", false, ""},
      {"/%2e%2e/%2e%2e/etc/passwd", false, ""},
      {"/%2E%2E", false, ""},
      {"/assets/%2e%2e%2fsecret", false, ""},
      {"/assets%2fstyle.css", false, ""},
      {"/.", false, ""},
      {"/assets/./style.css", false, ""},
      {"/a%5c..%5cb", false, ""},
      {"/%00", false, ""},
      {"/%0d%0aSet-Cookie:x", false, ""},
      {"/%zz", false, ""},
      {"/%4", false, ""},
      {"/%", false, ""},
      {"/x?view=%", false, ""},
      {"/...", true, "/..."},  // a name, not a step up
  };
  for (const TargetCase& c : cases) {
    const DecodedTarget decoded = DecodeTarget(c.target);
    EXPECT_EQ(decoded.Ok, c.ok) << c.target;
    if (c.ok) {
      EXPECT_EQ(decoded.Path, c.path) << c.target;
    }
  }
  // "name=a+b%21" decodes to "a b!", with + as a space; "=x", having an empty name, is dropped, so
  // four parts give three pairs; "flag" without = gets an empty value.
  const DecodedTarget query = DecodeTarget("/api/events?view=kiosk&name=a+b%21&=x&flag");
  ASSERT_EQ(query.Query.size(), 3u);
  EXPECT_EQ(query.Query[0], (std::pair<std::string, std::string>{"view", "kiosk"}));
  EXPECT_EQ(query.Query[1].second, "a b!");
  EXPECT_EQ(query.Query[2], (std::pair<std::string, std::string>{"flag", ""}));
}

}  // namespace
}  // namespace velmora::web
