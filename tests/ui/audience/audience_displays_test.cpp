// The audience displays wired to the real main window: their actions in the
// Race day menu, F11, the scenes on the window and the kiosk page, the web
// display's window and its address, what is remembered, and snapshots that
// follow every refresh of the main window and nothing else.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QtTest>
#include <memory>

#include "app_look.h"
#include "audience_displays.h"
#include "audience_form.h"
#include "loopback_client.h"
#include "main_window_harness.h"
#include "qr_code_widget.h"
#include "race_builder.h"
#include "race_day_menu.h"
#include "race_module.h"
#include "web_display_form.h"

namespace velmora {
namespace {

using testing::LoopbackClient;
using testing::MainWindowHarness;
using testing::ScriptedPrompter;
using testing::SetupFor;
using namespace std::chrono_literals;

// The main window with a race of six cars on four lanes and the displays.
struct Displays {
  MainWindowHarness h;
  std::unique_ptr<TAudienceDisplays> displays;

  Displays() {
    h.Create(SetupFor(6, 4));
    displays = std::make_unique<TAudienceDisplays>(*h.form, h.prompter);
  }
  ~Displays() { displays.reset(); }

  QAction* Action(const char* name) const { return h.form->findChild<QAction*>(name); }
  Audience_Form& Audience() const { return displays->AudienceForm(); }
  TWebDisplay_Form& WebForm() const { return displays->WebDisplayForm(); }
  web::WebDisplayController& Web() const { return displays->WebDisplay(); }

  // /api/race of the running web display.
  std::string RaceJson() const {
    LoopbackClient client(Web().Port());
    client.Send("GET /api/race HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    return client.Response();
  }
};

}  // namespace

class AudienceDisplaysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetApplicationLook();
  }
  void init() { QSettings().clear(); }

  // Every action in the Displays section, in order, nothing shown and
  // nothing listening before the organiser asks.
  void actionsAreInTheRaceDayMenu() {
    Displays d;
    const QStringList expected = {"Audience_Window_Action",
                                  "Audience_Screen_Action",
                                  "Audience_Scene_Now_Action",
                                  "Audience_Scene_Standings_Action",
                                  "Audience_Scene_Results_Action",
                                  "Audience_Scene_Podium_Action",
                                  "Audience_AutoScene_Action",
                                  "Audience_ShortNames_Action",
                                  "Web_Display_Action",
                                  "Web_Display_Window_Action"};
    QStringList names;
    for (QAction* action : d.h.form->RaceDay_Menu->actions()) {
      if (!action->isSeparator())
        names << action->objectName();
    }
    QCOMPARE(names, expected);
    QCOMPARE(d.Action("Audience_Window_Action")->text(), QString("Audience window"));
    QCOMPARE(d.Action("Audience_Window_Action")->shortcut(), QKeySequence(Qt::Key_F11));
    QCOMPARE(d.Action("Audience_Scene_Now_Action")->text(), QString("Now racing"));
    QCOMPARE(d.Action("Audience_Scene_Podium_Action")->text(), QString("Finals podium"));
    QVERIFY(d.Action("Audience_Scene_Now_Action")->isChecked());
    QVERIFY(!d.Action("Web_Display_Action")->isChecked());
    QVERIFY(!d.Audience().isVisible());
    QVERIFY(!d.Web().IsRunning());
    QVERIFY(d.displays->Snapshot() == nullptr);  // nothing made while both are off
  }

