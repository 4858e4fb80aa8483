/*
 * Builds the audience window and the web display, puts their actions in the Race day menu's
 * Displays section and feeds both with race snapshots. Snapshots go out only while the audience
 * window is visible or the web server runs: each RaceShown from the main window then goes through
 * Publish, which makes one snapshot and hands it to the window first and then to the web display.
 * Scene changes run the other way, from the window's SceneChanged to the checked scene action and
 * the web display. The web window's Start and Stop come back here as signals, and QSettings keeps
 * the address, short names and automatic scenes between runs.
 */
#include "audience_displays.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>

#include "audience_form.h"
#include "main_unit.h"
#include "prompter.h"
#include "race_day_menu.h"
#include "web_display_form.h"

namespace velmora {

TAudienceDisplays::TAudienceDisplays(TMainForm& mainForm, Prompter& prompter)
    : mainForm_(mainForm),
      prompter_(prompter),
      audience_(std::make_unique<Audience_Form>()),
      webForm_(std::make_unique<TWebDisplay_Form>()),
      web_(this) {
  // Only the main window ends the program.
  audience_->setAttribute(Qt::WA_QuitOnClose, false);
  webForm_->setAttribute(Qt::WA_QuitOnClose, false);
  // The filter keeps Audience_Window_Action's check in step with the window, including when the
  // window is closed by its own title bar or shown by a screen choice.
  audience_->installEventFilter(this);
  webForm_->SetAddressText(
      QSettings()
          .value(TWebDisplay_Form::kAddressKey, TWebDisplay_Form::kDefaultAddress)
          .toString());
  // Both flags are read before CreateActions, which checks the short-names and automatic-scene
  // actions from options_ and from the window.
  options_.ShortRacerNames = QSettings().value(kShortNamesKey, false).toBool();
  audience_->SetAutoScene(QSettings().value(kAutoSceneKey, false).toBool());

  // Must follow the window's construction and its SetAutoScene, since CreateActions reads the
  // window's current scene and AutoScene to check the matching actions.
  CreateActions();
  connect(&mainForm_, &TMainForm::RaceShown, this, &TAudienceDisplays::ShowRace);
  connect(audience_.get(), &Audience_Form::SceneChanged, this, &TAudienceDisplays::SceneShown);
  connect(webForm_.get(), &TWebDisplay_Form::StartRequested, this,
          &TAudienceDisplays::StartFromUser);
  connect(webForm_.get(), &TWebDisplay_Form::StopRequested, this,
          &TAudienceDisplays::StopWebDisplay);
}

TAudienceDisplays::~TAudienceDisplays() {
  // The filter goes before the members are destroyed, so the window's own teardown events never
  // reach eventFilter.
  audience_->removeEventFilter(this);
  web_.Stop();
}

void TAudienceDisplays::CreateActions() {
  TRaceDayMenu& menu = *mainForm_.RaceDay_Menu;
  using Section = TRaceDayMenu::Section;

  Audience_Window_Action = menu.AddAction(Section::Displays, "Audience_Window_Action",
                                          tr("Audience window"), QKeySequence(Qt::Key_F11));
  Audience_Window_Action->setCheckable(true);
  connect(Audience_Window_Action, &QAction::triggered, this,
          &TAudienceDisplays::AudienceWindowTriggered);

  // The screens are listed as the menu opens: a projector may come later.
  Audience_Screen_Action =
      menu.AddAction(Section::Displays, "Audience_Screen_Action", tr("Audience screen"));
  Audience_Screen_Menu = new QMenu(&menu);
  Audience_Screen_Menu->setObjectName(QStringLiteral("Audience_Screen_Menu"));
  Audience_Screen_Action->setMenu(Audience_Screen_Menu);
  connect(Audience_Screen_Menu, &QMenu::aboutToShow, this, &TAudienceDisplays::FillScreenMenu);

  scenes_ = new QActionGroup(this);
  // scenes[i] and names[i] are paired by index, so both arrays must keep the same order; each pair
  // gives the member that receives the action created for that scene.
  const std::pair<QAction**, AudienceScene> scenes[] = {
      {&Audience_Scene_Now_Action, AudienceScene::NowRacing},
      {&Audience_Scene_Standings_Action, AudienceScene::Standings},
      {&Audience_Scene_Results_Action, AudienceScene::RoundResults},
      {&Audience_Scene_Podium_Action, AudienceScene::FinalsPodium}};
  const char* names[] = {"Audience_Scene_Now_Action", "Audience_Scene_Standings_Action",
                         "Audience_Scene_Results_Action", "Audience_Scene_Podium_Action"};
  for (size_t i = 0; i < std::size(scenes); ++i) {
    const auto [slot, scene] = scenes[i];
    QAction* action =
        menu.AddAction(Section::Displays, names[i],
                       QString::fromUtf8(SceneCaption(scene).data(),
                                         static_cast<int>(SceneCaption(scene).size())));
    action->setCheckable(true);
    scenes_->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, scene = scene] { audience_->SetScene(scene); });
    *slot = action;
  }
  // A QActionGroup is exclusive by default, so this check and every later one leave exactly one
  // scene action checked.
  SceneAction(audience_->Scene())->setChecked(true);

  Audience_AutoScene_Action = menu.AddAction(Section::Displays, "Audience_AutoScene_Action",
                                             tr("Switch scenes automatically"));
  Audience_AutoScene_Action->setCheckable(true);
  Audience_AutoScene_Action->setChecked(audience_->AutoScene());
  connect(Audience_AutoScene_Action, &QAction::triggered, this, [this](bool on) {
    audience_->SetAutoScene(on);
    QSettings().setValue(kAutoSceneKey, on);
  });

  Audience_ShortNames_Action = menu.AddAction(Section::Displays, "Audience_ShortNames_Action",
                                              tr("Racers as first name and last initial"));
  Audience_ShortNames_Action->setCheckable(true);
  Audience_ShortNames_Action->setChecked(options_.ShortRacerNames);
  connect(Audience_ShortNames_Action, &QAction::triggered, this, [this](bool on) {
    options_.ShortRacerNames = on;
    QSettings().setValue(kShortNamesKey, on);
    // The snapshot is remade at once, even with both displays off, so names appear in the new form
    // without waiting for the next race refresh.
    Publish();
  });

  Web_Display_Action = menu.AddAction(Section::Displays, "Web_Display_Action", tr("Web display"));
  Web_Display_Action->setCheckable(true);
  connect(Web_Display_Action, &QAction::triggered, this, &TAudienceDisplays::WebDisplayTriggered);
  // The address and its code again, without stopping what serves (started
  // from the command line, or the window closed).
  Web_Display_Window_Action = menu.AddAction(Section::Displays, "Web_Display_Window_Action",
                                             tr("Web display address and code"));
  connect(Web_Display_Window_Action, &QAction::triggered, this, [this] {
    webForm_->show();
    webForm_->raise();
    webForm_->activateWindow();
  });
}

