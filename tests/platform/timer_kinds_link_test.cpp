// Every timer kind over the real serial link: the simulator replays each
// transcript through a pseudo-terminal, the Qt link opened with the kind's
// settings delivers its lines, and they give the heats the transcript holds;
// the simulated timers answer only at their own port settings; answers
// without a line end arrive after the kind's silence.
#include <QtTest>
#include <string>
#include <vector>

#include "pty_pair.h"
#include "qt_timer_link.h"
#include "race_builder.h"
#include "recording_notifier.h"
#include "simulator_process.h"
#include "timer_kinds.h"
#include "timer_reader.h"
#include "timer_transcripts.h"

using namespace velmora;
using velmora::testing::PtyPair;

// Registered so that a whole TranscriptHeats can serve as a QTest data column in
// transcriptsGiveTheirHeats_data.
Q_DECLARE_METATYPE(velmora::testing::TranscriptHeats)

namespace {

using Heats = std::vector<std::vector<int64_t>>;

// The lines of a link read as `kind`, one Start a heat.
struct HeatCollector {
  // A timed race for the kind and lane count; its first round receives the recorded times, and
  // CurrentHeat counts from 1, as the index below shows.
  RaceState race;
  RaceRandom random;
  testing::RecordingNotifier notifier;
  TimerLineReader reader;
  Heats heats;
  HeatCollector(TimerKind kind, int lanes, bool joinEchoes)
      : race(testing::MakeTimedRace(kind, lanes, 6)), reader(kind) {
    // Whether the reader joins lines split by an echo comes from the transcript row, so one
    // collector serves transcripts read both ways.
    reader.SetJoinEchoSplitLines(joinEchoes);
  }
  void Line(const std::string& line) {
    Recorded(reader.Line(race, line, true, random, notifier));
    // When the reader still awaits late lanes after a line, the collector asks it at once to
    // record what came, so the heat completes within the same line.
    if (reader.AwaitingLateLanes())
      Recorded(reader.RecordWhatCame(race, true, random, notifier));
  }
  void Recorded(TimerLineEffect effect) {
    // Only a recorded heat is collected; any other effect of a line leaves the heats unchanged.
    if (effect != TimerLineEffect::kRecorded)
      return;
    std::vector<int64_t> times;
    // Reads the heat just recorded as raw Currency values so the comparison with the transcript is
    // exact; afterwards the collector moves to the next heat and tells the reader a new one
    // starts.
    for (Currency t : race.Rounds[0].Heats[static_cast<std::size_t>(race.CurrentHeat - 1)].Times)
      times.push_back(t.Raw());
    heats.push_back(times);
    ++race.CurrentHeat;
    reader.StartHeat();
  }
};

// The kind's name for the simulator's --timer option, taking the length of CliName as given rather
// than relying on a terminator.
QString CliName(TimerKind kind) {
  return QString::fromLatin1(TimerKindInfo(kind).CliName.data(),
                             static_cast<qsizetype>(TimerKindInfo(kind).CliName.size()));
}

}  // namespace

class TimerKindsLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void transcriptsGiveTheirHeats_data() {
    QTest::addColumn<testing::TranscriptHeats>("transcript");
    for (const testing::TranscriptHeats& t : testing::TimerTranscripts()) {
      // Row names join the file, a joined mark and the lane count, so one transcript file can
      // appear in several rows.
      const QByteArray name =
          QByteArray(t.file) + (t.joinEchoes ? " joined" : "") + " " + QByteArray::number(t.lanes);
      QTest::newRow(name.constData()) << t;
    }
  }
  void transcriptsGiveTheirHeats() {
    QFETCH(testing::TranscriptHeats, transcript);
    const QString file = QStringLiteral(VELMORA_TEST_DATA "/timers/") + transcript.file;
    testing::SimulatorProcess sim({"--timer", CliName(transcript.kind), "--lanes",
                                   QString::number(transcript.lanes), "--replay", file, "--speed",
                                   "50"});
    QVERIFY(!sim.Path().isEmpty());
    sim.DropOutput();
    QtTimerLink link;
    HeatCollector collector(transcript.kind, transcript.lanes, transcript.joinEchoes);
    link.SetLineHandler([&](const std::string& line) { collector.Line(line); });
    // OpenLink returns an empty string on success, otherwise the reason, which becomes the failure
    // message.
    const std::string why = testing::OpenLink(link, sim.Path().toStdString(), transcript.kind);
    QVERIFY2(why.empty(), why.c_str());
    // Enter is pressed only after the link is open and its handler set, so the handler is in place
    // for the replay's first line.
    sim.PressEnter();
    // Waits up to 10000 ms for as many heats as the transcript holds; the pause after it lets any
    // extra heat arrive before the comparison.
    QTRY_COMPARE_WITH_TIMEOUT(collector.heats.size(), transcript.heats.size(), 10000);
    // Nothing more comes.
    QTest::qWait(400);
    QCOMPARE(collector.heats, transcript.heats);
    // A replay that goes as expected raises no message through the notifier.
    QVERIFY(collector.notifier.messages.empty());
  }

  void timerAnswersOnlyAtItsOwnSettings() {
    testing::SimulatorProcess sim({"--timer", "Derby Magic", "--lanes", "4"});
    QVERIFY(!sim.Path().isEmpty());
    sim.DropOutput();
    QtTimerLink link;
    std::vector<std::string> lines;
    link.SetLineHandler([&](const std::string& line) { lines.push_back(line); });
    // At 9600 baud a 19200-baud timer reads garbage and answers nothing.
    link.Open(sim.Path().toStdString(), TimerKindInfo(TimerKind::DerbyMagic9600));
    // The version request; at the right settings it brings the one line compared below.
    link.Send("V");
    QTest::qWait(500);
    QVERIFY(lines.empty());
    // Closed before the same path is opened again at the kind's own settings.
    link.Close();
    link.Open(sim.Path().toStdString(), TimerKindInfo(TimerKind::DerbyMagic));
    link.Send("V");
    QTRY_COMPARE(lines.size(), std::size_t(1));
    QCOMPARE(lines[0], std::string("Derby Magic v3.00\r\n"));
  }

  void sevenBitTimerAtItsSlowSpeed() {
    testing::SimulatorProcess sim(
        {"--timer", "NewBold DT8000", "--lanes", "3", "--heat", "3.2 - 3.1"});
    QVERIFY(!sim.Path().isEmpty());
    sim.DropOutput();
    QtTimerLink link;
    std::vector<std::string> lines;
    link.SetLineHandler([&](const std::string& line) { lines.push_back(line); });
    link.Open(sim.Path().toStdString(), TimerKindInfo(TimerKind::NewBoldDT8000));
    sim.PressEnter();
    QTRY_COMPARE(lines.size(), std::size_t(1));
    QCOMPARE(lines[0], std::string("3 3.1000  1 3.2000  0 0.0000\r\n"));
  }

  void answerWithoutALineEndArrivesAfterTheSilence() {
    // A pseudo-terminal pair with no simulator: the test writes the timer's side itself.
    PtyPair pty;
    QVERIFY(!pty.slavePath.empty());
    QtTimerLink link;
    std::vector<std::string> lines;
    link.SetLineHandler([&](const std::string& line) { lines.push_back(line); });
    link.Open(pty.slavePath, TimerKindInfo(TimerKind::SuperTimerII));
    // No line end follows, so the line arrives only after the SuperTimerII silence; the 150 ms
    // bound below checks it was not delivered at once.
    pty.Write("UUUUt");
    QElapsedTimer waited;
    waited.start();
    QTRY_COMPARE(lines.size(), std::size_t(1));
    QVERIFY(waited.elapsed() >= 150);
    // A line closed by silence is delivered with a lone "\n" added.
    QCOMPARE(lines[0], std::string("UUUUt\n"));
    // A line that ends is delivered at once, as before.
    pty.Write("#2\r\n");
    QTRY_COMPARE(lines.size(), std::size_t(2));
    link.Close();

    // The first four kinds wait for the line end however long it takes.
    link.Open(pty.slavePath, TimerKindInfo(TimerKind::MicroWizard));
    // Half a line, then 600 ms of silence: the MicroWizard link holds it, and the count stays at
    // two.
    pty.Write("A=3.1");
    QTest::qWait(600);
    QCOMPARE(lines.size(), std::size_t(2));
    // The rest with its line end completes the line, and the two writes arrive joined as one.
    pty.Write("00! B=3.200\"\r\n");
    QTRY_COMPARE(lines.size(), std::size_t(3));
    QCOMPARE(lines[2], std::string("A=3.100! B=3.200\"\r\n"));
  }
};

QTEST_GUILESS_MAIN(TimerKindsLinkTest)
#include "timer_kinds_link_test.moc"
