/*
 * Turns each parsed request into a reply from the latest WebState handed over by the worker.
 * Pages, the race JSON and live events are built lazily and cached until SetState receives a
 * different state. Embedded assets are cached by name for the life of the site. Request targets
 * are percent-decoded and rejected when the path could step outside its segments, and every reply
 * head built here carries the same security fields.
 */
#include "web_site.h"

#include "hex_digits.h"
#include "race_json.h"
#include "web_assets.h"
#include "web_text.h"

namespace velmora::web {

namespace {

// Scripts, styles, images and connections may come only from this server; framing, form submission
// and base changes are all refused.
constexpr std::string_view kSecurityFields =
    "X-Content-Type-Options: nosniff\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Content-Security-Policy: default-src 'none'; style-src 'self'; script-src 'self'; "
    "img-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'\r\n";

// Percent-decoding; false for a broken escape, or for an escaped slash
// when `refuseSlash` (it would hide a segment from the path checks).
// `plusIsSpace` for queries.
bool PercentDecode(std::string_view text, bool plusIsSpace, bool refuseSlash, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += plusIsSpace && text[i] == '+' ? ' ' : text[i];
      continue;
    }
    // A '%' needs two characters after it, so a trailing "%4" fails.
    if (i + 2 >= text.size())
      return false;
    const int high = HexDigitValue(text[i + 1]);
    const int low = HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0)
      return false;
    const char decoded = static_cast<char>(high * 16 + low);
    // For example, "a%2F..%2Fb" fails here instead of becoming "a/../b".
    if (refuseSlash && decoded == '/')
      return false;
    out += decoded;
    i += 2;
  }
  return true;
}

std::string Head(int status, std::string_view contentType, size_t length, bool close,
                 std::string_view cacheControl = "no-store") {
  // Builds the status line and fields. A 405 reply also names the allowed methods, and the
  // Connection field follows close.
  std::string head = "HTTP/1.1 " + std::string(StatusText(status)) + "\r\n";
  if (!contentType.empty())
    head += "Content-Type: " + std::string(contentType) + "\r\n";
  head += "Content-Length: " + std::to_string(length) + "\r\n";
  head += "Cache-Control: " + std::string(cacheControl) + "\r\n";
  head += kSecurityFields;
  if (status == 405)
    head += "Allow: GET, HEAD\r\n";
  head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  return head;
}

WebReply Reply(int status, std::string_view contentType, std::shared_ptr<const std::string> body,
               bool close, std::string_view cacheControl = "no-store") {
  WebReply reply;
  reply.Status = status;
  reply.Close = close;
  // A null body, as in the 204 favicon reply, gives Content-Length 0.
  reply.Head = Head(status, contentType, body ? body->size() : 0, close, cacheControl);
  reply.Body = std::move(body);
  return reply;
}

std::shared_ptr<const std::string> Text(std::string text) {
  return std::make_shared<const std::string>(std::move(text));
}

WebReply ErrorReply(int status, bool close) {
  return Reply(status, "text/plain; charset=utf-8", Text(std::string(StatusText(status)) + "\n"),
               close);
}

