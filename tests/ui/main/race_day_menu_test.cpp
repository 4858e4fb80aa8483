// The race day menu beside the race's own controls: where its button sits,
// the ways it opens, and how tools file their actions in it.
#include <QContextMenuEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app_look.h"
#include "main_window_harness.h"
#include "race_day_menu.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Every visible control of the window other than `except` whose rectangle
// meets `area`.
QStringList ControlsMeeting(const QWidget& window, const QRect& area, const QWidget* except) {
  QStringList met;
  for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Only direct children are checked, and Race_Name_Label is skipped, so the title may overlap
    // the button.
    if (child == except || !child->isVisible() || child->objectName() == "Race_Name_Label")
      continue;
    if (child->geometry().intersects(area))
      met << child->objectName();
  }
  return met;
}

// Separators are left out, so the list holds only the actions' object names, in menu order.
QStringList ActionNames(const QMenu& menu) {
  QStringList names;
  for (QAction* action : menu.actions())
    if (!action->isSeparator())
      names << action->objectName();
  return names;
}

}  // namespace

class RaceDayMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }

  void buttonCoversNoControl_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("smallest") << QSize(793, 562);
    QTest::newRow("as opened") << QSize(793, 564);
    QTest::newRow("large") << QSize(1400, 900);
  }
  void buttonCoversNoControl() {
    QFETCH(QSize, size);
    MainWindowHarness h;
    h.Create(SetupFor(6, 4));
    h.form->resize(size);
    // Pending events are processed so the resize is applied before any geometry is read.
    QCoreApplication::processEvents();
    auto* button = h.Find<QPushButton>("RaceDay_Button");
    QVERIFY(button != nullptr);
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Race day"));
    // The button must lie wholly inside the window and meet no other visible direct child.
    QVERIFY(h.form->rect().contains(button->geometry()));
    QCOMPARE(ControlsMeeting(*h.form, button->geometry(), button), QStringList());
  }

  void opensByClickKeyAndContextMenu() {
    MainWindowHarness h;
    h.form->activateWindow();
    auto* menu = h.form->findChild<TRaceDayMenu*>("RaceDay_Menu");
    QVERIFY(menu != nullptr);
    // An action is added first, so the menu has an entry to show.
    menu->AddAction(TRaceDayMenu::Section::Heat, "Some_Action", "Something");

    h.Click("RaceDay_Button");
    QTRY_VERIFY(menu->isVisible());
    // The menu is hidden after each way of opening it, so each QTRY_VERIFY sees only what that way
    // opened.
    menu->hide();

    h.form->activateWindow();
    // The Ctrl+D key click goes to the form, so the test first waits until the form is the active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
    QTest::keyClick(h.form.get(), Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();

    // A mouse context menu event at (300,300) in form coordinates is sent straight to the form.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(300, 300),
                            h.form->mapToGlobal(QPoint(300, 300)));
    QCoreApplication::sendEvent(h.form.get(), &event);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
  }

  void sectionsKeepTheirOrder() {
    QWidget window;
    TRaceDayMenu menu(&window);
    menu.AddAction(TRaceDayMenu::Section::Results, "Results_One", "r1");
    menu.AddAction(TRaceDayMenu::Section::Heat, "Heat_One", "h1");
    menu.AddAction(TRaceDayMenu::Section::Displays, "Display_One", "d1");
    menu.AddAction(TRaceDayMenu::Section::Heat, "Heat_Two", "h2");
    menu.AddAction(TRaceDayMenu::Section::Settings, "Settings_One", "s1");
    menu.AddAction(TRaceDayMenu::Section::Roster, "Roster_One", "o1");
    // Actions come out grouped by section as Heat, Roster, Displays, Results, Settings, whatever
    // order they were added in, and within Heat they keep the order they were added.
    QCOMPARE(ActionNames(menu), (QStringList{"Heat_One", "Heat_Two", "Roster_One", "Display_One",
                                             "Results_One", "Settings_One"}));
  }

  void shortcutWorksWhileTheMenuIsClosed() {
    MainWindowHarness h;
    h.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
    auto* menu = h.form->findChild<TRaceDayMenu*>("RaceDay_Menu");
    QAction* action = menu->AddAction(TRaceDayMenu::Section::Heat, "Keyed_Action", "Keyed",
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    QSignalSpy triggered(action, &QAction::triggered);
    QTest::keyClick(h.form.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    // The action fired once from Ctrl+Shift+K while the menu stayed closed, so its shortcut
    // reaches the window without the menu being shown.
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!menu->isVisible());
  }
};

QTEST_MAIN(RaceDayMenuTest)
#include "race_day_menu_test.moc"
