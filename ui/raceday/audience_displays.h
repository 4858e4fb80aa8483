// The audience displays on race day: the audience window for a projector and
// the web display for the phones and TVs in the room. After every refresh of
// the main window's displays, while either is on, a snapshot of the race is
// made on this (the user interface) thread and handed to both; the web
// server's thread only ever reads snapshots. Their actions sit in the Race
// day menu's Displays section.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "audience_scene.h"
#include "race_snapshot.h"
#include "web_display_controller.h"

class QAction;
class QActionGroup;
class QMenu;

namespace velmora {

class Audience_Form;
class Prompter;
class TMainForm;
class TWebDisplay_Form;

class TAudienceDisplays : public QObject {
  Q_OBJECT

 public:
  // Settings: automatic scenes and short racer names, off at first.
  static constexpr const char* kAutoSceneKey = "Audience/AutoScene";
  static constexpr const char* kShortNamesKey = "Audience/ShortNames";

  TAudienceDisplays(TMainForm& mainForm, Prompter& prompter);
  ~TAudienceDisplays() override;
  TAudienceDisplays(const TAudienceDisplays&) = delete;
  TAudienceDisplays& operator=(const TAudienceDisplays&) = delete;

  Audience_Form& AudienceForm() { return *audience_; }
  TWebDisplay_Form& WebDisplayForm() { return *webForm_; }
  web::WebDisplayController& WebDisplay() { return web_; }

  // Starts the web display on "[ADDRESS:]PORT" (the command line's
  // --web-display, the window's Start); false with the reason in `error`.
  // The address is remembered for the next start from the menu.
  bool StartWebDisplay(const QString& address, QString* error);
  void StopWebDisplay();

  // The snapshot both displays show now; null while neither is on.
  std::shared_ptr<const RaceSnapshot> Snapshot() const { return latest_; }

  // The Race day menu's actions, named as their objectNames.
  QAction* Audience_Window_Action = nullptr;
  QAction* Audience_Screen_Action = nullptr;  // opens the list of screens
  QMenu* Audience_Screen_Menu = nullptr;
  QAction* Audience_Scene_Now_Action = nullptr;
  QAction* Audience_Scene_Standings_Action = nullptr;
  QAction* Audience_Scene_Results_Action = nullptr;
  QAction* Audience_Scene_Podium_Action = nullptr;
  QAction* Audience_AutoScene_Action = nullptr;
  QAction* Audience_ShortNames_Action = nullptr;
  QAction* Web_Display_Action = nullptr;
  QAction* Web_Display_Window_Action = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void FillScreenMenu();
  // Makes a snapshot and hands it to both displays when either is on.
  void ShowRace();
  void Publish();
  bool Feeding() const;
  void AudienceWindowTriggered(bool on);
  void OpenAudienceWindow();
  void ShowOnScreen(int index);
  void WebDisplayTriggered(bool on);
  // A start the organiser asked for: a failure is told.
  void StartFromUser(const QString& address);
  void SceneShown(AudienceScene scene);
  QAction* SceneAction(AudienceScene scene) const;

  TMainForm& mainForm_;
  Prompter& prompter_;
  RaceSnapshotMaker maker_;
  SnapshotOptions options_;
  std::shared_ptr<const RaceSnapshot> latest_;
  std::unique_ptr<Audience_Form> audience_;
  std::unique_ptr<TWebDisplay_Form> webForm_;
  web::WebDisplayController web_;
  QActionGroup* scenes_ = nullptr;
};

}  // namespace velmora
