// Saving the race from the main window: nothing is written over a file
// without a question, the dialog opens on the race's own file, and a file
// another program changed since it was loaded or saved is not replaced
// unasked.
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app_look.h"
#include "main_window_harness.h"
#include "race_file.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QByteArray RaceBytes(const RaceState& race) {
  QByteArray bytes;
  for (const std::string& line : RaceFileLines(race))
    bytes += QByteArray::fromStdString(line) + "\r\n";
  return bytes;
}

QString Replace(const QString& path) {
  return QStringLiteral("The file \"%1\" already exists.\nDo you want to replace it?").arg(path);
}

// The last save dialog's starting point.
QString DialogStart(const ScriptedPrompter& prompter) {
  QString start;
  for (const auto& request : prompter.Requests())
    if (request.kind == Kind::SaveFile)
      start = request.start;
  return start;
}

}  // namespace

class SaveRaceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }

  // With no race shown, Save once wrote an empty race over the chosen file.
  void withNoRaceSaveIsRefused() {
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.vsr");
    WriteAll(kept, "a race of yesterday\r\n");
    MainWindowHarness h;
    h.prompter.QueueSaveFile(kept);
    h.prompter.QueueAnswer(true);
    h.Click("Save_Race_Button");
    QCOMPARE(h.prompter.Texts(Kind::Information),
             QStringList{"There is no race to save. Create or load a race first."});
    QVERIFY(h.prompter.Texts(Kind::SaveFile).isEmpty());
    QCOMPARE(ReadAll(kept), QByteArray("a race of yesterday\r\n"));
  }

  // Another file that exists is replaced only after Yes; No brings the
  // dialog back on it. The question names the file the writer would write
  // (its extension appended).
  void anExistingFileIsReplacedOnlyAfterYes() {
    QTemporaryDir dir;
    const QString other = dir.filePath("other.vsr");
    WriteAll(other, "someone else's race\r\n");
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));

    h.prompter.QueueSaveFile(dir.filePath("other"));
    h.prompter.QueueAnswer(false);
    h.prompter.QueueSaveFile(QString());  // then Cancel
    h.Click("Save_Race_Button");
    QCOMPARE(h.prompter.Texts(Kind::Question), QStringList{Replace(other)});
    QCOMPARE(h.prompter.Texts(Kind::SaveFile).size(), 2);
    QCOMPARE(DialogStart(h.prompter), other);
    QCOMPARE(ReadAll(other), QByteArray("someone else's race\r\n"));
    QCOMPARE(h.form->RaceFile(), QString());

    h.prompter.ClearRequests();
    h.prompter.QueueSaveFile(other);
    h.prompter.QueueAnswer(true);
    h.Click("Save_Race_Button");
    QCOMPARE(h.prompter.Texts(Kind::Question), QStringList{Replace(other)});
    QCOMPARE(ReadAll(other), RaceBytes(h.race));
    QCOMPARE(h.form->RaceFile(), other);

    // A name that does not exist yet is written without a question.
    h.prompter.ClearRequests();
    h.prompter.QueueSaveFile(dir.filePath("new.vsr"));
    h.Click("Save_Race_Button");
    QVERIFY(h.prompter.Texts(Kind::Question).isEmpty());
    QCOMPARE(ReadAll(dir.filePath("new.vsr")), RaceBytes(h.race));
  }

  // "Save often" is one Enter: the dialog opens on the file the race came
  // from or last went to, and saving over it unchanged asks nothing.
  void theDialogOpensOnTheRacesOwnFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("derby.vsr");
    {
      MainWindowHarness maker;
      maker.Create(TimedSetupFor(4, 4));
      SaveRace(maker.race, file.toStdString());
    }
    MainWindowHarness h;
    h.Click("Save_Race_Button");  // nothing loaded yet: refused
    h.prompter.ClearRequests();
    h.prompter.QueueOpenFile(file);
    h.Click("Load_Race_Button");
    QCOMPARE(h.form->RaceFile(), file);

    h.Click("StartStop_Timer_Button");
    h.link.Deliver("A=3.100 B=3.200 C=3.300 D=3.400");
    h.Click("StartStop_Timer_Button");
    h.prompter.QueueSaveFile(file);  // the dialog's own suggestion, taken
    h.Click("Save_Race_Button");
    QCOMPARE(DialogStart(h.prompter), file);
    QVERIFY(h.prompter.Texts(Kind::Question).isEmpty());
    QCOMPARE(ReadAll(file), RaceBytes(h.race));
    QVERIFY(h.race.Rounds[0].Heats[0].Raced);

    // Saved elsewhere, the race belongs to that file from then on.
    const QString copy = dir.filePath("copy.vsr");
    h.prompter.QueueSaveFile(copy);
    h.Click("Save_Race_Button");
    QCOMPARE(h.form->RaceFile(), copy);
    h.prompter.QueueSaveFile(QString());
    h.Click("Save_Race_Button");
    QCOMPARE(DialogStart(h.prompter), copy);

    // A new race belongs to no file.
    h.Create(SetupFor(5, 4));
    h.prompter.QueueSaveFile(QString());
    h.Click("Save_Race_Button");
    QCOMPARE(DialogStart(h.prompter), QString());
    QCOMPARE(h.prompter.Unanswered(), 0);
  }

  // The window had the race file open; another program wrote into it; the
  // window's save once replaced it without a word.
  void aFileChangedOnDiskIsNotReplacedUnasked_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("heats recorded by velmora-cli") << "cli";
    QTest::newRow("same size, same time, other bytes") << "bytes";
    QTest::newRow("only the time") << "time";
    QTest::newRow("grown") << "grown";
  }
  void aFileChangedOnDiskIsNotReplacedUnasked() {
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QString file = dir.filePath("shared.vsr");
    {
      MainWindowHarness maker;
      maker.Create(SetupFor(4, 4));
      SaveRace(maker.race, file.toStdString());
    }
    MainWindowHarness h;
    h.prompter.QueueOpenFile(file);
    h.Click("Load_Race_Button");

    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
    if (change == "cli") {
      for (int heat = 1; heat <= 4; ++heat) {
        QProcess cli;
        cli.start(QStringLiteral(VELMORA_CLI_PATH),
                  {"record", file, "--round", "1", "--heat", QString::number(heat), "--times",
                   "3.1,3.2,3.3,3.4"});
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 0);
      }
    } else if (change == "bytes" || change == "time") {
      QByteArray bytes = ReadAll(file);
      if (change == "bytes")
        bytes.replace("Car 1", "Car 9");
      WriteAll(file, bytes);
      // The time put back to the nanosecond, or moved by seven seconds.
      timespec times[2] = {before.st_atim, before.st_mtim};
      if (change == "time")
        times[1].tv_sec += 7;
      QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
      struct stat after {};
      QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
      QCOMPARE(after.st_size, before.st_size);
    } else {
      QFile grow(file);
      QVERIFY(grow.open(QIODevice::Append));
      grow.write("\r\n");
    }
    const QByteArray theirs = ReadAll(file);

    const QString question =
        QStringLiteral(
            "The file \"%1\" was changed by another program after this race was loaded or "
            "saved.\nReplacing it loses those changes. Do you want to replace it?")
            .arg(file);
    h.prompter.QueueSaveFile(file);
    h.prompter.QueueAnswer(false);
    h.Click("Save_Race_Button");
    QCOMPARE(h.prompter.Texts(Kind::Question), QStringList{question});
    QCOMPARE(ReadAll(file), theirs);

    h.prompter.ClearRequests();
    h.prompter.QueueSaveFile(file);
    h.prompter.QueueAnswer(true);
    h.Click("Save_Race_Button");
    QCOMPARE(h.prompter.Texts(Kind::Question), QStringList{question});
    QCOMPARE(ReadAll(file), RaceBytes(h.race));
    // Saved now: the next save over it asks nothing.
    h.prompter.ClearRequests();
    h.prompter.QueueSaveFile(file);
    h.Click("Save_Race_Button");
    QVERIFY(h.prompter.Texts(Kind::Question).isEmpty());
  }
};

QTEST_MAIN(SaveRaceTest)
#include "save_race_test.moc"
