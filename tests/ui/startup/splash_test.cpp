// The splash and its start-up tasks, driven through the real widgets in a
// fresh temporary working directory per test.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>

#include <unistd.h>

#include <memory>

#include "errors.h"
#include "privileges.h"
#include "resource_file.h"
#include "scripted_prompter.h"
#include "splash.h"

namespace {

using velmora::testing::ScriptedPrompter;

// Records the label's text every time the label is painted.
class PaintRecorder : public QObject {
 public:
  // Every Paint event on a watched label appends that label's text at that moment, so the list
  // holds the texts in the order they reached the screen; cleanup empties it because the recorder
  // lives as long as the test object.
  QStringList texts;

 protected:
  // Returns false so the paint still reaches the label; the cast assumes the filter is installed
  // only on QLabel objects, as MakeSplash does.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      texts << static_cast<QLabel*>(watched)->text();
    return false;
  }
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as an empty array, the same as an empty file, so tests that
  // must tell the two apart check QFile::exists as well.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // On failure QVERIFY and QCOMPARE return from this helper, not from the calling test, though the
  // failure is still recorded.
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// What a QTimer does when its interval has passed, without the wait.
void FireTimer(QTimer* timer) {
  // An inactive timer has no timer id, so the event would match nothing; a QTimerEvent with the
  // timer's own id makes it emit timeout at once.
  QVERIFY(timer->isActive());
  QTimerEvent event(timer->timerId());
  QCoreApplication::sendEvent(timer, &event);
}

}  // namespace

// Qt Test runs init before and cleanup after every slot, so each test starts in a new, empty
// temporary directory that is also the working directory, and relative names such as io.dll and
// pref.vpp resolve there.
class SplashTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void windowAndControlsAsDesigned();
  void statusTextsAndProgress_data();
  void statusTextsAndProgress();
  void writesTheEmbeddedLibraryByteForByte();
  void existingLibraryIsNeverReplaced_data();
  void existingLibraryIsNeverReplaced();
  void secondStartFindsTheLibrary();
  void libraryThatCannotBeCreatedStops_data();
  void libraryThatCannotBeCreatedStops();
  void timerShowsTheMainWindowWithItsCaption();

 private:
  // A splash shown over a stand-in main window, its label's paints recorded.
  void MakeSplash();

  std::unique_ptr<QTemporaryDir> dir_;
  QString previousDir_;
  // One prompter serves every test; init clears its recorded requests, and tests expect none when
  // start-up succeeds.
  ScriptedPrompter prompter_;
  std::unique_ptr<QWidget> main_;
  // The splash is given a raw pointer to main_ through SetMainWindow, so cleanup destroys the
  // splash first.
  std::unique_ptr<Tsplash> splash_;
  PaintRecorder painted_;
  // Each value emitted by the progress bar's valueChanged, in order; the starting value 0 is never
  // emitted and so never recorded.
  QList<int> progress_;
};

void SplashTest::init() {
  previousDir_ = QDir::currentPath();
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  QVERIFY(QDir::setCurrent(dir_->path()));
  prompter_.ClearRequests();
}

void SplashTest::cleanup() {
  splash_.reset();
  main_.reset();
  QDir::setCurrent(previousDir_);
  dir_.reset();
  painted_.texts.clear();
  progress_.clear();
}

void SplashTest::MakeSplash() {
  main_ = std::make_unique<QWidget>();
  // A known caption that the timer test later sees replaced.
  main_->setWindowTitle(QStringLiteral("before"));
  splash_ = std::make_unique<Tsplash>(prompter_);
  splash_->SetMainWindow(main_.get());
  splash_->show();
  QVERIFY(QTest::qWaitForWindowExposed(splash_.get()));
  // The filter is installed only after the window was exposed, so the first paint showing
  // "Starting Velmora" is not recorded and every expected text list begins at "Checking for
  // io.dll".
  splash_->StatusLabel->installEventFilter(&painted_);
  connect(splash_->ProgressBar1, &QProgressBar::valueChanged, this,
          [this](int value) { progress_ << value; });
}