// ---------------------------------------------------------------------------
// Snapshots

bool TAudienceDisplays::Feeding() const {
  // The condition that gates ShowRace: either display counts, so the web display keeps getting
  // snapshots while the window is closed.
  return audience_->isVisible() || web_.IsRunning();
}

void TAudienceDisplays::ShowRace() {
  if (Feeding())
    Publish();
}

void TAudienceDisplays::Publish() {
  // latest_ is what Snapshot() returns, so it always matches what the displays were last given.
  latest_ = maker_.Make(mainForm_.Race(), options_);
  // The window first: with automatic scenes it may switch, and the web
  // display's kiosk follows it.
  audience_->SetSnapshot(latest_);
  web_.Publish(latest_);
}

// ---------------------------------------------------------------------------
// The audience window

void TAudienceDisplays::AudienceWindowTriggered(bool on) {
  if (on)
    OpenAudienceWindow();
  else
    audience_->close();
}

void TAudienceDisplays::OpenAudienceWindow() {
  // While both displays were off, ShowRace skipped its snapshots, so latest_ may be old; a fresh
  // one is made before the window appears.
  Publish();
  const QList<QScreen*> screens = QGuiApplication::screens();
  const bool chosen = QSettings().contains(Audience_Form::kScreenKey);
  const int index = Audience_Form::RememberedScreenIndex();
  // With no screen chosen yet and only the operator's screen, full screen
  // would hide the race controls: a window the operator moves or makes full
  // screen with F11.
  const QScreen* operatorScreen = mainForm_.screen();
  // Example: no saved screen and a single monitor, so the remembered index is the operator's own
  // screen; the window opens normally instead of going full screen over the controls.
  if (!chosen && (index < 0 || screens[index] == operatorScreen)) {
    audience_->showNormal();
    audience_->raise();
    return;
  }
  audience_->ShowOnRememberedScreen();
  audience_->raise();
}

