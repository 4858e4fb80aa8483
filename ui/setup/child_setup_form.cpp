#include "child_setup_form.h"

#include <QFrame>
#include <QPushButton>

#include <optional>

#include "additional_hardware_frm.h"
#include "customize_frm.h"
#include "prompter_notifier.h"
#include "race_creation.h"
#include "race_displays.h"
#include "race_file.h"
#include "race_schedule.h"
#include "race_setup_frm.h"
#include "racers_frm.h"
#include "racers_roster.h"
#include "schedule_setup_frm.h"
#include "track_setup_frm.h"

namespace velmora {
namespace {

// The page buttons on the left and the page area on the right.
constexpr int kButtonLeft = 12;
constexpr int kButtonTop = 18;
constexpr int kButtonStep = 33;
constexpr int kButtonWidth = 121;
constexpr int kButtonHeight = 25;
constexpr int kPageLeft = 147;
constexpr int kPageTop = 18;

}  // namespace

TSetup_Form::TSetup_Form(RaceState& race, RaceRandom& random, Prompter& prompter, PortOutput& port,
                         Clock& clock, QWidget* parent)
    : ChildWindow(parent), race_(race), random_(random), prompter_(prompter) {
  setObjectName(QStringLiteral("Setup_Form"));
  setWindowTitle(QStringLiteral("New Race Setup"));
  // A fixed dialog frame: a close box, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);
  // The layout is drawn for dialog text of about 11 pixels.
  QFont small(QStringLiteral("Arial"));
  small.setStyleHint(QFont::SansSerif);
  small.setPixelSize(11);
  setFont(small);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(240, 240, 240));
  setPalette(grey);
  setAutoFillBackground(true);

  auto pageButton = [this](const char* name, const QString& caption, int index) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(kButtonLeft, kButtonTop + kButtonStep * index, kButtonWidth, kButtonHeight);
    button->setAutoDefault(false);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
  };
  Track_Setup_Button = pageButton("Track_Setup_Button", QStringLiteral("Track Setup"), 0);
  Customize_Button = pageButton("Customize_Button", QStringLiteral("Customize"), 1);
  AdditionalHardware_Button =
      pageButton("AdditionalHardware_Button", QStringLiteral("Additional Hardware"), 2);
  Race_Setup_Button = pageButton("Race_Setup_Button", QStringLiteral("Race Setup"), 3);
  Racers_Button = pageButton("Racers_Button", QStringLiteral("Racers"), 4);
  Schedule_Button = pageButton("Schedule_Button", QStringLiteral("Heat Scheduling"), 5);

  const QRect pageArea(kPageLeft, kPageTop, TWizardPage::kWidth, TWizardPage::kHeight);
  Frm_Container_Box = new QFrame(this);
  Frm_Container_Box->setObjectName(QStringLiteral("Frm_Container_Box"));
  Frm_Container_Box->setFrameShape(QFrame::Box);
  Frm_Container_Box->setGeometry(pageArea);

  Track_Setup_Frm1 = new TTrack_Setup_Frm(prompter, this);
  Customize_Frm1 = new TCustomize_Frm(prompter, this);
  AdditionalHardware_Frm1 = new TAdditionalHardware_Frm(prompter, race, port, clock, this);
  Racers_Frm1 = new TRacers_Frm(prompter, this);
  Race_Setup_Frm1 = new TRace_Setup_Frm(prompter, *Racers_Frm1, this);
  Schedule_Setup_Frm1 = new TSchedule_Setup_Frm(prompter, this);
  Track_Setup_Frm1->setObjectName(QStringLiteral("Track_Setup_Frm1"));
  Customize_Frm1->setObjectName(QStringLiteral("Customize_Frm1"));
  AdditionalHardware_Frm1->setObjectName(QStringLiteral("AdditionalHardware_Frm1"));
  Race_Setup_Frm1->setObjectName(QStringLiteral("Race_Setup_Frm1"));
  Racers_Frm1->setObjectName(QStringLiteral("Racers_Frm1"));
  Schedule_Setup_Frm1->setObjectName(QStringLiteral("Schedule_Setup_Frm1"));
  pages_ = {Track_Setup_Frm1, Customize_Frm1, AdditionalHardware_Frm1,
            Race_Setup_Frm1,  Racers_Frm1,    Schedule_Setup_Frm1};
  for (TWizardPage* page : pages_) {
    page->move(pageArea.topLeft());
    connect(page, &TWizardPage::FinishClicked, this,
            [this] { Guarded([this] { Finish_ButtonClick(); }); });
  }
  // Tab order: the pages follow the page buttons in the order they are shown.
  QWidget* previous = Schedule_Button;
  for (QWidget* page :
       {static_cast<QWidget*>(Track_Setup_Frm1), static_cast<QWidget*>(Customize_Frm1),
        static_cast<QWidget*>(AdditionalHardware_Frm1), static_cast<QWidget*>(Race_Setup_Frm1),
        static_cast<QWidget*>(Racers_Frm1), static_cast<QWidget*>(Schedule_Setup_Frm1)}) {
    setTabOrder(previous, page);
    previous = page;
  }

  connect(Track_Setup_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Track_Setup_ButtonClick(); }); });
  connect(Customize_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Customize_ButtonClick(); }); });
  connect(AdditionalHardware_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { AdditionalHardware_ButtonClick(); }); });
  connect(Race_Setup_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Race_Setup_ButtonClick(); }); });
  connect(Racers_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Racers_ButtonClick(); }); });
  connect(Schedule_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Schedule_ButtonClick(); }); });

  connect(Racers_Frm1, &TRacers_Frm::RosterGroupsRead, this, [this](const QStringList& groups) {
    AddRosterGroups(*Race_Setup_Frm1, *Racers_Frm1, groups);
  });

  RouteStep(Track_Setup_Frm1, Customize_Button);
  RouteStep(Customize_Frm1, AdditionalHardware_Button);
  RouteStep(AdditionalHardware_Frm1, Race_Setup_Button);
  RouteStep(Race_Setup_Frm1, Racers_Button);
  RouteStep(Racers_Frm1, Schedule_Button);
  RouteStep(Schedule_Setup_Frm1, Racers_Button);

  ShowPage(Track_Setup_Frm1);
}

