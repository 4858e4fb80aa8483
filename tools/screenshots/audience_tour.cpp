/*
 * Takes the guide's audience-display pictures from the running application: the Race day menu
 * drawn over the main window, the audience window in each of four scenes, the web display's window
 * and, when a browser program is given, two of its pages at phone size. Each part writes what went
 * wrong to stderr, counts it and returns early from itself without stopping the rest, so Run's
 * result is the number of problems. Actions are found by object name on the main window and
 * triggered as the operator's choices would be.
 */
#include "audience_tour.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "app_windows.h"
#include "audience_displays.h"
#include "audience_form.h"
#include "main_unit.h"
#include "race_day_menu.h"
#include "shot_rig.h"
#include "web_display_form.h"

namespace velmora::shots {
namespace {

// The size the audience pictures are taken at: a projector's shape, small
// enough for a page of the guide.
const QSize kAudienceSize(1280, 720);
// A phone in portrait, in CSS pixels.
const QSize kPhoneSize(390, 844);

class AudienceTour {
 public:
  AudienceTour(PictureFolder& pictures, AppWindows& windows, QString browser)
      : pictures_(pictures),
        main_(windows.MainForm()),
        displays_(windows.AudienceDisplays()),
        browser_(std::move(browser)) {}

  // The three parts always run in this order; a failed one does not stop the next.
  int Run() {
    DisplaysMenu();
    Scenes();
    WebDisplay();
    return problems_;
  }

 private:
  void Problem(const QString& what) {
    std::fprintf(stderr, "velmora-screenshots: %s\n", qPrintable(what));
    ++problems_;
  }
  // A missing action is counted as a problem under its own name; Settle runs either way.
  void Trigger(const char* name) {
    if (QAction* action = main_.findChild<QAction*>(QLatin1String(name)))
      action->trigger();
    else
      Problem(QLatin1String(name));
    Settle(100);
  }

  // The Race day menu over the main window, as the operator opens it.
  void DisplaysMenu() {
    TRaceDayMenu* menu = main_.RaceDay_Menu;
    Click(main_.RaceDay_Button);
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
      Problem("the Race day menu did not pop up");
      return;
    }
    Settle(100);
    // The window and the popup are placed in global coordinates and drawn into one image covering
    // their union; parts that neither covers stay transparent.
    const QRect window(main_.mapToGlobal(QPoint(0, 0)), main_.size());
    const QRect popup = menu->geometry();
    const QRect both = window.united(popup);
    QImage picture(both.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(window.topLeft() - both.topLeft(), main_.grab());
    painter.drawPixmap(popup.topLeft() - both.topLeft(), menu->grab());
    painter.end();
    pictures_.Save(QStringLiteral("race-day-menu"), picture);
    menu->hide();
    ParkPointer();
  }

  void Scenes() {
    Trigger("Audience_Window_Action");
    Audience_Form& audience = displays_.AudienceForm();
    if (!audience.isVisible()) {
      Problem("the audience window did not open");
      return;
    }
    // The window leaves full screen first so the resize to kAudienceSize takes effect.
    if (audience.isFullScreen())
      audience.showNormal();
    audience.resize(kAudienceSize);
    const std::pair<const char*, const char*> scenes[] = {
        {"Audience_Scene_Now_Action", "audience-now"},
        {"Audience_Scene_Standings_Action", "audience-standings"},
        {"Audience_Scene_Results_Action", "audience-results"},
        {"Audience_Scene_Podium_Action", "audience-podium"}};
    for (const auto& [action, picture] : scenes) {
      Trigger(action);
      pictures_.Save(QLatin1String(picture), audience.grab());
    }
    // Leaves the audience window on the Now scene before closing it.
    Trigger("Audience_Scene_Now_Action");
    audience.close();
  }

  void WebDisplay() {
    TWebDisplay_Form& form = displays_.WebDisplayForm();
    form.show();
    form.move(0, 0);
    // This computer only, on the port the guide names when it is free.
    QTcpServer probe;
    // Binding the loopback port briefly tests whether it is free; if not, port 0 leaves the choice
    // of a free port to the system.
    const bool free = probe.listen(QHostAddress::LocalHost, 8080);
    probe.close();
    TypeInto(form.Web_Display_Address_Edit,
             free ? QStringLiteral("127.0.0.1:8080") : QStringLiteral("127.0.0.1:0"));
    Click(form.Web_Display_StartStop_Button);
    if (!displays_.WebDisplay().IsRunning()) {
      Problem("the web display did not start");
      return;
    }
    Settle(200);
    pictures_.Save(QStringLiteral("web-display"), form.grab());
    // Without a browser program the phone pictures are skipped and not counted as problems.
    if (!browser_.isEmpty()) {
      const QString url = displays_.WebDisplay().Url();
      Phone(url + QStringLiteral("now"), QStringLiteral("phone-now"));
      Phone(url + QStringLiteral("standings"), QStringLiteral("phone-standings"));
    }
    Click(form.Web_Display_StartStop_Button);
    form.close();
  }

  // The page as headless Chromium shows it on a phone-sized screen. The
  // server answers on its own thread while this one waits.
  void Phone(const QString& url, const QString& picture) {
    // Holds both the throwaway browser profile and the screenshot, and is deleted with its
    // contents when this function returns, after the picture is saved.
    QTemporaryDir profile;
    const QString file = profile.filePath(QStringLiteral("shot.png"));
    QProcess chromium;
    chromium.start(
        browser_,
        {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
         QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
         QStringLiteral("--disable-background-networking"), QStringLiteral("--no-first-run"),
         QStringLiteral("--user-data-dir=") + profile.filePath(QStringLiteral("p")),
         QStringLiteral("--window-size=%1,%2").arg(kPhoneSize.width()).arg(kPhoneSize.height()),
         QStringLiteral("--screenshot=") + file, url});
    // A browser still running after 60 s, or one that wrote no file, is killed and counted as a
    // problem.
    if (!chromium.waitForFinished(60000) || !QFile::exists(file)) {
      chromium.kill();
      Problem(QStringLiteral("no picture of ") + url);
      return;
    }
    pictures_.Save(picture, QImage(file));
  }

  PictureFolder& pictures_;
  TMainForm& main_;
  TAudienceDisplays& displays_;
  QString browser_;
  int problems_ = 0;
};

}  // namespace

int RunAudienceTour(PictureFolder& pictures, AppWindows& windows, const QString& browser) {
  // A fresh tour per call, so the count covers only this run.
  return AudienceTour(pictures, windows, browser).Run();
}

}  // namespace velmora::shots
