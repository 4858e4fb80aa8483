// The real velmora program killed with SIGKILL in the middle of a race and
// started again: Yes brings the race back with every heat typed before the
// kill and the heat on show as it was; No keeps the copy aside under a dated
// name and starts as usual with the file named on the command line. A clean
// exit leaves no copy behind.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "heat_history.h"
#include "history_journal.h"
#include "race_displays.h"
#include "race_file.h"
#include "recording_notifier.h"
#include "velmora_process.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

const QStringList kHeatTimes = {"3.101,3.202,3.303,3.404", "2.9,3.05,3.2,3.35", "3.5,3.4,3.3,3.2",
                                "2.75,2.85,2.95,3.05"};

RaceState ReadRace(const QString& path) {
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  NoRaceDisplays displays;
  LoadRace(race, path.toStdString(), random, notifier, displays);
  return race;
}

QString TimesOf(const THeat& heat) {
  QStringList texts;
  for (Currency t : heat.Times)
    texts << QString::fromStdString(CurrencyToText(t));
  return texts.join(QLatin1Char(','));
}

QString Normal(const QString& times) {
  QStringList texts;
  for (const QString& t : times.split(QLatin1Char(',')))
    texts << QString::fromStdString(CurrencyToText(TextToCurrency(t.toStdString(), Currency())));
  return texts.join(QLatin1Char(','));
}

}  // namespace

class KillRestoreTest : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString race_;

  QString Recovery() const { return root_.filePath(QStringLiteral("data/velmora/recovery")); }

  // The race the program is started with: 6 cars on 4 lanes, no timer.
  void MakeRace() {
    race_ = root_.filePath(QStringLiteral("pack9.vsr"));
    QProcess cli;
    cli.start(QStringLiteral(VELMORA_CLI_PATH),
              {"new", "--lanes", "4", "--racers", "6", "--name", "Pack 9 Derby", race_});
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitCode(), 0);
  }

  // Types the first `heats` heats, Next after each, and kills the program
  // once the last is typed. The title is to show the race's file.
  void RaceAndKill(int heats) {
    QString script = QStringLiteral(
        "menu:Preferences_Action;check:Preferences_Form/Title_File_CheckBox;"
        "click:Preferences_Form/Preferences_OK_Button;");
    for (int h = 0; h < heats; ++h)
      script += QStringLiteral("type:%1;next;").arg(kHeatTimes[h]);
    VelmoraProcess velmora(root_.path(), script + QStringLiteral("idle"), {race_});
    QVERIFY2(velmora.WaitFor(QStringLiteral("idle")).has_value(),
             qPrintable(velmora.Lines().join('\n') + velmora.Errors()));
    QVERIFY(QFile::exists(Recovery() + QStringLiteral("/current.vsr")));
    velmora.Kill();
  }

 private slots:
  void initTestCase() {
    QVERIFY(root_.isValid());
    MakeRace();
  }

  void yesRestoresEveryHeatAndTheHeatOnShow() {
    RaceAndKill(3);

    const QString saved = root_.filePath(QStringLiteral("restored.vsr"));
    VelmoraProcess velmora(root_.path(),
                           QStringLiteral("answer:yes;report;type:%1;save:%2;close;answer:yes")
                               .arg(kHeatTimes[3], saved));
    const std::optional<QString> asked = velmora.WaitFor(QStringLiteral("asked "));
    QVERIFY2(asked.has_value(), qPrintable(velmora.Errors()));
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^Velmora did not close normally\\. Restore the race \"Pack 9 "
                                "Derby\" \\(3 heats raced, last change "
                                "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\)\\?$"))
                 .match(*asked)
                 .hasMatch(),
             qPrintable(*asked));
    // The race belongs to its own file but is not saved to it.
    QCOMPARE(velmora.WaitFor(QStringLiteral("title ")),
             QStringLiteral("Velmora 1.1 - pack9.vsr *"));
    const std::optional<QString> exit = velmora.WaitFor(QStringLiteral("asked "));
    QVERIFY2(exit.has_value(), qPrintable(velmora.Lines().join('\n') + velmora.Errors()));
    QCOMPARE(*exit, QStringLiteral("Are you sure you want to exit?"));
    QCOMPARE(velmora.Finish(), 0);
    QVERIFY2(QFile::exists(saved), qPrintable(velmora.Lines().join('\n') + velmora.Errors()));

    // The fourth heat went into the heat on show before the kill: heat 4.
    const RaceState race = ReadRace(saved);
    for (int h = 0; h < 4; ++h) {
      const THeat& heat = race.Rounds[0].Heats[static_cast<size_t>(h)];
      QVERIFY2(heat.Raced, qPrintable(QString::number(h + 1)));
      QCOMPARE(TimesOf(heat), Normal(kHeatTimes[h]));
    }
    QVERIFY(!race.Rounds[0].Heats[4].Raced);
    // The history came back with the race and went beside the saved file.
    const HeatHistory history = ReadHistoryJournal(HistoryJournalPath(saved.toStdString())).Entries;
    QCOMPARE(history.size(), size_t(4));
    for (int h = 0; h < 4; ++h) {
      QCOMPARE(history[static_cast<size_t>(h)].Heat, h + 1);
      QCOMPARE(history[static_cast<size_t>(h)].Source, std::string(kTypedSource));
    }
    // The clean exit retired the copy; nothing was kept aside.
    QStringList left = QDir(Recovery()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("lock"));
    QCOMPARE(left, QStringList());
    // The race's own file was never written by the restore.
    QVERIFY(!ReadRace(race_).Rounds[0].Heats[0].Raced);
  }

  void noKeepsTheCopyAsideAndLoadsTheNamedFile() {
    RaceAndKill(1);

    VelmoraProcess velmora(root_.path(), QStringLiteral("answer:no;report;close;answer:yes"),
                           {race_});
    QVERIFY2(velmora.WaitFor(QStringLiteral("asked Velmora did not close normally")).has_value(),
             qPrintable(velmora.Errors()));
    // The file on the command line, as it is on disk: nothing unsaved.
    const std::optional<QString> title = velmora.WaitFor(QStringLiteral("title "));
    QVERIFY2(title.has_value(), qPrintable(velmora.Lines().join('\n') + velmora.Errors()));
    QCOMPARE(*title, QStringLiteral("Velmora 1.1 - pack9.vsr"));
    QCOMPARE(velmora.Finish(), 0);

    const QStringList kept =
        QDir(Recovery()).entryList({QStringLiteral("kept-*")}, QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), 4);  // the race, its state, its history and its journal
    const QStringList races = QDir(Recovery()).entryList({QStringLiteral("kept-*.vsr")});
    QCOMPARE(races.size(), 1);
    const QString race = Recovery() + QLatin1Char('/') + races.first();
    QCOMPARE(TimesOf(ReadRace(race).Rounds[0].Heats[0]), Normal(kHeatTimes[0]));
    QVERIFY(!QFile::exists(Recovery() + QStringLiteral("/current.vsr")));
  }
};

QTEST_MAIN(KillRestoreTest)
#include "kill_restore_test.moc"