void TSetup_Form::SetMainWindowLink(MainWindowLink* main) {
  main_ = main;
  SetMainWindow(main ? main->MainWidget() : nullptr);
}

void TSetup_Form::RouteStep(TWizardPage* from, QPushButton* target) {
  connect(from, &TWizardPage::StepClicked, target, &QPushButton::click);
}

void TSetup_Form::Track_Setup_ButtonClick() {
  ShowPage(Track_Setup_Frm1);
}
void TSetup_Form::Customize_ButtonClick() {
  ShowPage(Customize_Frm1);
}
void TSetup_Form::AdditionalHardware_ButtonClick() {
  ShowPage(AdditionalHardware_Frm1);
}
void TSetup_Form::Race_Setup_ButtonClick() {
  ShowPage(Race_Setup_Frm1);
}
void TSetup_Form::Racers_ButtonClick() {
  ShowPage(Racers_Frm1);
}
void TSetup_Form::Schedule_ButtonClick() {
  ShowPage(Schedule_Setup_Frm1);
}

void TSetup_Form::ShowPage(TWizardPage* page) {
  // Next, Back and Finish hide with their page: the keyboard goes on in the
  // page now shown rather than back at the first page button.
  QWidget* focus = focusWidget();
  const bool focusInPage = focus && focus != this && focus->parentWidget() != this;
  for (TWizardPage* each : pages_)
    each->setVisible(each == page);
  if (focusInPage && isVisible())
    page->FocusFirstControl();
}

TWizardPage* TSetup_Form::CurrentPage() const {
  for (TWizardPage* page : pages_) {
    if (!page->isHidden())
      return page;
  }
  return nullptr;
}

RaceSetup TSetup_Form::ReadSetup() const {
  RaceSetup setup;
  Track_Setup_Frm1->FillSetup(setup);
  Customize_Frm1->FillSetup(setup);
  AdditionalHardware_Frm1->FillSetup(setup);
  Race_Setup_Frm1->FillSetup(setup);
  Racers_Frm1->FillSetup(setup);
  Schedule_Setup_Frm1->FillSetup(setup);
  return setup;
}

void TSetup_Form::Finish_ButtonClick() {
  RaceSetup setup = ReadSetup();
  if (review_)
    review_(setup);
  PrompterNotifier notifier(prompter_);
  // Until the new race is in place a timer line still belongs to the race on
  // show. From then on, until the new race is shown, lines and the
  // progression countdown wait (the group size messages run an event loop).
  std::optional<RaceChangeScope> change;
  // The wizard closes as soon as the new race is in place, so that messages
  // about the race's groups appear over the main window.
  const CreateRaceResult result = CreateRace(race_, setup, ReadScheduleLines, random_, notifier,
                                             [this, &change](const CreateRaceResult& created) {
                                               change.emplace(main_);
                                               if (main_) {
                                                 main_->NewRaceCreated();
                                                 main_->SetScoreCaption(created.ScoreCaption);
                                               }
                                               close();
                                             });
  if (!result.CloseWizard)
    return;
  if (!result.InitDisplays) {
    // A group too small for its round left the race without rounds: the
    // main window shows that and keeps its race buttons off.
    if (main_)
      main_->RefreshRaceDisplays();
    return;
  }
  if (main_) {
    InitRaceDisplays(race_, *main_);
  } else {
    NoRaceDisplays none;
    InitRaceDisplays(race_, none);
  }
}

void TSetup_Form::OpenForNewRace() {
  Racers_Frm1->PresetFirstRows();
  OpenFromMainWindow();
  Track_Setup_ButtonClick();
}

void TSetup_Form::ShowLoadedRace(const LoadedRaceView& view) {
  // In the order of the race file: the header items, then the lanes, the
  // groups and the racers.
  Schedule_Setup_Frm1->ShowLoaded(view);
  Race_Setup_Frm1->ShowLoaded(view);
  Customize_Frm1->ShowLoaded(view);
  Track_Setup_Frm1->ShowLoaded(view);
  AdditionalHardware_Frm1->ShowLoaded(view);
  Racers_Frm1->ShowLoaded(view, Race_Setup_Frm1->GroupNames());
}

}  // namespace velmora
