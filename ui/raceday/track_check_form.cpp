/*
 * Shows a track check for a race: per-lane time figures in a table, a chart of lane means with
 * their intervals, an ANOVA summary, and schedule-fairness figures that compare this race with
 * each schedule generator. Refresh runs the track check without the generator comparison and shows
 * the lane bias, the chart and the race's own schedule column. It then calls StartComparison,
 * which runs CompareGenerators on a copy of the race on a worker thread and fills the generator
 * columns when the result arrives. A generation counter makes sure only the result of the latest
 * run is shown, so clicking Refresh again while a comparison is running does not mix old and new
 * results.
 */
#include "track_check_form.h"

#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "number_text.h"

namespace velmora {
namespace {

// Sets the order of the generator columns: each generator's column is kFirstGeneratorColumn plus
// its index here.
constexpr ScheduleGenerator kGenerators[] = {
    ScheduleGenerator::LaneRotation, ScheduleGenerator::Stearns, ScheduleGenerator::PerfectN};
// Columns 0 and 1 of the schedule table hold the figure label and this race's figures, so the
// generators start at column 2.
constexpr int kFirstGeneratorColumn = 2;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

int FigureRowCount() {
  return static_cast<int>(ScheduleFigureRows().size());
}

const ScheduleFigureRow& FigureRow(int row) {
  return ScheduleFigureRows()[static_cast<size_t>(row)];
}

// Cells are enabled and selectable but not editable; number cells are aligned to the right.
QTableWidgetItem* Cell(const QString& text, bool number = false) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (number)
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

QTableWidget* MakeTable(QWidget* parent, const QString& name, const QStringList& titles) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(name);
  table->setColumnCount(static_cast<int>(titles.size()));
  table->setHorizontalHeaderLabels(titles);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->setVisible(false);
  table->setWordWrap(false);
  // Tall enough for every row: a few lanes, a few figures.
  table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  return table;
}

QLabel* MakeLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

struct Comparison {
  // Holds the worker's result; if error is set, the comparison failed and generators is empty.
  std::vector<GeneratorFairness> generators;
  std::string error;  // why there are no figures
};

}  // namespace

Track_Check_Form::Track_Check_Form(const RaceState& race, Prompter& prompter, QWidget* parent)
    : ChildWindow(parent), race_(race), prompter_(prompter) {
  setObjectName(QStringLiteral("Track_Check_Form"));
  setWindowTitle(QStringLiteral("Track Check"));
  resize(1000, 760);

  // The seven titles here must match the seven columns that ShowLaneBias fills in the same order.
  Lane_Bias_Table =
      MakeTable(this, QStringLiteral("Lane_Bias_Table"),
                {QStringLiteral("Lane"), QStringLiteral("Name"), QStringLiteral("Runs"),
                 QStringLiteral("DNFs"), QStringLiteral("Mean (s)"), QStringLiteral("SD (s)"),
                 QStringLiteral("95 % interval (s)")});
  Lane_Bias_Label = MakeLabel(this, QStringLiteral("Lane_Bias_Label"));
  QFont sentence = Lane_Bias_Label->font();
  sentence.setBold(true);
  Lane_Bias_Label->setFont(sentence);
  Anova_Label = MakeLabel(this, QStringLiteral("Anova_Label"));
  Lane_Means_Chart = new QChartView(this);
  Lane_Means_Chart->setObjectName(QStringLiteral("Lane_Means_Chart"));
  Lane_Means_Chart->setRenderHint(QPainter::Antialiasing);
  Lane_Means_Chart->setMinimumSize(360, 260);

  QStringList scheduleTitles = {QStringLiteral("Figure"), QStringLiteral("This race")};
  for (ScheduleGenerator generator : kGenerators)
    scheduleTitles << Text(GeneratorCaption(generator));
  Schedule_Fairness_Table =
      MakeTable(this, QStringLiteral("Schedule_Fairness_Table"), scheduleTitles);
  // The figure rows are fixed, so their labels in column 0 are set once here; later fills write
  // only to columns 1 and up.
  Schedule_Fairness_Table->setRowCount(FigureRowCount());
  for (int row = 0; row < FigureRowCount(); ++row)
    Schedule_Fairness_Table->setItem(row, 0, Cell(QString::fromUtf8(FigureRow(row).Label)));
  Comparison_Label = MakeLabel(this, QStringLiteral("Comparison_Label"));
  Refresh_Button = new QPushButton(QStringLiteral("Refresh"), this);
  Refresh_Button->setObjectName(QStringLiteral("Refresh_Button"));
  connect(Refresh_Button, &QPushButton::clicked, this, &Track_Check_Form::Refresh_ButtonClick);

  auto* lanes =
      new QGroupBox(QStringLiteral("Lane bias over finished runs (times above zero)"), this);
  auto* laneRow = new QHBoxLayout;
  laneRow->addWidget(Lane_Bias_Table, 1, Qt::AlignTop);
  laneRow->addWidget(Lane_Means_Chart, 1);
  auto* laneLayout = new QVBoxLayout(lanes);
  laneLayout->addLayout(laneRow, 1);
  laneLayout->addWidget(Lane_Bias_Label);
  laneLayout->addWidget(Anova_Label);

  auto* schedule = new QGroupBox(QStringLiteral("Schedule fairness"), this);
  auto* scheduleLayout = new QVBoxLayout(schedule);
  scheduleLayout->addWidget(Schedule_Fairness_Table);
  scheduleLayout->addWidget(Comparison_Label);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Refresh_Button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lanes, 1);
  layout->addWidget(schedule);
  layout->addLayout(buttons);
}