bool ChannelFromKey(std::string_view key, LiveChannel& channel) {
  // The key's index is cast to LiveChannel, so this array's order must match the enum's; "heats"
  // becomes index 4.
  static constexpr std::array<std::string_view, 6> kKeys = {"state",     "race",  "now",
                                                            "standings", "heats", "kiosk"};
  for (size_t i = 0; i < kKeys.size(); ++i) {
    if (kKeys[i] == key) {
      channel = static_cast<LiveChannel>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

DecodedTarget DecodeTarget(std::string_view target) {
  DecodedTarget decoded;
  const size_t question = target.find('?');
  const std::string_view rawPath = target.substr(0, question);
  std::string path;
  // Any failure returns the default result, whose Ok is false.
  if (!PercentDecode(rawPath, false, true, path) || path.empty() || path.front() != '/')
    return decoded;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes, DEL and backslashes are refused outright.
    if (byte < 0x20 || byte == 0x7F || c == '\\')
      return decoded;
  }
  // Checks each segment between slashes. "/a/../b" fails, while empty segments such as the one in
  // "/a//b" pass; for "/" the single empty segment is checked and the loop ends.
  for (size_t start = 1; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    const std::string_view segment = std::string_view(path).substr(start, end - start);
    if (segment == "." || segment == "..")
      return decoded;
    start = end + 1;
  }
  if (question != std::string_view::npos) {
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
      const size_t amp = query.find('&');
      const std::string_view pair = query.substr(0, amp);
      const size_t equals = pair.find('=');
      std::string key, value;
      // A pair without '=' gets an empty value, and pairs with an empty key, as from "&&", are
      // dropped. In queries '+' becomes a space.
      if (!PercentDecode(pair.substr(0, equals), true, false, key) ||
          (equals != std::string_view::npos &&
           !PercentDecode(pair.substr(equals + 1), true, false, value)))
        return decoded;
      if (!key.empty())
        decoded.Query.emplace_back(std::move(key), std::move(value));
      query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
  }
  decoded.Path = std::move(path);
  decoded.Ok = true;
  return decoded;
}

std::string_view StatusText(int status) {
  switch (status) {
    case 200:
      return "200 OK";
    case 204:
      return "204 No Content";
    case 400:
      return "400 Bad Request";
    case 404:
      return "404 Not Found";
    case 405:
      return "405 Method Not Allowed";
    case 408:
      return "408 Request Timeout";
    case 414:
      return "414 URI Too Long";
    case 431:
      return "431 Request Header Fields Too Large";
    case 501:
      return "501 Not Implemented";
    case 503:
      return "503 Service Unavailable";
    case 505:
      return "505 HTTP Version Not Supported";
    default:
      return "500 Internal Server Error";
  }
}

WebSite::WebSite() = default;

const RaceSnapshot& WebSite::Snapshot() const {
  return state_.Snapshot ? *state_.Snapshot : empty_;
}

void WebSite::SetState(WebState state) {
  // An identical state keeps every cache; any difference in serial, snapshot pointer or scene
  // clears them all.
  if (state.Serial == state_.Serial && state.Snapshot == state_.Snapshot &&
      state.Scene == state_.Scene)
    return;
  state_ = std::move(state);
  pages_ = {};
  raceJson_.reset();
  events_ = {};
}

std::shared_ptr<const std::string> WebSite::Page(WebView view) {
  // One slot per view, built on first request and reused until the state changes.
  auto& page = pages_[static_cast<size_t>(view)];
  if (!page)
    page = Text(PageHtml(view, Snapshot(), state_.Scene, state_.Serial));
  return page;
}

std::shared_ptr<const std::string> WebSite::RaceJsonBody() {
  if (!raceJson_)
    raceJson_ = Text(RaceJson(Snapshot(), state_.Scene, state_.Serial));
  return raceJson_;
}

std::shared_ptr<const std::string> WebSite::Event(LiveChannel channel) {
  auto& event = events_[static_cast<size_t>(channel)];
  if (event)
    return event;
  std::string data;
  switch (channel) {
    case LiveChannel::State:
      data = StateJson(Snapshot(), state_.Scene, state_.Serial);
      break;
    case LiveChannel::Race:
      data = RaceJson(Snapshot(), state_.Scene, state_.Serial);
      break;
    case LiveChannel::Now:
      data = ViewFragment(WebView::Now, Snapshot(), state_.Scene);
      break;
    case LiveChannel::Standings:
      data = ViewFragment(WebView::Standings, Snapshot(), state_.Scene);
      break;
    case LiveChannel::Heats:
      data = ViewFragment(WebView::Heats, Snapshot(), state_.Scene);
      break;
    case LiveChannel::Kiosk:
      data = ViewFragment(WebView::Kiosk, Snapshot(), state_.Scene);
      break;
  }
  // The serial goes to EventFrame together with the event name "update".
  event = Text(EventFrame(state_.Serial, "update", data));
  return event;
}

std::string WebSite::LiveStart(LiveChannel channel) {
  // Each stream starts with the retry field followed by the current event, so a new client gets
  // the state at once.
  return "retry: 3000\n\n" + *Event(channel);
}

WebReply WebSite::Refusal(int status) {
  return ErrorReply(status, true);
}

const std::string& WebSite::BusyReply() {
  // Built once on first use; later refusals reuse the same string.
  static const std::string busy = [] {
    const WebReply reply = ErrorReply(503, true);
    return reply.Head + *reply.Body;
  }();
  return busy;
}

WebReply WebSite::Answer(const HttpRequest& request) {
  const bool close = !request.KeepAlive;
  const DecodedTarget target = DecodeTarget(request.Target);
  // A target that fails decoding always closes the connection.
  if (!target.Ok)
    return ErrorReply(400, true);
  const std::string& path = target.Path;
  static constexpr std::array<std::pair<std::string_view, WebView>, 5> kPages = {{
      {"/", WebView::Home},
      {"/now", WebView::Now},
      {"/standings", WebView::Standings},
      {"/heats", WebView::Heats},
      {"/kiosk", WebView::Kiosk},
  }};
  for (const auto& [route, view] : kPages) {
    if (path == route)
      return Reply(200, "text/html; charset=utf-8", Page(view), close);
  }
  if (path == "/api/race")
    return Reply(200, "application/json", RaceJsonBody(), close);
  if (path == "/api/events") {
    LiveChannel channel = LiveChannel::State;
    // Each view key is checked. An unknown one fails the whole request, and when several valid
    // ones are given, the last wins.
    for (const auto& [key, value] : target.Query) {
      if (key == "view" && !ChannelFromKey(value, channel))
        return ErrorReply(400, close);
    }
    // The stream has no length: it ends when the connection does.
    WebReply reply;
    // Only GET streams; HEAD gets the stream's head and then a close, with no body.
    reply.Live = request.Method == "GET";
    reply.Close = !reply.Live;
    reply.Channel = channel;
    reply.Head =
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n"
        "Cache-Control: no-store\r\n" +
        std::string(kSecurityFields) +
        (reply.Live ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n");
    return reply;
  }
  constexpr std::string_view kAssets = "/assets/";
  if (path.rfind(kAssets, 0) == 0) {
    if (const EmbeddedAsset* asset = FindAsset(std::string_view(path).substr(kAssets.size()))) {
      // An asset's body is copied into a shared string once per name and kept across state
      // changes.
      auto& body = assets_[asset->Name];
      if (!body)
        body = Text(std::string(asset->Data));
      return Reply(200, asset->ContentType, body, close, "no-cache");
    }
  }
  constexpr std::string_view kSwatch = "/swatch/";
  // Accepts only "/swatch/" plus six characters plus ".svg", the form LaneLabel writes. If
  // SwatchSvg returns an empty string, the request falls through to 404.
  if (path.rfind(kSwatch, 0) == 0 && path.size() == kSwatch.size() + 10 &&
      path.compare(path.size() - 4, 4, ".svg") == 0) {
    std::string svg = SwatchSvg(std::string_view(path).substr(kSwatch.size(), 6));
    if (!svg.empty())
      return Reply(200, "image/svg+xml", Text(std::move(svg)), close, "max-age=86400");
  }
  if (path == "/favicon.ico")
    return Reply(204, "", nullptr, close, "max-age=86400");
  // Anything unmatched gets 404, keeping or closing the connection as the request asked.
  return ErrorReply(404, close);
}

}  // namespace velmora::web
