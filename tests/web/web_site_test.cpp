// The web display's answers without a network: routes, headers, pages,
// JSON and events, and that no race text reaches a page or JSON unescaped.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "race_builder.h"
#include "race_json.h"
#include "race_module.h"
#include "race_snapshot.h"
#include "web_assets.h"
#include "web_pages.h"
#include "web_site.h"
#include "web_text.h"

namespace velmora::web {
namespace {

using velmora::testing::MakeRace;
using velmora::testing::Seconds;

// Holds each character the HTML escaper rewrites (<, >, ", & and '), so one string tests them all.
constexpr const char* kEvil = "<script>alert(\"x\")</script>&'";

// A race whose every text a person typed is markup.
std::shared_ptr<const RaceSnapshot> EvilSnapshot() {
  RaceState race = MakeRace(3, 2, {{1, 2}, {3, 1}});
  race.RaceName = kEvil;
  race.VehicleType = kEvil;
  race.GroupNames = {kEvil};
  race.Lanes = {{kEvil, 0x0000FF}, {kEvil, 0x00FF00}};
  for (TCar& car : race.Cars.Items) {
    car.CarName = kEvil;
    car.RacerName = kEvil;
    car.CarNumber = kEvil;
    // Group 0 is the only entry of GroupNames, so the group name is markup too.
    car.Group = 0;
  }
  race.Rounds[0].Name = kEvil;
  race.Rounds[0].Heats[0].Times = {Seconds(3.1), Seconds(3.2)};
  race.Rounds[0].Heats[0].Places = {1, 2};
  race.Rounds[0].Heats[0].Raced = true;
  // Standings are computed after the heat is marked raced, so the standings views are built from a
  // race that has a result.
  ComputeStandings(race);
  return std::make_shared<const RaceSnapshot>(MakeRaceSnapshot(race, {}, 3));
}

WebSite SiteWith(std::shared_ptr<const RaceSnapshot> snapshot, AudienceScene scene,
                 uint64_t serial) {
  WebSite site;
  site.SetState({std::move(snapshot), scene, serial});
  return site;
}

// Only method and target are set; the HEAD checks pass the method.
HttpRequest Get(const std::string& target, const std::string& method = "GET") {
  HttpRequest request;
  request.Method = method;
  request.Target = target;
  return request;
}

// Every page route and live channel is checked under each of the four scenes.
TEST(WebSite, NoRaceTextIsEverMarkup) {
  const auto snapshot = EvilSnapshot();
  for (AudienceScene scene : {AudienceScene::NowRacing, AudienceScene::Standings,
                              AudienceScene::RoundResults, AudienceScene::FinalsPodium}) {
    WebSite site = SiteWith(snapshot, scene, 1);
    for (const char* path : {"/", "/now", "/standings", "/heats", "/kiosk", "/api/race"}) {
      const WebReply reply = site.Answer(Get(path));
      ASSERT_EQ(reply.Status, 200) << path;
      const std::string& body = *reply.Body;
      EXPECT_EQ(body.find("<script>"), std::string::npos) << path;
      // The quoted x followed by a parenthesis must not appear raw, which shows the quotes were
      // rewritten.
      EXPECT_EQ(body.find("\"x\")"), std::string::npos) << path;
      if (std::string(path) != "/api/race") {
        // Pages must carry the entity form, with ' as &#39;.
        EXPECT_NE(body.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;&#39;"),
                  std::string::npos)
            << path;
      } else {
        EXPECT_NE(body.find("\\u003cscript\\u003ealert(\\\"x\\\")"), std::string::npos);
      }
    }
    for (LiveChannel channel : {LiveChannel::State, LiveChannel::Race, LiveChannel::Now,
                                LiveChannel::Standings, LiveChannel::Heats, LiveChannel::Kiosk}) {
      EXPECT_EQ(site.Event(channel)->find("<script>"), std::string::npos);
    }
  }
}

TEST(WebSite, PagesShowTheRace) {
  RaceState race = MakeRace(3, 2, {{1, 2}, {3, 1}});
  race.RaceName = "Pack 7";
  race.Lanes = {{"Red", 0x0000FF}, {"Blue", 0xFF0000}};
  race.Cars.Items[0].RacerName = "Ann Smith";
  race.Rounds[0].Heats[0].Times = {Seconds(3.1), Seconds(3.25)};
  race.Rounds[0].Heats[0].Places = {1, 2};
  race.Rounds[0].Heats[0].Raced = true;
  ComputeStandings(race);
  // Serial 4 given here is what data-version="4" and "serial":4 below must show.
  WebSite site = SiteWith(std::make_shared<const RaceSnapshot>(MakeRaceSnapshot(race, {}, 1)),
                          AudienceScene::NowRacing, 4);
  const std::string now = *site.Answer(Get("/now")).Body;
  // "3.25" checks that the second decimal is kept and not rounded away.
  for (const char* text : {"Pack 7", "Round 1, heat 1 of 2", "Ann Smith", "3.1", "3.25", "1st",
                           "2nd", "On deck: Round 1, heat 2 of 2", "/swatch/FF0000.svg",
                           "data-view=\"now\"", "data-version=\"4\"", "/assets/live.js"}) {
    EXPECT_NE(now.find(text), std::string::npos) << text;
  }
  const std::string standings = *site.Answer(Get("/standings")).Body;
  EXPECT_NE(standings.find("Avg Time"), std::string::npos);
  EXPECT_LT(standings.find("Car 1"), standings.find("Car 2"));
  const std::string json = *site.Answer(Get("/api/race")).Body;
  // The Blue lane's value 0xFF0000 must appear as #FF0000 here and as FF0000 in the swatch path on
  // the page.
  for (const char* text : {"\"race\":\"Pack 7\"", "\"color\":\"#FF0000\"", "\"time\":\"3.25\"",
                           "\"onShow\":{\"round\":1,\"heat\":1}", "\"serial\":4",
                           "\"finalsRaced\":false", "\"withdrawn\":false"}) {
    EXPECT_NE(json.find(text), std::string::npos) << text;
  }

  // Without any race the pages still answer.
  WebSite empty;
  EXPECT_NE(empty.Answer(Get("/now")).Body->find("No race yet"), std::string::npos);
  EXPECT_EQ(empty.Answer(Get("/api/race")).Status, 200);
}

struct RouteCase {
  const char* target;
  int status;
  const char* contentType;
};

// Besides the status, each reply, errors included, must carry the matching Content-Type, a
// Content-Length equal to the body size, nosniff, the CSP header, and a head ending in exactly one
// blank line.
TEST(WebSite, RoutesAndTheirHeaders) {
  WebSite site = SiteWith(EvilSnapshot(), AudienceScene::NowRacing, 1);
  // Lowercase hex is accepted in a swatch name, but a non-hex digit or any suffix after .svg is
  // refused. Paths are case-sensitive with no trailing slash allowed; encoded dots and markup in a
  // query are 400, not 404.
  const RouteCase cases[] = {
      {"/", 200, "text/html; charset=utf-8"},
      {"/kiosk", 200, "text/html; charset=utf-8"},
      {"/api/race", 200, "application/json"},
      {"/assets/style.css", 200, "text/css; charset=utf-8"},
      {"/assets/live.js", 200, "text/javascript; charset=utf-8"},
      {"/swatch/00FF7f.svg", 200, "image/svg+xml"},
      {"/swatch/00FF7G.svg", 404, "text/plain; charset=utf-8"},
      {"/swatch/00FF7F.svgx", 404, "text/plain; charset=utf-8"},
      {"/assets/", 404, "text/plain; charset=utf-8"},
      {"/assets/missing.js", 404, "text/plain; charset=utf-8"},
      {"/etc/passwd", 404, "text/plain; charset=utf-8"},
      {"/NOW", 404, "text/plain; charset=utf-8"},
      {"/now/", 404, "text/plain; charset=utf-8"},
      {"/%2e%2e/etc/passwd", 400, "text/plain; charset=utf-8"},
      {"/api/events?view=<x>", 400, "text/plain; charset=utf-8"},
  };
  for (const RouteCase& c : cases) {
    const WebReply reply = site.Answer(Get(c.target));
    EXPECT_EQ(reply.Status, c.status) << c.target;
    EXPECT_NE(reply.Head.find(std::string("Content-Type: ") + c.contentType + "\r\n"),
              std::string::npos)
        << c.target;
    EXPECT_NE(reply.Head.find("Content-Length: " + std::to_string(reply.Body->size()) + "\r\n"),
              std::string::npos)
        << c.target;
    EXPECT_NE(reply.Head.find("X-Content-Type-Options: nosniff\r\n"), std::string::npos);
    EXPECT_NE(reply.Head.find("Content-Security-Policy: default-src 'none'"), std::string::npos);
    EXPECT_EQ(reply.Head.rfind("\r\n\r\n"), reply.Head.size() - 4) << c.target;
  }
  // HEAD gives the GET's length; the body is left out by the server.
  const WebReply head = site.Answer(Get("/now", "HEAD"));
  // HEAD must give the same head as GET, Content-Length included.
  EXPECT_EQ(head.Head, site.Answer(Get("/now")).Head);
  // A bad target also ends the connection.
  EXPECT_TRUE(site.Answer(Get("/%2e%2e/")).Close);
  EXPECT_NE(WebSite::Refusal(405).Head.find("Allow: GET, HEAD\r\n"), std::string::npos);
  EXPECT_EQ(WebSite::BusyReply().rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u);
  ASSERT_NE(FindAsset("style.css"), nullptr);
  // Asset names that climb out of the folder are not found.
  EXPECT_EQ(FindAsset("../style.css"), nullptr);
  // Nothing the pages need comes from another address.
  for (const char* name : {"style.css", "live.js"}) {
    const std::string_view data = FindAsset(name)->Data;
    EXPECT_EQ(data.find("http://"), std::string_view::npos) << name;
    EXPECT_EQ(data.find("https://"), std::string_view::npos) << name;
    EXPECT_EQ(data.find("@import"), std::string_view::npos) << name;
  }
}

TEST(WebSite, LiveChannelEvents) {
  WebSite site = SiteWith(EvilSnapshot(), AudienceScene::Standings, 9);
  const WebReply live = site.Answer(Get("/api/events?view=kiosk"));
  EXPECT_TRUE(live.Live);
  EXPECT_EQ(live.Channel, LiveChannel::Kiosk);
  EXPECT_NE(live.Head.find("text/event-stream"), std::string::npos);
  // A stream has no known length, so no Content-Length is sent.
  EXPECT_EQ(live.Head.find("Content-Length"), std::string::npos);
  // HEAD never opens a stream.
  EXPECT_FALSE(site.Answer(Get("/api/events", "HEAD")).Live);

  const std::string start = site.LiveStart(LiveChannel::State);
  // The retry hint of 3000 ms comes first, then a frame whose id is serial 9 and whose data is
  // JSON starting with that serial.
  EXPECT_EQ(start.rfind("retry: 3000\n\nid: 9\nevent: update\ndata: {\"serial\":9,", 0), 0u);
  EXPECT_EQ(start.substr(start.size() - 2), "\n\n");
  // The kiosk's event carries its scene; made once per state.
  const auto kiosk = site.Event(LiveChannel::Kiosk);
  EXPECT_NE(kiosk->find("scene-standings"), std::string::npos);
  // Asking again for an unchanged state returns the same pointer; a new state with serial 10 must
  // give a new event.
  EXPECT_EQ(site.Event(LiveChannel::Kiosk), kiosk);
  site.SetState({site.State().Snapshot, AudienceScene::FinalsPodium, 10});
  EXPECT_NE(site.Event(LiveChannel::Kiosk), kiosk);
  EXPECT_NE(site.Event(LiveChannel::Kiosk)->find("scene-podium"), std::string::npos);
}

TEST(WebText, EscapesAndFrames) {
  // The control byte \x01 is dropped, while the tab is kept.
  EXPECT_EQ(HtmlEscape("a<b>&\"'\x01\tc"), "a&lt;b&gt;&amp;&quot;&#39;\tc");
  EXPECT_EQ(JsonQuote("a\"\\\n\x01</script>\xC3\xA9"),
            "\"a\\\"\\\\\\n\\u0001\\u003c/script\\u003e\xC3\xA9\"");
  EXPECT_EQ(JsonQuote("bad\xFF"), "\"bad\\ufffd\"");
  // No line of the data can end the event or start a field of its own.
  EXPECT_EQ(EventFrame(3, "update", "a\nid: 99\r\nb\rc"),
            "id: 3\nevent: update\ndata: a\ndata: id: 99\ndata: b\ndata: c\n\n");
  // Empty data still yields one data line.
  EXPECT_EQ(EventFrame(1, "update", ""), "id: 1\nevent: update\ndata: \n\n");
}

}  // namespace
}  // namespace velmora::web
