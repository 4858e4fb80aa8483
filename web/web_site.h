// What the web display answers: the routes, the headers every answer
// carries, and the events of the live channel. Plain code run on the
// server's thread; it reads only the state handed to it, and renders each
// page at most once per state.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audience_scene.h"
#include "http_request_parser.h"
#include "race_snapshot.h"
#include "web_pages.h"

namespace velmora::web {

// What the server shows: the latest snapshot, the audience window's scene,
// and a serial that grows with every change of either.
struct WebState {
  std::shared_ptr<const RaceSnapshot> Snapshot;  // null shows "No race yet"
  AudienceScene Scene = AudienceScene::NowRacing;
  uint64_t Serial = 0;
};

// What a live client receives after every change: a small state record, the
// whole race as JSON, or the fragment of a page.
enum class LiveChannel { State, Race, Now, Standings, Heats, Kiosk };

struct WebReply {
  int Status = 200;
  std::string Head;                          // status line, fields, blank line
  std::shared_ptr<const std::string> Body;   // left out for HEAD
  bool Close = false;                        // close once sent
  bool Live = false;                         // keep the connection for events
  LiveChannel Channel = LiveChannel::State;  // when Live
};

// A request path and its query, decoded; Ok false for a target that is not
// a clean path (bad escapes, NUL or control bytes, "." or ".." segments,
// backslashes, an escaped slash).
struct DecodedTarget {
  bool Ok = false;
  std::string Path;
  std::vector<std::pair<std::string, std::string>> Query;
};
DecodedTarget DecodeTarget(std::string_view target);

// "200 OK", "404 Not Found", ...
std::string_view StatusText(int status);

class WebSite {
 public:
  WebSite();

  void SetState(WebState state);
  const WebState& State() const { return state_; }

  // The answer to a request the parser read.
  WebReply Answer(const HttpRequest& request);
  // The answer to a request the parser refused with `status`; always closes.
  static WebReply Refusal(int status);
  // 503, for a connection beyond the server's limit.
  static const std::string& BusyReply();

  // The event of a live channel at the current state, made once per state.
  std::shared_ptr<const std::string> Event(LiveChannel channel);
  // What a live client receives first: the reconnection delay, then Event().
  std::string LiveStart(LiveChannel channel);

 private:
  std::shared_ptr<const std::string> Page(WebView view);
  std::shared_ptr<const std::string> RaceJsonBody();
  const RaceSnapshot& Snapshot() const;

  WebState state_;
  RaceSnapshot empty_;
  std::array<std::shared_ptr<const std::string>, 5> pages_;
  std::shared_ptr<const std::string> raceJson_;
  std::array<std::shared_ptr<const std::string>, 6> events_;
  std::map<std::string_view, std::shared_ptr<const std::string>> assets_;
};

}  // namespace velmora::web
