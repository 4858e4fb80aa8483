// The real save dialog of the Qt prompter, driven as a person does: choose
// the kind of file, type a name, press Enter. With several kinds offered the
// chosen one gives a bare name its extension; with one kind nothing is added.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "qt_prompter.h"

class QtSaveDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void chosenKindGivesTheExtension_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("kind");  // the item of the file type list chosen
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    const QString two = QStringLiteral("Velmora Racer List|*.vrl|CSV spreadsheet|*.csv");
    QTest::newRow("first kind") << two << 0 << "teams"
                                << "teams.vrl";
    QTest::newRow("second kind") << two << 1 << "teams"
                                 << "teams.csv";
    QTest::newRow("second kind, back to first") << two << -1 << "teams"
                                                << "teams.vrl";
    QTest::newRow("own extension kept") << two << 1 << "teams.txt"
                                        << "teams.txt";
    QTest::newRow("one kind adds nothing")
        << QStringLiteral("Velmora Saved Race|*.vsr") << 0 << "race"
        << "race";
    QTest::newRow("several patterns add nothing")
        << QStringLiteral("HTML|*.htm;*.html|All files|*") << 0 << "results"
        << "results";
  }
  void chosenKindGivesTheExtension() {
    QFETCH(QString, filter);
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    bool answered = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || answered)
        return;
      answered = true;
      auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(kinds && name);
      kinds->setFocus();
      // -1: the second kind, then back to the first.
      const int steps = kind < 0 ? 1 : kind;
      for (int i = 0; i < steps; ++i)
        QTest::keyClick(kinds, Qt::Key_Down);
      if (kind < 0)
        QTest::keyClick(kinds, Qt::Key_Up);
      name->setFocus();
      QTest::keyClicks(name, typed);
      QTest::keyClick(name, Qt::Key_Return);
    });
    poll.start();
    velmora::QtPrompter prompter;
    const QString chosen = prompter.SaveFile(filter, folder.path(), QStringLiteral("SaveDialog1"));
    QVERIFY(answered);
    QCOMPARE(chosen, QDir(folder.path()).filePath(expected));
  }
};

QTEST_MAIN(QtSaveDialogTest)
#include "qt_save_dialog_test.moc"
