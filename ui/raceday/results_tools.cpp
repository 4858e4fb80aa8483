/*
 * Adds the Results section to the Race day menu: the standings window, the track check window, and
 * export to a file. Each action runs through RunGuarded, so an exception from a handler reaches
 * the user through the prompter. The actions are enabled only for a race with rounds, set again
 * whenever the menu sends Refreshing, and the handlers check the race once more. ExportRace picks
 * the writer from the chosen name's extension.
 */
#include "results_tools.h"

#include <QAction>
#include <QFileInfo>

#include <stdexcept>
#include <utility>
#include <vector>

#include "csv_writer.h"
#include "export_table.h"
#include "fields.h"
#include "main_unit.h"
#include "prompter.h"
#include "race_day_menu.h"
#include "race_pdf.h"
#include "race_standings.h"
#include "report_dates.h"
#include "save_dialog.h"
#include "standings_form.h"
#include "track_check_form.h"
#include "xlsx_writer.h"

namespace velmora {

QStringList ExportRace(const RaceState& race, const QString& path) {
  const std::string file = path.toStdString();
  // The suffix is lowercased, so "Results.XLSX" matches; a name with no listed extension reaches
  // the throw at the end.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("xlsx")) {
    WriteXlsx(file, WorkbookTables(race));
    return {path};
  }
  if (suffix == QLatin1String("csv")) {
    // As `velmora-cli export --table all`: the standings to the chosen
    // name, the other tables beside it, all written whole or none.
    const RaceStandings standings = ComputeRaceStandings(race);
    // Files go in the order standings, groups, finals, heats; a race with groups and no finals
    // writes three files.
    std::vector<std::pair<std::string, std::string>> texts;
    texts.emplace_back(file, CsvText(StandingsTable("Standings", standings.Overall)));
    if (standings.HasGroups)
      texts.emplace_back(CsvPathBeside(file, "groups"), CsvText(GroupsTable(standings)));
    if (standings.FinalsRaced)
      texts.emplace_back(CsvPathBeside(file, "finals"),
                         CsvText(StandingsTable("Finals", standings.Finals)));
    texts.emplace_back(HeatsCsvPath(file), CsvText(HeatsTable(race)));
    WriteFilesAtomic(texts);
    QStringList written;
    // The names are listed only after WriteFilesAtomic returns, so a failed write lists none.
    for (const auto& [name, text] : texts)
      written << QString::fromStdString(name);
    return written;
  }
  if (suffix == QLatin1String("pdf")) {
    PdfOptions options;
    // The PDF is dated with today's date.
    options.DateText = TodayShortDateText();
    WriteRacePdf(file, race, options);
    return {path};
  }
  throw std::runtime_error("Cannot export to " + file +
                           ": the name must end in .xlsx, .csv or .pdf");
}

TResultsTools::TResultsTools(TMainForm& main) : main_(main) {
  standings_ = std::make_unique<Standings_Form>(main.Race(), main.Prompts());
  trackCheck_ = std::make_unique<Track_Check_Form>(main.Race(), main.Prompts());
  // These windows do not count when Qt decides to quit on the last window closing, so an open one
  // does not keep the program running.
  for (QWidget* window : std::initializer_list<QWidget*>{standings_.get(), trackCheck_.get()})
    window->setAttribute(Qt::WA_QuitOnClose, false);

  TRaceDayMenu& menu = *main.RaceDay_Menu;
  using Section = TRaceDayMenu::Section;
  Standings_Action = menu.AddAction(Section::Results, "Standings_Action", tr("Standings…"));
  Track_Check_Action = menu.AddAction(Section::Results, "Track_Check_Action", tr("Track check…"));
  Export_Action = menu.AddAction(Section::Results, "Export_Action", tr("Export results…"));

  Prompter& prompter = main.Prompts();
  // Each wrapper holds a reference to the main window's prompter, which must outlive the
  // connections.
  auto guarded = [&prompter](auto handler) {
    return [&prompter, handler] { RunGuarded(prompter, handler); };
  };
  connect(Standings_Action, &QAction::triggered, this,
          guarded([this] { Standings_ActionClick(); }));
  connect(Track_Check_Action, &QAction::triggered, this,
          guarded([this] { Track_Check_ActionClick(); }));
  connect(Export_Action, &QAction::triggered, this, guarded([this] { Export_ActionClick(); }));
  connect(&menu, &TRaceDayMenu::Refreshing, this, &TResultsTools::RefreshActions);
  // Open windows follow the race as heats are recorded.
  connect(&main, &TMainForm::RaceShown, this, [this] {
    if (standings_->isVisible())
      standings_->Refresh();
  });
}

TResultsTools::~TResultsTools() = default;

void TResultsTools::RefreshActions() {
  // Every results action needs at least one round.
  const bool race = main_.Race().RoundCount > 0;
  for (QAction* action : {Standings_Action, Track_Check_Action, Export_Action})
    action->setEnabled(race);
}

void TResultsTools::Standings_ActionClick() {
  // The handler checks again, because the action may still be enabled from the last refresh.
  if (main_.Race().RoundCount <= 0)
    return;
  standings_->Refresh();
  standings_->show();
  standings_->raise();
  standings_->activateWindow();
}

void TResultsTools::Track_Check_ActionClick() {
  if (main_.Race().RoundCount <= 0)
    return;
  trackCheck_->Refresh();
  trackCheck_->show();
  trackCheck_->raise();
  trackCheck_->activateWindow();
}

void TResultsTools::Export_ActionClick() {
  Prompter& prompter = main_.Prompts();
  if (main_.Race().RoundCount <= 0) {
    prompter.Information(QString::fromLatin1(kNothingToSaveMessage));
    return;
  }
  const QString path = ChooseSaveFile(prompter, QString::fromLatin1(kExportFilter), QString(),
                                      QStringLiteral("Export_SaveDialog"),
                                      [](const QString& chosen) { return chosen; });
  if (path.isEmpty())
    return;
  // An exception from the export propagates to RunGuarded, and no success message is shown.
  const QStringList written = ExportRace(main_.Race(), path);
  // Every file written is listed; a CSV export can name up to four.
  prompter.Information(tr("Exported to %1").arg(written.join(QStringLiteral(", "))));
}

}  // namespace velmora
