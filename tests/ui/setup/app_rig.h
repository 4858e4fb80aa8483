// Velmora's windows as the program wires them (AppWindows), with the
// scripted prompter, a timer link that opens nothing, the recording port and
// the stepping clock: the wizard reached through the main window's buttons.
#pragma once

#include <QAbstractButton>
#include <memory>

#include "app_windows.h"
#include "main_unit.h"
#include "timer_link.h"
#include "wizard_rig.h"

namespace velmora::testing {

class NullLink : public TimerLink {
 public:
  void Open(const std::string&) override {}
  void Close() override {}
  bool IsOpen() const override { return false; }
  std::string OpenName() const override { return {}; }
  void Send(const std::string&) override {}
  void SetLineHandler(LineHandler) override {}
  void SetErrorHandler(ErrorHandler) override {}
};

struct AppRig {
  explicit AppRig(std::vector<std::string> ports = {}) {
    windows = std::make_unique<AppWindows>(race, random, prompter, link, port, clock);
    Wizard().Track_Setup_Frm1->SetPortSource([ports] { return ports; });
    Main().show();
  }

  TMainForm& Main() { return windows->MainForm(); }
  TSetup_Form& Wizard() { return windows->SetupForm(); }

  // Clicks a button of the main window.
  void ClickMain(const char* name) {
    auto* button = Main().findChild<QAbstractButton*>(QLatin1String(name));
    if (!button)
      qFatal("no main window button %s", name);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  NullLink link;
  StepClock clock;
  RecordingPort port{clock};
  std::unique_ptr<AppWindows> windows;
};

}  // namespace velmora::testing
