// Velmora's windows as the program wires them, with a roster on the racers
// page and a race on the main window, and the organiser's ways into the
// roster tools: the Race day menu, the racers page's Check-in button.
#pragma once

#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app_rig.h"
#include "check_in_form.h"
#include "race_creation.h"
#include "race_day_menu.h"
#include "race_displays.h"
#include "recording_notifier.h"
#include "roster_tools.h"

namespace velmora::testing {

// Racers given as "car/racer/number/group" texts.
inline std::vector<RacerRow> RacerRows(const QStringList& racers) {
  std::vector<RacerRow> rows;
  for (const QString& racer : racers) {
    const QStringList f = racer.split(QLatin1Char('/'));
    rows.push_back({"Racer " + std::to_string(rows.size() + 1), f.value(0).toStdString(),
                    f.value(1).toStdString(), f.value(2).toStdString(), f.value(3).toStdString()});
  }
  return rows;
}

// A race of the racers on `lanes` lanes, lane rotation, one run per lane;
// with groups, `method` is the groups method item.
inline RaceSetup SetupOf(const QStringList& racers, int lanes, const QStringList& groups = {},
                         int method = 0) {
  RaceSetup setup;
  setup.LanesItem = lanes - 1;
  setup.LaneRows.assign(static_cast<size_t>(lanes), LaneRow{});
  setup.RacerRows = RacerRows(racers);
  setup.NextRacerRow = {"Racer " + std::to_string(racers.size() + 1), "", "",
                        std::to_string(racers.size() + 1), ""};
  if (!groups.isEmpty()) {
    setup.UseGroups = true;
    setup.GroupRows.clear();
    for (const QString& group : groups)
      setup.GroupRows.push_back(group.toStdString());
    setup.GroupsMethodItem = method;
  }
  return setup;
}

struct RosterRig : AppRig {
  RosterRig() {
    QObject::connect(&Main(), &TMainForm::RaceChanged, [this] { ++raceChanges; });
  }

  TRosterTools& Tools() { return windows->RosterTools(); }

  // A race on the main window, as the wizard's Finish leaves it.
  void Create(const RaceSetup& setup) {
    RecordingNotifier notifier;
    const CreateRaceResult result = CreateRace(race, setup, {}, random, notifier);
    if (!result.InitDisplays)
      qFatal("no race made");
    Main().NewRaceCreated();
    InitRaceDisplays(race, Main());
    raceChanges = 0;
  }

  // Opens the Race day menu with its button and clicks the action.
  void ChooseFromRaceDayMenu(const char* name) {
    Main().activateWindow();
    auto* menu = Main().findChild<TRaceDayMenu*>(QStringLiteral("RaceDay_Menu"));
    ClickMain("RaceDay_Button");
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
      qFatal("the Race day menu did not open");
    QAction* action = menu->findChild<QAction*>(QLatin1String(name));
    if (!action)
      qFatal("no action %s", name);
    if (!action->isEnabled()) {
      menu->hide();
      return;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTest::qWait(1);
  }

  // Puts the racers on the racers page through its Load Racer List, from a
  // spreadsheet written into `folder`; each racer is car name, racer name,
  // car number and group.
  void LoadRosterRows(const QTemporaryDir& folder, const QList<QStringList>& racers) {
    QByteArray sheet("Car Name,Racer Name,Car Number,Group\n");
    for (QStringList fields : racers) {
      for (QString& field : fields)
        field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                QLatin1Char('"');
      sheet += fields.join(QLatin1Char(',')).toUtf8() + "\n";
    }
    QFile file(folder.filePath(QStringLiteral("roster.csv")));
    if (!file.open(QIODevice::WriteOnly))
      qFatal("cannot write the roster");
    file.write(sheet);
    file.close();
    prompter.QueueOpenFile(file.fileName());
    Click(Wizard().Racers_Frm1->Load_Racer_List_Button);
  }
  // The racers as "car/racer/number/group" texts.
  void LoadRoster(const QTemporaryDir& folder, const QStringList& racers) {
    QList<QStringList> rows;
    for (const QString& racer : racers)
      rows << racer.split(QLatin1Char('/'));
    LoadRosterRows(folder, rows);
  }

  int raceChanges = 0;
};

}  // namespace velmora::testing
