// Results people keep, from the Race day menu: the standings window, the
// track check and the export of standings, heats and reports to a file.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAction;

namespace velmora {

struct RaceState;
class Standings_Form;
class TMainForm;
class Track_Check_Form;

// The export dialog's file types; the chosen name's extension picks the
// writer.
inline constexpr const char* kExportFilter =
    "Excel workbook|*.xlsx|CSV spreadsheet|*.csv|PDF of every report|*.pdf";

// Writes the race to `path` by its extension: .xlsx a workbook of the
// standings (overall and per group) and every heat; .csv the standings, and
// beside it the groups, the finals once raced and the heats; .pdf every
// report and the printable schedule on A4.
// Returns the files written; throws FileError or std::runtime_error with a
// message for the user.
QStringList ExportRace(const RaceState& race, const QString& path);

class TResultsTools : public QObject {
  Q_OBJECT

 public:
  explicit TResultsTools(TMainForm& main);
  ~TResultsTools() override;

  Standings_Form& StandingsForm() { return *standings_; }
  Track_Check_Form& TrackCheckForm() { return *trackCheck_; }

  QAction* Standings_Action = nullptr;
  QAction* Track_Check_Action = nullptr;
  QAction* Export_Action = nullptr;

 private:
  void RefreshActions();
  void Standings_ActionClick();
  void Track_Check_ActionClick();
  void Export_ActionClick();

  TMainForm& main_;
  std::unique_ptr<Standings_Form> standings_;
  std::unique_ptr<Track_Check_Form> trackCheck_;
};

}  // namespace velmora