void SplashTest::windowAndControlsAsDesigned() {
  Tsplash splash(prompter_);
  QCOMPARE(splash.objectName(), QStringLiteral("splash"));
  QCOMPARE(splash.windowTitle(), QStringLiteral("Velmora 1.1"));
  QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(splash.size(), QSize(448, 279));
  QVERIFY(!splash.isVisible());

  QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("Image1")), splash.Image1);
  // The image is larger than the 448 by 279 window and is clipped at its edges.
  QCOMPARE(splash.Image1->geometry(), QRect(0, 0, 450, 300));
  QCOMPARE(splash.Image1->pixmap().size(), QSize(450, 300));

  QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("StatusLabel")), splash.StatusLabel);
  QCOMPARE(splash.StatusLabel->pos(), QPoint(16, 168));
  QCOMPARE(splash.StatusLabel->text(), QStringLiteral("Starting Velmora"));
  QVERIFY(!splash.StatusLabel->autoFillBackground());

  QCOMPARE(splash.findChild<QProgressBar*>(QStringLiteral("ProgressBar1")), splash.ProgressBar1);
  QCOMPARE(splash.ProgressBar1->geometry(), QRect(96, 256, 313, 13));
  QCOMPARE(splash.ProgressBar1->minimum(), 0);
  QCOMPARE(splash.ProgressBar1->maximum(), 5);
  QCOMPARE(splash.ProgressBar1->value(), 0);

  QCOMPARE(splash.findChild<QTimer*>(QStringLiteral("Timer1")), splash.Timer1);
  QCOMPARE(splash.Timer1->interval(), 3000);
  // The three-second timer is not started by the constructor; only RunStartupTasks starts it.
  QVERIFY(!splash.Timer1->isActive());
}

void SplashTest::statusTextsAndProgress_data() {
  // Rows cover each mix of io.dll and pref.vpp being present. In the progress column, 1 appears
  // only when io.dll is found and 3 only when pref.vpp is found, while 2 and 5 appear in every
  // row; for example, both files present give 1, 2, 3, 5.
  QTest::addColumn<bool>("library");
  QTest::addColumn<bool>("preferences");
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<QList<int>>("progress");

  QTest::newRow("fresh folder") << false << false
                                << QStringList{"Checking for io.dll", "io.dll not found",
                                               "Creating io.dll",
                                               "Checking for User preferences file",
                                               "pref.vpp not found"}
                                << QList<int>{2, 5};
  QTest::newRow("library present")
      << true << false
      << QStringList{"Checking for io.dll", "io.dll found", "Checking for User preferences file",
                     "pref.vpp not found"}
      << QList<int>{1, 2, 5};
  QTest::newRow("preferences present")
      << false << true << QStringList{"Checking for io.dll", "io.dll not found",
                                      "Creating io.dll",     "Checking for User preferences file",
                                      "pref.vpp found",      "Loading user preferences"}
      << QList<int>{2, 3, 5};
  QTest::newRow("both present") << true << true
                                << QStringList{"Checking for io.dll", "io.dll found",
                                               "Checking for User preferences file",
                                               "pref.vpp found", "Loading user preferences"}
                                << QList<int>{1, 2, 3, 5};
}

void SplashTest::statusTextsAndProgress() {
  QFETCH(bool, library);
  QFETCH(bool, preferences);
  QFETCH(QStringList, texts);
  QFETCH(QList<int>, progress);
  if (library)
    WriteFile(QStringLiteral("io.dll"), "present");
  if (preferences)
    WriteFile(QStringLiteral("pref.vpp"), "anything: it is never read");

  MakeSplash();
  QVERIFY(!splash_->Timer1->isActive());
  splash_->RunStartupTasks();

  // Each text was painted while the tasks ran, before any event loop.
  QCOMPARE(painted_.texts, texts);
  QCOMPARE(progress_, progress);
  QCOMPARE(splash_->ProgressBar1->value(), 5);
  QVERIFY(splash_->Timer1->isActive());
  QVERIFY(QFile::exists(QStringLiteral("io.dll")));
  QCOMPARE(QFile::exists(QStringLiteral("pref.vpp")), preferences);  // never written
  QVERIFY(!main_->isVisible());
  QCOMPARE(prompter_.Requests().size(), size_t{0});
}

