// The server attacked over loopback: traversal, oversized and malformed
// requests, refused methods, slow clients, a thousand connections, and the
// live channel delivering every change.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <memory>
#include <thread>
#include <vector>

#include "loopback_client.h"
#include "race_builder.h"
#include "race_module.h"
#include "race_snapshot.h"
#include "web_display_controller.h"
#include "web_server.h"

namespace velmora::web {
namespace {

using namespace std::chrono_literals;
using velmora::testing::LoopbackClient;
using velmora::testing::Seconds;

// A race from the test builder named "Pack 7" whose first car carries carName; with firstTime
// above 0 the first heat is marked raced with times firstTime and firstTime + 0.1 and places 1 and
// 2, so 3.125 gives 3.125 and 3.225. Standings are computed before the snapshot takes the given
// version.
std::shared_ptr<const RaceSnapshot> Snapshot(uint64_t version, const std::string& carName,
                                             double firstTime = 0) {
  RaceState race = velmora::testing::MakeRace(2, 2, {{1, 2}});
  race.RaceName = "Pack 7";
  race.Cars.Items[0].CarName = carName;
  if (firstTime > 0) {
    race.Rounds[0].Heats[0].Times = {Seconds(firstTime), Seconds(firstTime + 0.1)};
    race.Rounds[0].Heats[0].Places = {1, 2};
    race.Rounds[0].Heats[0].Raced = true;
  }
  ComputeStandings(race);
  return std::make_shared<const RaceSnapshot>(MakeRaceSnapshot(race, {}, version));
}

class ServerTest : public ::testing::Test {
 protected:
  // Version 1 with car "Comet" is published before the server starts, so every page has data; port
  // 0 lets the system pick a free port, read back through Port().
  void Start(WebServerLimits limits = {}) {
    server_ = std::make_unique<WebServer>(limits);
    server_->Publish(Snapshot(1, "Comet"));
    QString error;
    ASSERT_TRUE(server_->Start(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
    port_ = server_->Port();
  }
  void TearDown() override {
    if (server_)
      server_->Stop();
  }
  // A new connection per call; the answer is empty when no whole response arrives within five
  // seconds.
  std::string Ask(const std::string& request, bool headOnly = false) {
    LoopbackClient client(port_);
    EXPECT_TRUE(client.Send(request));
    return client.Response(5s, headOnly);
  }
  // True when the server still answers a plain request.
  bool StillServes() {
    // rfind at position 0 matches only at the start, so this is a prefix test.
    return Ask("GET /now HTTP/1.1\r\nHost: t\r\n\r\n").rfind("HTTP/1.1 200 OK", 0) == 0;
  }

  std::unique_ptr<WebServer> server_;
  uint16_t port_ = 0;
};

TEST_F(ServerTest, ServesPagesOnOneKeptAliveConnection) {
  Start();
  LoopbackClient client(port_);
  ASSERT_TRUE(client.Send("GET /now HTTP/1.1\r\nHost: t\r\n\r\n"));
  const std::string now = client.Response();
  EXPECT_EQ(now.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_NE(now.find("Comet"), std::string::npos);
  // Two pipelined requests are answered in order; HEAD without its body.
  ASSERT_TRUE(client.Send(
      "HEAD /standings HTTP/1.1\r\nHost: t\r\n\r\nGET /api/race HTTP/1.1\r\nHost: t\r\n\r\n"));
  // headOnly makes Response ignore Content-Length, since the HEAD answer announces a length but
  // sends no body.
  const std::string head = client.Response(5s, true);
  EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");
  const std::string json = client.Response();
  EXPECT_EQ(json.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << json.substr(0, 40);
  EXPECT_NE(json.find("\"race\":\"Pack 7\""), std::string::npos);
  // Connection: close is honoured.
  ASSERT_TRUE(client.Send("GET / HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n"));
  EXPECT_FALSE(client.Response().empty());
  // After answering a request that carried Connection: close, the server closes the connection.
  EXPECT_TRUE(client.WaitClosed(3s));
}

TEST_F(ServerTest, RefusesEveryMethodButGetAndHead) {
  Start();
  // Each method gets its own connection and a four-byte body; the answer must be 405 with an Allow
  // list, then the connection closes.
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE"}) {
    LoopbackClient client(port_);
    ASSERT_TRUE(client.Send(std::string(method) +
                            " /now HTTP/1.1\r\nHost: t\r\nContent-Length: 4\r\n\r\nabcd"));
    const std::string reply = client.Response();
    EXPECT_EQ(reply.rfind("HTTP/1.1 405 Method Not Allowed\r\n", 0), 0u) << method;
    EXPECT_NE(reply.find("Allow: GET, HEAD\r\n"), std::string::npos) << method;
    EXPECT_TRUE(client.WaitClosed(4s)) << method;
  }
  EXPECT_TRUE(StillServes());
}

TEST_F(ServerTest, NoPathReachesOutside) {
  Start();
  const char* targets[] = {
      "/../../../../etc/passwd",
      "/%2e%2e/%2e%2e/etc/passwd",
      "/assets/../../etc/passwd",
      "/assets/%2e%2e%2f%2e%2e%2fetc%2fpasswd",
      "/assets/..%5c..%5cetc%5cpasswd",
      "//etc/passwd",
      "/etc/passwd",
      "/assets//etc/passwd",
      "/assets/%00style.css",
      "http://127.0.0.1/etc/passwd",
      "/./now",
  };
  for (const char* target : targets) {
    const std::string reply = Ask("GET " + std::string(target) + " HTTP/1.1\r\nHost: t\r\n\r\n");
    // Either 400 or 404 counts as refused; "root:" could only appear if the password file's
    // contents were returned.
    const bool refused = reply.rfind("HTTP/1.1 400", 0) == 0 || reply.rfind("HTTP/1.1 404", 0) == 0;
    EXPECT_TRUE(refused) << target << ": " << reply.substr(0, 30);
    EXPECT_EQ(reply.find("root:"), std::string::npos) << target;
  }
}

TEST_F(ServerTest, OversizedAndMalformedRequestsAreRefusedAndClosed) {
  Start();
  struct Case {
    std::string request;
    const char* status;
  };
  // Host plus 100 X- fields, 101 in all, to pass the field count limit.
  std::string manyFields = "GET / HTTP/1.1\r\nHost: t\r\n";
  for (int i = 0; i < 100; ++i)
    manyFields += "X-" + std::to_string(i) + ": v\r\n";
  // A 100000-byte target, a 1 MiB field, too many fields, no Host, HTTP/9.9, binary bytes, a
  // control byte, a chunked body, bare LF line ends and a line that is no request line; each must
  // get its status, a Connection: close field and a closed connection.
  const Case cases[] = {
      {"GET /" + std::string(100000, 'a') + " HTTP/1.1\r\nHost: t\r\n\r\n", "414"},
      {"GET / HTTP/1.1\r\nHost: t\r\nX: " + std::string(1 << 20, 'b') + "\r\n\r\n", "431"},
      {manyFields + "\r\n", "431"},
      {"GET / HTTP/1.1\r\n\r\n", "400"},
      {"GET / HTTP/9.9\r\nHost: t\r\n\r\n", "505"},
      {std::string("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03", 11), "400"},
      {"GET /\x01 HTTP/1.1", "400"},
      {"GET / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "400"},
      {"GET / HTTP/1.1\nHost: t\n\n", "400"},
      {"HELLO\r\n\r\n", "400"},
  };
  for (const Case& c : cases) {
    LoopbackClient client(port_);
    client.Send(c.request);  // the server may stop reading a huge one halfway
    const std::string reply = client.Response();
    EXPECT_EQ(reply.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u)
        << c.status << ": " << reply.substr(0, 40);
    EXPECT_NE(reply.find("Connection: close\r\n"), std::string::npos) << c.status;
    EXPECT_TRUE(client.WaitClosed(4s)) << c.status;
  }
  EXPECT_TRUE(StillServes());
}

TEST_F(ServerTest, SlowAndSilentClientsAreClosedInTime) {
  // Head time 1.5 s, idle time 1 s; silent connects and sends nothing, slow sends one byte a
  // second, and idle completes one request and then stays quiet.
  WebServerLimits limits;
  limits.HeadTimeout = 1500ms;
  limits.IdleTimeout = 1000ms;
  Start(limits);
  const auto start = LoopbackClient::Clock::now();
  LoopbackClient silent(port_);
  LoopbackClient slow(port_);
  LoopbackClient idle(port_);
  ASSERT_TRUE(idle.Send("GET / HTTP/1.1\r\nHost: t\r\n\r\n"));
  ASSERT_FALSE(idle.Response().empty());
  // A byte a second: still sending when the head's time is up.
  const std::string request = "GET /now HTTP/1.1\r\nHost: t\r\n\r\n";
  // The request is 30 bytes, so at about a second each it would take some 30 s; the 1.5 s head
  // time ends it long before the last byte.
  bool closedWhileSending = false;
  for (size_t i = 0; i < request.size() && !closedWhileSending; ++i) {
    slow.Send(request.substr(i, 1));
    // The one-second read wait doubles as the pause between bytes, and ends the loop as soon as
    // anything arrives or the peer closes.
    closedWhileSending =
        slow.ReadUntil([](const std::string& t) { return !t.empty(); }, 1s) || slow.PeerClosed();
  }
  const auto elapsed = LoopbackClient::Clock::now() - start;
  EXPECT_TRUE(closedWhileSending);
  EXPECT_EQ(slow.Received().rfind("HTTP/1.1 408 Request Timeout", 0), 0u) << slow.Received();
  EXPECT_LT(elapsed, 5s);
  EXPECT_TRUE(slow.WaitClosed(4s));
  EXPECT_TRUE(silent.WaitClosed(3s));
  // A connection that never sent a byte is closed without any answer, unlike the slow one, which
  // gets 408.
  EXPECT_TRUE(silent.Received().empty());
  EXPECT_TRUE(idle.WaitClosed(3s));
  EXPECT_TRUE(StillServes());
}

TEST_F(ServerTest, AThousandConnectionsAtMostFiveHundredTwelveServed) {
  Start();
  std::vector<std::unique_ptr<LoopbackClient>> clients;
  for (int i = 0; i < 1000; ++i) {
    // A non-blocking connect keeps 1000 connects from waiting on the server's accept queue;
    // EINPROGRESS counts as connected.
    clients.push_back(std::make_unique<LoopbackClient>(port_, false));
    ASSERT_TRUE(clients.back()->Connected()) << i;
  }
  // Wait until the server has taken every connection in: the ones beyond
  // its limit are answered at once.
  const auto answered = [](const std::string& t) { return t.find("\r\n\r\n") != t.npos; };
  // busy counts clients already answered without having sent anything; each pass polls every
  // client for 1 ms, for up to 8 s, until 1000 − 512 = 488 have such an answer.
  int busy = 0;
  const auto until = LoopbackClient::Clock::now() + 8s;
  while (busy < 1000 - 512 && LoopbackClient::Clock::now() < until) {
    busy = 0;
    for (auto& client : clients)
      busy += client->ReadUntil(answered, 1ms) ? 1 : 0;
  }
  EXPECT_LE(server_->ConnectionCount(), 512);
  EXPECT_EQ(busy, 1000 - 512);
  int served = 0;
  for (auto& client : clients) {
    if (!client->Received().empty()) {
      EXPECT_EQ(client->Received().rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u);
      EXPECT_TRUE(client->WaitClosed(2s));
      continue;
    }
    ASSERT_TRUE(client->Send("GET /api/race HTTP/1.1\r\nHost: t\r\n\r\n"));
  }
  for (auto& client : clients) {
    // Only clients that had received nothing before sending are counted; each must get 200, and
    // all 512 must.
    if (client->Received().empty() && client->Response().rfind("HTTP/1.1 200 OK", 0) == 0)
      ++served;
  }
  EXPECT_EQ(served, 512);
  // Destroying the clients closes their sockets; the server then gets up to 100 × 20 ms = 2 s for
  // its count to fall to zero.
  clients.clear();
  // Once they are gone, room for new ones.
  for (int i = 0; i < 100 && server_->ConnectionCount() > 0; ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(StillServes());
}

TEST_F(ServerTest, LiveClientsReceiveEveryChange) {
  Start();
  LoopbackClient now(port_);
  LoopbackClient kiosk(port_);
  LoopbackClient state(port_);
  ASSERT_TRUE(now.Send("GET /api/events?view=now HTTP/1.1\r\nHost: t\r\n\r\n"));
  ASSERT_TRUE(kiosk.Send("GET /api/events?view=kiosk HTTP/1.1\r\nHost: t\r\n\r\n"));
  ASSERT_TRUE(state.Send("GET /api/events HTTP/1.1\r\nHost: t\r\n\r\n"));
  // hasEvents(n) holds once n "event: update" lines have come and the text ends with a blank line,
  // so the last event is complete.
  const auto hasEvents = [](size_t n) {
    return [n](const std::string& text) {
      size_t count = 0;
      for (size_t at = text.find("event: update"); at != std::string::npos;
           at = text.find("event: update", at + 1))
        ++count;
      return count >= n && text.size() >= 2 && text.substr(text.size() - 2) == "\n\n";
    };
  };
  // Each stream starts with one event carrying the current snapshot, "Comet" included.
  ASSERT_TRUE(now.ReadUntil(hasEvents(1), 3s));
  EXPECT_NE(now.Received().find("text/event-stream"), std::string::npos);
  EXPECT_NE(now.Received().find("Comet"), std::string::npos);
  ASSERT_TRUE(kiosk.ReadUntil(hasEvents(1), 3s));
  ASSERT_TRUE(state.ReadUntil(hasEvents(1), 3s));
  EXPECT_EQ(server_->LiveCount(), 3);

  const auto published = LoopbackClient::Clock::now();
  // Version 2 renames the car with markup and gives the first heat a time of 3.125; the new event
  // must arrive within a second.
  server_->Publish(Snapshot(2, "Rocket <b>", 3.125));
  ASSERT_TRUE(now.ReadUntil(hasEvents(2), 1s));
  EXPECT_LT(LoopbackClient::Clock::now() - published, 1s);
  const std::string& text = now.Received();
  // 3.125 is looked for after the last "event: update", so it must come from the new event and not
  // the first.
  EXPECT_NE(text.find("3.125", text.rfind("event: update")), std::string::npos);
  // The car name arrives HTML-escaped, never raw.
  EXPECT_NE(text.find("Rocket &lt;b&gt;"), std::string::npos);
  EXPECT_EQ(text.find("Rocket <b>"), std::string::npos);

  // A scene change sends a third event, which the kiosk view and the default view show in their
  // own forms; the now view is not checked.
  server_->SetScene(AudienceScene::Standings);
  ASSERT_TRUE(kiosk.ReadUntil(hasEvents(3), 1s));
  EXPECT_NE(kiosk.Received().find("scene-standings"), std::string::npos);
  ASSERT_TRUE(state.ReadUntil(hasEvents(3), 1s));
  EXPECT_NE(state.Received().find("\"scene\":\"standings\""), std::string::npos);
}

TEST_F(ServerTest, ALiveClientThatNeverReadsIsDropped) {
  WebServerLimits limits;
  // 32 KiB of live data may wait for one client; the 4096-byte receive buffer set on the client
  // keeps the system from taking much of it.
  limits.MaxLiveBacklog = 32 * 1024;
  Start(limits);
  LoopbackClient lazy(port_);
  const int small = 4096;
  ::setsockopt(lazy.Descriptor(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  ASSERT_TRUE(lazy.Send("GET /api/events?view=race HTTP/1.1\r\nHost: t\r\n\r\n"));
  // The first event arrives; from then on the client reads nothing.
  ASSERT_TRUE(lazy.ReadUntil(
      [](const std::string& t) { return t.find("event: update") != std::string::npos; }, 3s));
  ASSERT_EQ(server_->LiveCount(), 1);
  // Large races, published faster than the client reads (it never does).
  RaceState race = velmora::testing::MakeRace(400, 4, {});
  for (int i = 0; i < 100; ++i)
    race.Rounds[0].Heats.insert(race.Rounds[0].Heats.begin(), THeat{{1, 2, 3, 4}, {}, {}, false});
  race.TotalHeats = 100;
  // Up to 398 versions, 10 ms apart, stopping as soon as the client has been dropped.
  for (uint64_t v = 2; v < 400 && server_->LiveCount() > 0; ++v) {
    server_->Publish(std::make_shared<const RaceSnapshot>(MakeRaceSnapshot(race, {}, v)));
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(server_->LiveCount(), 0);
  EXPECT_TRUE(StillServes());
}

// Requests sent in one go without waiting are answered one by one, in
// order: the server keeps one answer in hand and leaves the rest of the
// requests in the system until it is sent.
TEST_F(ServerTest, PipelinedRequestsAreAnsweredInOrder) {
  Start();
  LoopbackClient client(port_);
  std::string requests;
  const char* targets[] = {"/now", "/api/race", "/missing", "/standings"};
  // 400 requests in one send; every fourth, at i % 4 == 2, asks for /missing and must get 404, the
  // others 200.
  for (int i = 0; i < 400; ++i)
    requests += std::string("GET ") + targets[i % 4] + " HTTP/1.1\r\nHost: t\r\n\r\n";
  ASSERT_TRUE(client.Send(requests));
  for (int i = 0; i < 400; ++i) {
    const std::string reply = client.Response(5s);
    const char* status = i % 4 == 2 ? "HTTP/1.1 404" : "HTTP/1.1 200";
    ASSERT_EQ(reply.rfind(status, 0), 0u) << i << ": " << reply.substr(0, 30);
  }
  EXPECT_TRUE(StillServes());
}

// A client that asks for the largest page and never reads its answer holds
// one answer of memory, and only until the send time is up (or, when the
// system's buffers took the whole answer, the idle time).
TEST_F(ServerTest, AnAnswerNeverTakenIsDroppedInTime) {
  WebServerLimits limits;
  limits.SendTimeout = 1000ms;
  limits.IdleTimeout = 1000ms;
  // Built here rather than through Start, so this large snapshot is the only one published before
  // it starts.
  server_ = std::make_unique<WebServer>(limits);
  RaceState race = velmora::testing::MakeRace(400, 4, {});
  // 400 more heats in the first round make the /heats page large.
  for (int i = 0; i < 400; ++i)
    race.Rounds[0].Heats.push_back(THeat{{1 + i % 400, 2, 3, 4}, {}, {}, false});
  race.TotalHeats = 400;
  server_->Publish(std::make_shared<const RaceSnapshot>(MakeRaceSnapshot(race, {}, 1)));
  ASSERT_TRUE(server_->Start(QHostAddress::LocalHost, 0));
  port_ = server_->Port();
  LoopbackClient lazy(port_);
  // A small receive buffer keeps the system from taking the whole answer at once.
  const int small = 4096;
  ::setsockopt(lazy.Descriptor(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  ASSERT_TRUE(lazy.Send("GET /heats HTTP/1.1\r\nHost: t\r\n\r\n"));
  const auto start = LoopbackClient::Clock::now();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(server_->ConnectionCount(), 1);
  for (int i = 0; i < 60 && server_->ConnectionCount() > 0; ++i)
    std::this_thread::sleep_for(50ms);
  // The loop above waits up to 60 × 50 ms = 3 s; the drop must come within 3 s of the request.
  EXPECT_EQ(server_->ConnectionCount(), 0);
  EXPECT_LT(LoopbackClient::Clock::now() - start, 3s);
  EXPECT_TRUE(StillServes());
}

TEST(WebServerLifecycle, BindsOnlyWhileStarted) {
  WebServer server;
  EXPECT_FALSE(server.IsRunning());
  ASSERT_TRUE(server.Start(QHostAddress::LocalHost, 0));
  const uint16_t port = server.Port();
  // Port 0 lets the system pick; Port() reports the one taken.
  EXPECT_NE(port, 0);
  // The same port cannot be taken twice; the message says why.
  WebServer second;
  QString error;
  EXPECT_FALSE(second.Start(QHostAddress::LocalHost, port, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(second.IsRunning());
  server.Stop();
  EXPECT_FALSE(server.IsRunning());
  LoopbackClient after(port);
  // After Stop the port no longer accepts connections.
  EXPECT_FALSE(after.Connected());
  // Publishing while stopped is kept for the next start.
  server.Publish(Snapshot(5, "Later"));
  // Restarted on a new port, the server serves the snapshot published while it was stopped.
  ASSERT_TRUE(server.Start(QHostAddress::LocalHost, 0));
  LoopbackClient client(server.Port());
  client.Send("GET /now HTTP/1.1\r\nHost: t\r\n\r\n");
  EXPECT_NE(client.Response().find("Later"), std::string::npos);
}

TEST(WebDisplayController, ListenAddressesAndUrl) {
  struct Case {
    const char* text;
    bool ok;
    const char* address;
    quint16 port;
  };
  // A bare number is a port on any address; IPv6 addresses go in brackets; 0 is accepted; ports
  // above 65535, negative ones, host names, an empty port and trailing characters are refused,
  // each with a message.
  const Case cases[] = {
      {"8080", true, "", 8080},
      {"127.0.0.1:8081", true, "127.0.0.1", 8081},
      {"[::1]:80", true, "::1", 80},
      {"0", true, "", 0},
      {"65536", false, "", 0},
      {"-1", false, "", 0},
      {"host:80", false, "", 0},
      {"1.2.3.4:", false, "", 0},
      {"", false, "", 0},
      {"80x", false, "", 0},
  };
  for (const Case& c : cases) {
    QHostAddress address;
    // port starts at 1 and is compared only for accepted text.
    quint16 port = 1;
    QString error;
    const bool ok = WebDisplayController::ParseListenAddress(c.text, &address, &port, &error);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (!ok) {
      EXPECT_FALSE(error.isEmpty()) << c.text;
      continue;
    }
    EXPECT_EQ(port, c.port) << c.text;
    if (*c.address == '\0')
      EXPECT_EQ(address, QHostAddress(QHostAddress::Any)) << c.text;
    else
      EXPECT_EQ(address, QHostAddress(QString(c.address))) << c.text;
  }
  WebDisplayController controller;
  EXPECT_TRUE(controller.Url().isEmpty());
  QString url;
  QObject::connect(&controller, &WebDisplayController::UrlChanged,
                   [&](const QString& text) { url = text; });
  // Starting sets the URL from the bound address and port, and Stop sets it back to empty, each
  // through UrlChanged.
  ASSERT_TRUE(controller.Start(QHostAddress::LocalHost, 0));
  EXPECT_EQ(url, QString("http://127.0.0.1:%1/").arg(controller.Port()));
  controller.Stop();
  EXPECT_TRUE(url.isEmpty());
}

}  // namespace
}  // namespace velmora::web

int main(int argc, char** argv) {
  // The Qt objects under test get an application object for the whole run, made before gtest reads
  // its own flags.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