// Runs on each aboutToShow, so screens plugged in after start appear; the old entries and their
// connections go with clear().
void TAudienceDisplays::FillScreenMenu() {
  Audience_Screen_Menu->clear();
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QSettings settings;
  const bool chosen = settings.contains(Audience_Form::kScreenKey);
  const QString remembered = settings.value(Audience_Form::kScreenKey).toString();
  for (int i = 0; i < screens.size(); ++i) {
    const QRect area = screens[i]->geometry();
    // Example caption: "2: HDMI-1 (1920 × 1080)" for the second screen.
    QAction* action = Audience_Screen_Menu->addAction(QStringLiteral("%1: %2 (%3 \u00d7 %4)")
                                                          .arg(i + 1)
                                                          .arg(screens[i]->name())
                                                          .arg(area.width())
                                                          .arg(area.height()));
    action->setObjectName(QStringLiteral("Audience_Screen_Action_%1").arg(i + 1));
    action->setCheckable(true);
    // A screen is checked only when a choice was saved and its name matches; with nothing saved no
    // entry is checked.
    action->setChecked(chosen && screens[i]->name() == remembered);
    // The index, not the screen, is captured; it is resolved when clicked, and the menu is rebuilt
    // on each opening, so the list stays current.
    connect(action, &QAction::triggered, this, [this, i] { ShowOnScreen(i); });
  }
}

void TAudienceDisplays::ShowOnScreen(int index) {
  Publish();
  // The window is raised only when it reports that it could show on that screen.
  if (audience_->ShowOnScreen(index))
    audience_->raise();
}

// Reached from the window's SceneChanged, so automatic switches also move the menu's check and the
// web display's scene.
void TAudienceDisplays::SceneShown(AudienceScene scene) {
  SceneAction(scene)->setChecked(true);
  web_.SetScene(scene);
}

QAction* TAudienceDisplays::SceneAction(AudienceScene scene) const {
  switch (scene) {
    case AudienceScene::Standings:
      return Audience_Scene_Standings_Action;
    case AudienceScene::RoundResults:
      return Audience_Scene_Results_Action;
    case AudienceScene::FinalsPodium:
      return Audience_Scene_Podium_Action;
    // NowRacing falls through to the default return, which also covers any value not listed.
    case AudienceScene::NowRacing:
      break;
  }
  return Audience_Scene_Now_Action;
}

bool TAudienceDisplays::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed before CreateActions runs, so the action may still be null when the
  // first events arrive.
  if (watched == audience_.get() && Audience_Window_Action != nullptr) {
    if (event->type() == QEvent::Show)
      Audience_Window_Action->setChecked(true);
    else if (event->type() == QEvent::Hide)
      Audience_Window_Action->setChecked(false);
  }
  // The base result is returned, so the audience window still receives every event it watches
  // here.
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The web display

bool TAudienceDisplays::StartWebDisplay(const QString& address, QString* error) {
  QHostAddress host;
  quint16 port = 0;
  QString problem;
  // Fills host, port and problem; on a bad address the start ends here with the parse reason in
  // problem.
  bool started = web::WebDisplayController::ParseListenAddress(address, &host, &port, &problem);
  if (started) {
    // A running server is stopped first, so a start on another address replaces it instead of
    // adding a second one.
    if (web_.IsRunning())
      web_.Stop();
    // The pages show the race as it is from the first request on.
    Publish();
    // The scene is set before the server starts, so the first request already gets the window's
    // current scene.
    web_.SetScene(audience_->Scene());
    started = web_.Start(host, port, &problem);
    if (!started)
      problem = tr("The web display could not start on %1: %2").arg(address, problem);
  }
  // Only a successful start is saved as the address for the next start, so a failed address is
  // never remembered.
  if (started) {
    QSettings().setValue(TWebDisplay_Form::kAddressKey, address);
    webForm_->SetAddressText(address);
    webForm_->ShowRunning(web_.Url());
  } else {
    webForm_->ShowStopped(problem);
  }
  // The action follows the outcome, so a failed menu start unchecks it and a command-line start
  // checks it.
  Web_Display_Action->setChecked(started);
  // error is optional; when given, it receives problem whether or not the start succeeded.
  if (error != nullptr)
    *error = problem;
  return started;
}

void TAudienceDisplays::StopWebDisplay() {
  web_.Stop();
  webForm_->ShowStopped();
  Web_Display_Action->setChecked(false);
}

// The command line reports failures through StartWebDisplay's error; starts asked for in the
// window or the menu are told through the prompter.
void TAudienceDisplays::StartFromUser(const QString& address) {
  QString problem;
  if (!StartWebDisplay(address, &problem))
    prompter_.Error(problem);
}

// Unchecking stops the server; checking shows the web window and starts at the address in its box,
// and a failure leaves the action unchecked through StartWebDisplay.
void TAudienceDisplays::WebDisplayTriggered(bool on) {
  if (!on) {
    StopWebDisplay();
    return;
  }
  webForm_->show();
  webForm_->raise();
  StartFromUser(webForm_->AddressText());
}

}  // namespace velmora