  // F11 on the main window opens the audience window on the heat on show;
  // every refresh of the main window reaches it; closed, it is fed no more.
  void f11OpensTheAudienceWindowOnTheRace() {
    Displays d;
    d.h.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.h.form.get()));
    QTest::keyClick(d.h.form.get(), Qt::Key_F11);
    QVERIFY(d.Audience().isVisible());
    QVERIFY(d.Action("Audience_Window_Action")->isChecked());
    // Only the operator's screen and none chosen: a window, not full screen
    // over the race's controls.
    if (QGuiApplication::screens().size() == 1)
      QVERIFY(!d.Audience().isFullScreen());
    auto shown = d.Audience().Snapshot();
    QVERIFY(shown);
    QCOMPARE(shown->OnShow, (HeatRef{1, 1}));
    QCOMPARE(shown->RaceName, d.h.race.RaceName);

    d.h.Click("Next_Heat_Button");
    QCOMPARE(d.Audience().Snapshot()->OnShow, (HeatRef{1, 2}));
    QVERIFY(d.Audience().Snapshot()->Version > shown->Version);

    d.Audience().close();
    QVERIFY(!d.Action("Audience_Window_Action")->isChecked());
    const uint64_t closedAt = d.displays->Snapshot()->Version;
    d.h.Click("Next_Heat_Button");
    QCOMPARE(d.displays->Snapshot()->Version, closedAt);

    // The action opens it again, on the race as it is now.
    d.Action("Audience_Window_Action")->trigger();
    QVERIFY(d.Audience().isVisible());
    QCOMPARE(d.Audience().Snapshot()->OnShow, (HeatRef{1, 3}));
    d.Action("Audience_Window_Action")->trigger();
    QVERIFY(!d.Audience().isVisible());
  }

  void sceneActionsSwitchTheWindowAndTheKiosk_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("scene");
    QTest::newRow("standings") << "Audience_Scene_Standings_Action"
                               << int(AudienceScene::Standings);
    QTest::newRow("results") << "Audience_Scene_Results_Action" << int(AudienceScene::RoundResults);
    QTest::newRow("podium") << "Audience_Scene_Podium_Action" << int(AudienceScene::FinalsPodium);
    QTest::newRow("now") << "Audience_Scene_Now_Action" << int(AudienceScene::NowRacing);
  }
  void sceneActionsSwitchTheWindowAndTheKiosk() {
    QFETCH(QString, action);
    QFETCH(int, scene);
    Displays d;
    QString error;
    QVERIFY2(d.displays->StartWebDisplay("127.0.0.1:0", &error), qPrintable(error));
    // From another scene, so that each row is a change.
    const auto other = scene == int(AudienceScene::NowRacing) ? AudienceScene::Standings
                                                              : AudienceScene::NowRacing;
    d.Audience().SetScene(other);
    QCOMPARE(d.Web().Server().Latest().Scene, other);

    d.Action(action.toLatin1().constData())->trigger();
    QCOMPARE(int(d.Audience().Scene()), scene);
    QCOMPARE(int(d.Web().Server().Latest().Scene), scene);
    QVERIFY(d.Action(action.toLatin1().constData())->isChecked());
    int checked = 0;
    for (const char* name : {"Audience_Scene_Now_Action", "Audience_Scene_Standings_Action",
                             "Audience_Scene_Results_Action", "Audience_Scene_Podium_Action"})
      checked += d.Action(name)->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    const std::string json = d.RaceJson();
    QVERIFY2(json.find("\"scene\":\"" + std::string(SceneKey(AudienceScene(scene))) + "\"") !=
                 std::string::npos,
             json.substr(0, 200).c_str());
  }

  // With automatic scenes on, a round's last heat recorded brings the
  // standings to the window, its menu and the kiosk.
  void automaticScenesFollowTheRace() {
    Displays d;
    d.Action("Audience_AutoScene_Action")->trigger();
    QVERIFY(d.Audience().AutoScene());
    QString error;
    QVERIFY2(d.displays->StartWebDisplay("127.0.0.1:0", &error), qPrintable(error));
    d.Action("Audience_Scene_Results_Action")->trigger();
    d.h.Click("Next_Heat_Button");
    QCOMPARE(d.Audience().Scene(), AudienceScene::NowRacing);  // another heat came on show
    d.Action("Audience_Scene_Results_Action")->trigger();
    // Every heat of the round recorded, as a correction tool would.
    const int32_t heats = static_cast<int32_t>(d.h.race.Rounds[0].Heats.size());
    for (int32_t heat = 0; heat < heats; ++heat) {
      THeat& h = d.h.race.Rounds[0].Heats[static_cast<size_t>(heat)];
      h.Raced = true;
      for (size_t lane = 0; lane < h.Times.size(); ++lane)
        h.Times[lane] = testing::Seconds(3.0 + 0.01 * static_cast<double>(lane) + 0.001 * heat);
      AssignPlaces(d.h.race, heat);
    }
    ComputeStandings(d.h.race);
    d.h.form->NoteRaceChanged();
    QCOMPARE(d.Audience().Scene(), AudienceScene::Standings);
    QVERIFY(d.Action("Audience_Scene_Standings_Action")->isChecked());
    QCOMPARE(d.Web().Server().Latest().Scene, AudienceScene::Standings);
  }

  // The organiser's choices come back with the next start of the program.
  void choicesAreRemembered() {
    {
      Displays d;
      d.Action("Audience_AutoScene_Action")->trigger();
      d.Action("Audience_ShortNames_Action")->trigger();
      d.WebForm().Web_Display_Address_Edit->setText("127.0.0.1:0");
      QTest::mouseClick(d.WebForm().Web_Display_StartStop_Button, Qt::LeftButton);
      QVERIFY(d.Web().IsRunning());
    }
    Displays d;
    QVERIFY(d.Action("Audience_AutoScene_Action")->isChecked());
    QVERIFY(d.Audience().AutoScene());
    QVERIFY(d.Action("Audience_ShortNames_Action")->isChecked());
    QCOMPARE(d.WebForm().AddressText(), QString("127.0.0.1:0"));
    QVERIFY(!d.Web().IsRunning());  // remembered, never started by itself
  }

  // Racers as first name and last initial, on both displays at once.
  void shortNamesOnBothDisplays() {
    Displays d;
    d.h.race.Cars.Items[0].RacerName = "Ann Marie Smith";
    QString error;
    QVERIFY2(d.displays->StartWebDisplay("127.0.0.1:0", &error), qPrintable(error));
    QCOMPARE(d.displays->Snapshot()->Cars[0].RacerName, std::string("Ann Marie Smith"));
    d.Action("Audience_ShortNames_Action")->trigger();
    QCOMPARE(d.displays->Snapshot()->Cars[0].RacerName, std::string("Ann Marie S."));
    QCOMPARE(d.Audience().Snapshot(), d.displays->Snapshot());
    const std::string json = d.RaceJson();
    QVERIFY(json.find("Ann Marie S.") != std::string::npos);
    QVERIFY(json.find("Ann Marie Smith") == std::string::npos);
  }

  // The Web display action starts the server on the remembered address and
  // shows the address and its code; off again, nothing listens.
  void webDisplayActionTurnsTheServerOnAndOff() {
    QSettings().setValue(TWebDisplay_Form::kAddressKey, "127.0.0.1:0");
    Displays d;
    QAction* action = d.Action("Web_Display_Action");
    action->trigger();
    QVERIFY(d.Web().IsRunning());
    QVERIFY(action->isChecked());
    QVERIFY(d.WebForm().isVisible());
    const quint16 port = d.Web().Port();
    const QString url = QString("http://127.0.0.1:%1/").arg(port);
    QCOMPARE(d.Web().Url(), url);
    QCOMPARE(d.WebForm().Web_Display_Url_Label->text(), url);
    QCOMPARE(d.WebForm().Web_Display_QrCode->Text(), url);
    QVERIFY(d.WebForm().Web_Display_QrCode->Matrix().Size > 0);
    QVERIFY(!d.WebForm().Web_Display_Address_Edit->isEnabled());
    QVERIFY(d.RaceJson().find("\"race\":\"" + d.h.race.RaceName + "\"") != std::string::npos);

    // Its window closed and opened again from the menu: still serving.
    d.WebForm().close();
    d.Action("Web_Display_Window_Action")->trigger();
    QVERIFY(d.WebForm().isVisible());
    QVERIFY(d.Web().IsRunning());
    QCOMPARE(d.Web().Port(), port);

    action->trigger();
    QVERIFY(!d.Web().IsRunning());
    QVERIFY(!action->isChecked());
    QCOMPARE(d.WebForm().Web_Display_Url_Label->text(), QString("Not serving"));
    QVERIFY(d.WebForm().Web_Display_QrCode->Text().isEmpty());
    LoopbackClient refused(port);
    QVERIFY(!refused.Connected());
    QVERIFY(d.h.prompter.Requests().empty());
  }

  void badAddressesAreToldAndNothingStarts_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "is not a port";
    QTest::newRow("word") << "web"
                          << "is not a port";
    QTest::newRow("port too large") << "65536"
                                    << "is not a port";
    QTest::newRow("negative") << "-1"
                              << "is not a port";
    QTest::newRow("host name") << "gym.local:8080"
                               << "is not a numeric IP address";
    QTest::newRow("markup") << "<b>80</b>"
                            << "<b>80</b>";
    QTest::newRow("address not here") << "192.0.2.1:8080"
                                      << "could not start on 192.0.2.1:8080";
    QTest::newRow("port taken") << "TAKEN"
                                << "could not start on 127.0.0.1:";
  }
  void badAddressesAreToldAndNothingStarts() {
    QFETCH(QString, address);
    QFETCH(QString, message);
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    if (address == "TAKEN")
      address = QString("127.0.0.1:%1").arg(taken.serverPort());
    Displays d;
    d.WebForm().show();
    d.WebForm().Web_Display_Address_Edit->setText(address);
    QTest::mouseClick(d.WebForm().Web_Display_StartStop_Button, Qt::LeftButton);
    QVERIFY(!d.Web().IsRunning());
    QVERIFY(!d.Action("Web_Display_Action")->isChecked());
    const QStringList errors = d.h.prompter.Texts(ScriptedPrompter::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(message), qPrintable(errors[0]));
    QCOMPARE(d.WebForm().Web_Display_Status_Label->text(), errors[0]);
    QCOMPARE(d.WebForm().Web_Display_Status_Label->textFormat(), Qt::PlainText);
    QCOMPARE(d.WebForm().Web_Display_StartStop_Button->text(), QString("Start"));
    QVERIFY(!QSettings().contains(TWebDisplay_Form::kAddressKey));
  }

  // The server shows snapshots: a change of the race reaches the pages only
  // through the main window's refresh, never by the server reading it.
  void thePagesShowTheRaceAsLastShown() {
    Displays d;
    QString error;
    QVERIFY2(d.displays->StartWebDisplay("127.0.0.1:0", &error), qPrintable(error));
    const std::string before = d.h.race.RaceName;
    d.h.race.RaceName = "Renamed <b>Derby</b>";
    QVERIFY(d.RaceJson().find("\"race\":\"" + before + "\"") != std::string::npos);
    d.h.form->NoteRaceChanged();
    const std::string json = d.RaceJson();
    QVERIFY2(json.find("\"race\":\"Renamed ") != std::string::npos, json.substr(0, 300).c_str());
  }

  // The screens are listed as the menu opens; the one chosen is remembered
  // and the window goes full screen there.
  void screenChoiceIsRemembered() {
    Displays d;
    QMenu* screens = d.displays->Audience_Screen_Menu;
    QCOMPARE(d.Action("Audience_Screen_Action")->menu(), screens);
    QMetaObject::invokeMethod(screens, "aboutToShow");
    QCOMPARE(screens->actions().size(), QGuiApplication::screens().size());
    QAction* first = d.h.form->findChild<QAction*>("Audience_Screen_Action_1");
    QVERIFY(first != nullptr);
    QVERIFY(!first->isChecked());
    first->trigger();
    QCOMPARE(QSettings().value(Audience_Form::kScreenKey).toString(),
             QGuiApplication::screens()[0]->name());
    QVERIFY(d.Audience().isFullScreen());
    QVERIFY(d.Action("Audience_Window_Action")->isChecked());
    QMetaObject::invokeMethod(screens, "aboutToShow");
    QVERIFY(d.h.form->findChild<QAction*>("Audience_Screen_Action_1")->isChecked());
    d.Audience().close();
    // Chosen once, the window opens there full screen from the action.
    d.Action("Audience_Window_Action")->trigger();
    QVERIFY(d.Audience().isFullScreen());
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::AudienceDisplaysTest)
#include "audience_displays_test.moc"