void Track_Check_Form::Refresh() {
  TrackCheckOptions options;
  // The generator comparison is switched off in this synchronous run because StartComparison runs
  // it on a worker, so the window does not block while it works.
  options.CompareGenerators = false;
  const TrackCheck check = RunTrackCheck(race_, options);
  ShowLaneBias(check.Bias);
  ShowChart(check.Bias);
  ShowSchedule(check.Schedule);
  StartComparison();
}

void Track_Check_Form::Refresh_ButtonClick() {
  RunGuarded(prompter_, [this] { Refresh(); });
}

void Track_Check_Form::ShowLaneBias(const LaneBias& bias) {
  Lane_Bias_Table->clearContents();
  Lane_Bias_Table->setRowCount(static_cast<int>(bias.Lanes.size()));
  for (size_t i = 0; i < bias.Lanes.size(); ++i) {
    const LaneRuns& lane = bias.Lanes[i];
    const int row = static_cast<int>(i);
    const auto number = [](const std::string& text) { return Cell(Text(text), true); };
    Lane_Bias_Table->setItem(row, 0, number(std::to_string(lane.Lane)));
    Lane_Bias_Table->setItem(row, 1, Cell(Text(lane.Name)));
    Lane_Bias_Table->setItem(row, 2, number(std::to_string(lane.Runs)));
    Lane_Bias_Table->setItem(row, 3, number(std::to_string(lane.Dnfs)));
    // A mean needs at least one run and a standard deviation at least two, so lanes with fewer
    // runs show "-" instead of a figure.
    Lane_Bias_Table->setItem(row, 4, number(lane.Runs > 0 ? FixedDecimals(lane.Mean, 4) : "-"));
    Lane_Bias_Table->setItem(row, 5, number(lane.Runs > 1 ? FixedDecimals(lane.StdDev, 4) : "-"));
    Lane_Bias_Table->setItem(
        row, 6,
        number(lane.HasInterval ? FixedDecimals(lane.Low, 4) + " to " + FixedDecimals(lane.High, 4)
                                : "-"));
  }
  Lane_Bias_Table->resizeColumnsToContents();
  Lane_Bias_Label->setText(Text(bias.Sentence));
  Anova_Label->setText(
      bias.Tested ? Text("One-way ANOVA: F = " +
                         (std::isinf(bias.F) ? std::string("infinite") : FixedDecimals(bias.F, 4)) +
                         " with " + std::to_string(bias.DfBetween) + " and " +
                         std::to_string(bias.DfWithin) +
                         " degrees of freedom, p = " + SignificantDigits(bias.P, 4))
                  : QString());
}

