// The new-race setup wizard: six pages, one shown at a time, chosen with the
// page buttons on the left or each page's Next and Back; Finish on any page
// builds the race from all of them. Created once and shown and hidden, so
// every control keeps its value from one race setup to the next.
#pragma once

#include <array>
#include <functional>

#include "child_window.h"
#include "prompter.h"
#include "window_links.h"

class QFrame;
class QPushButton;

namespace velmora {

struct RaceSetup;
struct RaceState;
class Clock;
class PortOutput;
class RaceRandom;
class TAdditionalHardware_Frm;
class TCustomize_Frm;
class TRace_Setup_Frm;
class TRacers_Frm;
class TSchedule_Setup_Frm;
class TTrack_Setup_Frm;
class TWizardPage;

class TSetup_Form : public ChildWindow, public SetupWizardLink {
  Q_OBJECT

 public:
  static constexpr int kWidth = 558;
  static constexpr int kHeight = 396;

  TSetup_Form(RaceState& race, RaceRandom& random, Prompter& prompter, PortOutput& port,
              Clock& clock, QWidget* parent = nullptr);

  // The main window: disabled while the wizard is open; its displays show
  // the race Finish creates. May be null (the wizard then only builds the
  // race).
  void SetMainWindowLink(MainWindowLink* main);

  void OpenForNewRace() override;
  void ShowLoadedRace(const LoadedRaceView& view) override;

  // Every control's value as race creation reads it.
  RaceSetup ReadSetup() const;

  // Runs at Finish on the values read, before the race is made; it may ask
  // and change them (check-in leaves out the racers not here).
  using SetupReview = std::function<void(RaceSetup&)>;
  void SetSetupReview(SetupReview review) { review_ = std::move(review); }

  // The page on show.
  TWizardPage* CurrentPage() const;

  QPushButton* Track_Setup_Button;
  QPushButton* Customize_Button;
  QPushButton* AdditionalHardware_Button;
  QPushButton* Race_Setup_Button;
  QPushButton* Racers_Button;
  QPushButton* Schedule_Button;
  QFrame* Frm_Container_Box;

  TTrack_Setup_Frm* Track_Setup_Frm1;
  TCustomize_Frm* Customize_Frm1;
  TAdditionalHardware_Frm* AdditionalHardware_Frm1;
  TRace_Setup_Frm* Race_Setup_Frm1;
  TRacers_Frm* Racers_Frm1;
  TSchedule_Setup_Frm* Schedule_Setup_Frm1;

 private:
  void Track_Setup_ButtonClick();
  void Customize_ButtonClick();
  void AdditionalHardware_ButtonClick();
  void Race_Setup_ButtonClick();
  void Racers_ButtonClick();
  void Schedule_ButtonClick();
  void Finish_ButtonClick();

  void ShowPage(TWizardPage* page);
  // A page's Next (or Back) goes where the page button of `target` goes.
  void RouteStep(TWizardPage* from, QPushButton* target);

  template <typename Handler>
  void Guarded(Handler&& handler) {
    RunGuarded(prompter_, std::forward<Handler>(handler));
  }

  RaceState& race_;
  RaceRandom& random_;
  Prompter& prompter_;
  MainWindowLink* main_ = nullptr;
  std::array<TWizardPage*, 6> pages_{};
  SetupReview review_;
};

}  // namespace velmora
