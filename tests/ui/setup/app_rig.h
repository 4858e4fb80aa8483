// Velmora's windows as the program wires them (AppWindows), with the
// scripted prompter and the fake timer link, port and clock of the test
// support: the wizard reached through the main window's buttons.
#pragma once

#include <QAbstractButton>
#include <memory>

#include "app_windows.h"
#include "main_unit.h"
#include "wizard_rig.h"

namespace velmora::testing {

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
  FakeTimerLink link;
  FakeClock clock;
  RecordingPortOutput port{clock};
  std::unique_ptr<AppWindows> windows;
};

}  // namespace velmora::testing