void Track_Check_Form::ShowChart(const LaneBias& bias) {
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("Mean time of each lane with its 95 % interval"));
  auto* means = new QScatterSeries;
  means->setName(QStringLiteral("Mean"));
  means->setMarkerSize(10);
  auto* x = new QCategoryAxis;
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  auto* y = new QValueAxis;
  y->setTitleText(QStringLiteral("Seconds"));
  y->setLabelFormat(QStringLiteral("%.3f"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Low starts at +infinity and high at -infinity, so the first lane with runs sets both. They are
  // used only if at least one mean was plotted.
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  bool intervalInLegend = false;
  for (const LaneRuns& lane : bias.Lanes) {
    // Every lane gets an axis label at its own lane number, even a lane with no runs whose point
    // is skipped.
    x->append(QStringLiteral("Lane %1").arg(lane.Lane), lane.Lane);
    if (lane.Runs == 0)
      continue;
    means->append(lane.Lane, lane.Mean);
    // A lane without an interval widens the range only by its mean, so its point still falls
    // inside the axis.
    low = std::min(low, lane.HasInterval ? lane.Low : lane.Mean);
    high = std::max(high, lane.HasInterval ? lane.High : lane.Mean);
    if (!lane.HasInterval)
      continue;
    // Each interval is a separate two-point vertical line at the lane's x position.
    auto* interval = new QLineSeries;
    interval->setName(QStringLiteral("95 % interval"));
    interval->append(lane.Lane, lane.Low);
    interval->append(lane.Lane, lane.High);
    chart->addSeries(interval);
    interval->attachAxis(x);
    interval->attachAxis(y);
    interval->setColor(Qt::darkGray);
    // Every interval series has the same name, so only the first one shows a legend marker; the
    // rest would repeat it.
    chart->legend()->markers(interval).front()->setVisible(!intervalInLegend);
    intervalInLegend = true;
  }
  chart->addSeries(means);
  means->attachAxis(x);
  means->attachAxis(y);
  // Half a unit is added on each side so the end points do not sit on the edges; with 4 lanes, the
  // axis runs from 0.5 to 4.5.
  x->setRange(0.5, static_cast<double>(bias.Lanes.size()) + 0.5);
  if (means->count() > 0) {
    // Adds 10 % of the spread above and below, but at least 0.001 s. For example, low 3.10 and
    // high 3.30 give a pad of 0.02 and a range of 3.08 to 3.32; if every lane has the same mean,
    // the pad of 0.001 still leaves a range that is not empty.
    const double pad = std::max(0.001, (high - low) * 0.1);
    y->setRange(low - pad, high + pad);
    // Round steps (3.0, 3.1, ...) read at a glance.
    y->applyNiceNumbers();
  }
  // The old chart is deleted only after the view holds the new one, so the view never points at a
  // deleted chart.
  QChart* old = Lane_Means_Chart->chart();
  Lane_Means_Chart->setChart(chart);
  delete old;
}

void Track_Check_Form::ShowSchedule(const RaceScheduleFairness& schedule) {
  for (int row = 0; row < FigureRowCount(); ++row)
    Schedule_Fairness_Table->setItem(row, 1, Cell(Text(FigureRow(row).Text(schedule.Figures))));
  QString header = QStringLiteral("This race");
  // If rounds were added to the race, the column is marked as showing the schedule as it was
  // created.
  if (schedule.RoundsAdded > 0)
    header += QStringLiteral(" (as created)");
  Schedule_Fairness_Table->horizontalHeaderItem(1)->setText(header);
}

void Track_Check_Form::ShowGenerators(const std::vector<GeneratorFairness>& generators,
                                      const std::string& error) {
  QStringList notes;
  for (int g = 0; g < static_cast<int>(std::size(kGenerators)); ++g) {
    const auto found = std::find_if(
        generators.begin(), generators.end(),
        [g](const GeneratorFairness& each) { return each.Generator == kGenerators[g]; });
    // A generator that is missing from the results, or that could not make a schedule, shows "-"
    // in every figure row. A note is added only when the generator is present but was not made.
    const bool made = found != generators.end() && found->Made;
    for (int row = 0; row < FigureRowCount(); ++row) {
      Schedule_Fairness_Table->setItem(
          row, kFirstGeneratorColumn + g,
          Cell(made ? Text(FigureRow(row).Text(found->Figures)) : QStringLiteral("-")));
    }
    if (found != generators.end() && !found->Made)
      notes << Text(GeneratorCaption(found->Generator) + ": " + found->Note);
  }
  if (!error.empty())
    notes << Text("The generators could not be compared: " + error);
  notes << QStringLiteral("A pair of cars that never met counts as 0 meetings.");
  Comparison_Label->setText(notes.join(QLatin1Char('\n')));
  Schedule_Fairness_Table->resizeColumnsToContents();
}

void Track_Check_Form::StartComparison() {
  // Each run takes a new generation number; the finished handler compares against the latest
  // number, so an older run that finishes late changes nothing.
  const int generation = ++generation_;
  comparing_ = true;
  const QString calculating = QString::fromUtf8(kCalculating);
  for (int g = 0; g < static_cast<int>(std::size(kGenerators)); ++g) {
    for (int row = 0; row < FigureRowCount(); ++row)
      Schedule_Fairness_Table->setItem(row, kFirstGeneratorColumn + g, Cell(calculating));
  }
  Comparison_Label->setText(calculating);
  // The worker reads a copy: the race goes on changing on this thread.
  auto race = std::make_shared<const RaceState>(race_);
  auto* watcher = new QFutureWatcher<Comparison>(this);
  connect(watcher, &QFutureWatcher<Comparison>::finished, this, [this, watcher, generation] {
    // The watcher is released on every path, including results that are dropped as stale, so
    // watchers do not pile up as children of the form.
    watcher->deleteLater();
    if (generation != generation_)
      return;
    const Comparison result = watcher->result();
    comparing_ = false;
    ShowGenerators(result.generators, result.error);
    emit ComparisonFinished();
  });
  watcher->setFuture(QtConcurrent::run([race] {
    Comparison result;
    // Exceptions are caught on the worker and turned into an error text, which ShowGenerators then
    // shows in the comparison label.
    try {
      result.generators = CompareGenerators(*race);
    } catch (const std::exception& error) {
      result.error = error.what();
    } catch (...) {
      result.error = "an unexpected error occurred";
    }
    return result;
  }));
}

}  // namespace velmora
