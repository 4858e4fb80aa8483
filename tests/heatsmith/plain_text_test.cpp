// Texts that look like HTML in the real message boxes, in tooltips and in
// Heatsmith: shown as written, never loaded as markup. A text read as rich
// text hangs on its <img> (a FIFO) or eats memory (/dev/zero); the watch
// turns that into a failure.
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

#include "form1.h"
#include "markup_texts.h"
#include "plain_text.h"
#include "qt_prompter.h"

using namespace velmora;
using namespace velmora::testing;

class PlainTextTest : public QObject {
  Q_OBJECT

  MarkupTexts markup_;

 private slots:
  void messageBoxesShowTheTextAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    for (const auto& [tag, name] : markup_.Rows()) {
      const QString text = QStringLiteral("Cannot open file ") + name;
      QTest::addRow("information, %s", tag) << text << 0;
      QTest::addRow("question, %s", tag) << text << 1;
      QTest::addRow("error, %s", tag) << text << 2;
    }
  }
  void messageBoxesShowTheTextAsWritten() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QtPrompter prompter;
    MessageBoxCatcher catcher;
    {
      const HangWatch watch("a message box");
      if (kind == 0)
        prompter.Information(text);
      else if (kind == 1)
        QVERIFY(!prompter.WarningQuestion(text));
      else
        prompter.Error(text);
    }
    QCOMPARE(catcher.Boxes().size(), 1);
    QCOMPARE(catcher.Boxes()[0].format, Qt::PlainText);
    QCOMPARE(catcher.Boxes()[0].shown, text);
    QVERIFY(!prompter.IsOpen());
  }

  // While a box is open the prompter says so, and whoever watches hears
  // when the last one closes.
  void openBoxesAreCountedAndTheirCloseIsTold() {
    QtPrompter prompter;
    MessageBoxCatcher catcher;
    int closed = 0;
    bool openMeanwhile = false;
    prompter.WatchClose(this, [&] { ++closed; });
    QTimer::singleShot(0, [&] { openMeanwhile = prompter.IsOpen(); });
    prompter.Information(QStringLiteral("one"));
    QVERIFY(openMeanwhile);
    QCOMPARE(closed, 1);
    prompter.UnwatchClose(this);
    prompter.Information(QStringLiteral("two"));
    QCOMPARE(closed, 1);
  }

  void tooltipsShowTheTextAsWritten() {
    for (const QString& name : markup_.Names()) {
      const QString tip = PlainToolTip(name);
      QCOMPARE(QTextDocumentFragment::fromHtml(tip).toPlainText(), name);
      QWidget owner;
      owner.resize(100, 30);
      owner.show();
      const HangWatch watch("a tooltip");
      QToolTip::showText(owner.mapToGlobal(QPoint(5, 5)), tip, &owner);
      QTRY_VERIFY(QToolTip::isVisible());
      QCOMPARE(QToolTip::text(), tip);
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel"))
          top->grab();
      QToolTip::hideText();
    }
    QCOMPARE(PlainToolTip(QString()), QString());
  }

  // A schedule whose entries are markup shows them as typed in its grid
  // and its lane edits, and the message for such an entry shows it too.
  void heatsmithShowsMarkupAsText() {
    QTemporaryDir dir;
    const QString path = dir.filePath("odd.vrs");
    const QString name = markup_.Names()[1];
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(("LANES:2\r\n" + name + ",1\r\n").toLocal8Bit());
    }
    QtPrompter prompter;
    MessageBoxCatcher catcher;
    TForm1 form(prompter);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const HangWatch watch("Heatsmith");
    form.LoadScheduleFile(path);
    auto* grid = form.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    QCOMPARE(grid->item(0, 0)->text(), name);
    form.grab();
    auto* lane = form.findChild<QLineEdit*>(QStringLiteral("Edit3"));
    QCOMPARE(lane->text(), name);
    lane->setFocus();
    QTest::keyClick(lane, Qt::Key_Tab);  // leaving the edit checks its entry
    QTRY_COMPARE(catcher.Boxes().size(), 1);
    QCOMPARE(catcher.Boxes()[0].format, Qt::PlainText);
    QCOMPARE(catcher.Boxes()[0].shown, QStringLiteral("Invalid value: ") + name);
  }
};

QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
