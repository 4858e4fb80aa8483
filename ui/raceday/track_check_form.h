// "Track Check": whether the track favours a lane and how evenly the
// schedule treats the cars. The lane table, the sentence and a chart of
// each lane's mean time with its 95 % interval come at once; what each
// generator would make for this field is worked out in the background
// (Perfect N takes long for a large field), with "calculating…" in its
// columns meanwhile, so the window never stops answering.
//
// objectNames: the window "Track_Check_Form"; "Lane_Bias_Table",
// "Lane_Bias_Label" (the sentence), "Anova_Label", "Lane_Means_Chart"
// (a QChartView; its series "Mean" holds one point per lane with finished
// runs, each interval is a line series "95 % interval"),
// "Schedule_Fairness_Table" (one row a figure; columns "This race", "Lane
// Rotation", "Stearns", "Perfect N"), "Comparison_Label" and
// "Refresh_Button". Texts are plain.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtCharts/QChartView>

#include <memory>
#include <vector>

#include "child_window.h"
#include "prompter.h"
#include "race_types.h"
#include "schedule_fairness.h"
#include "track_check.h"

namespace velmora {

class Track_Check_Form : public ChildWindow {
  Q_OBJECT

 public:
  // What the generators' columns and the comparison label show while the
  // comparison runs.
  static constexpr const char* kCalculating = "calculating\u2026";

  Track_Check_Form(const RaceState& race, Prompter& prompter, QWidget* parent = nullptr);

  // Reads the race again: the lanes and the race's own schedule at once, the
  // generators' figures in the background (a comparison still running is
  // left to finish and its figures are dropped).
  void Refresh();
  bool IsComparing() const { return comparing_; }

  QTableWidget* Lane_Bias_Table;
  QLabel* Lane_Bias_Label;
  QLabel* Anova_Label;
  QChartView* Lane_Means_Chart;
  QTableWidget* Schedule_Fairness_Table;
  QLabel* Comparison_Label;
  QPushButton* Refresh_Button;

 signals:
  // The generators' figures are in the table (or their failure in the label).
  void ComparisonFinished();

 public slots:
  void Refresh_ButtonClick();

 private:
  void ShowLaneBias(const LaneBias& bias);
  void ShowChart(const LaneBias& bias);
  void ShowSchedule(const RaceScheduleFairness& schedule);
  void ShowGenerators(const std::vector<GeneratorFairness>& generators, const std::string& error);
  void StartComparison();

  const RaceState& race_;
  Prompter& prompter_;
  bool comparing_ = false;
  int generation_ = 0;  // the latest comparison; the figures of older ones are dropped
};

}  // namespace velmora