void SplashTest::writesTheEmbeddedLibraryByteForByte() {
  // VELMORA_PORTIO_FILE names the library as built; the bytes read here are what the splash must
  // reproduce.
  const QByteArray built = ReadAll(QStringLiteral(VELMORA_PORTIO_FILE));
  // The ELF header check keeps the comparison from passing with two empty arrays; the literal is
  // split because "\x7fELF" would read the E as one more hex digit of the escape.
  QVERIFY(
      built.startsWith("\x7f"
                       "ELF"));
  // The resource named IO of type DLL holds the same bytes as the built library.
  QCOMPARE(velmora::ResourceBytes(QStringLiteral("IO"), QStringLiteral("DLL")), built);

  MakeSplash();
  splash_->RunStartupTasks();
  const QByteArray written = ReadAll(QStringLiteral("io.dll"));
  QCOMPARE(written.size(), built.size());
  QVERIFY(written == built);
  // Nothing else is left in the folder (no temporary file of the write).
  QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("io.dll")});
}

void SplashTest::existingLibraryIsNeverReplaced_data() {
  // The empty row shows that an existing file counts as found whatever its length.
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("other text") << QByteArray("someone else's io.dll");
  QTest::newRow("empty") << QByteArray();
}

void SplashTest::existingLibraryIsNeverReplaced() {
  QFETCH(QByteArray, content);
  WriteFile(QStringLiteral("io.dll"), content);
  MakeSplash();
  splash_->RunStartupTasks();
  QCOMPARE(ReadAll(QStringLiteral("io.dll")), content);
  QVERIFY(painted_.texts.contains(QStringLiteral("io.dll found")));
}

void SplashTest::secondStartFindsTheLibrary() {
  MakeSplash();
  splash_->RunStartupTasks();
  QVERIFY(painted_.texts.contains(QStringLiteral("Creating io.dll")));
  const QByteArray first = ReadAll(QStringLiteral("io.dll"));

  // The records are cleared so the second run's texts start at index 0; MakeSplash then builds a
  // new splash over the same folder, where io.dll now exists.
  painted_.texts.clear();
  progress_.clear();
  MakeSplash();
  splash_->RunStartupTasks();
  QCOMPARE(painted_.texts.mid(0, 2),
           (QStringList{QStringLiteral("Checking for io.dll"), QStringLiteral("io.dll found")}));
  QCOMPARE(ReadAll(QStringLiteral("io.dll")), first);
}

void SplashTest::libraryThatCannotBeCreatedStops_data() {
  QTest::addColumn<bool>("removeFolder");
  QTest::newRow("folder without write access") << false;
  QTest::newRow("folder removed after start") << true;
}

void SplashTest::libraryThatCannotBeCreatedStops() {
  QFETCH(bool, removeFolder);
  if (removeFolder) {
    // A working directory that no longer exists refuses new files even to root.
    QVERIFY(QDir().rmdir(dir_->path()));
  } else {
    // Read and execute for the owner only: the folder can be listed but no file created in it.
    QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner));
  }
  MakeSplash();
  QString message;
  {
    // Root may write into any folder: as root, the tasks run as "nobody".
    const velmora::testing::UnprivilegedScope unprivileged;
    QVERIFY(unprivileged.Ok());
    // If nothing is thrown, message stays empty and the startsWith check below fails.
    try {
      splash_->RunStartupTasks();
    } catch (const velmora::FileError& error) {
      message = QString::fromStdString(error.what());
    }
  }
  // Write access is given back before any check, since a failing QVERIFY returns at once and
  // QTemporaryDir could then not remove the folder.
  if (!removeFolder)
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QVERIFY2(message.startsWith(QStringLiteral("Cannot create file io.dll: ")), qPrintable(message));
  QVERIFY(message.size() > QStringLiteral("Cannot create file io.dll: ").size());  // the reason
  // The tasks stop at the creation step: nothing about pref.vpp is painted.
  QCOMPARE(painted_.texts.last(), QStringLiteral("Creating io.dll"));
  QVERIFY(!splash_->Timer1->isActive());
  // No progress step was reached, and the timer that would show the main window never started.
  QCOMPARE(splash_->ProgressBar1->value(), 0);
}

void SplashTest::timerShowsTheMainWindowWithItsCaption() {
  MakeSplash();
  splash_->RunStartupTasks();
  QVERIFY(splash_->isVisible());
  QVERIFY(!main_->isVisible());

  FireTimer(splash_->Timer1);
  // Firing the timer copies the splash caption onto the main window, replacing "before".
  QCOMPARE(main_->windowTitle(), QStringLiteral("Velmora 1.1"));
  QVERIFY(main_->isVisible());
  QVERIFY(!splash_->isVisible());
  QVERIFY(!splash_->Timer1->isActive());
  QCOMPARE(prompter_.Requests().size(), size_t{0});
}

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
