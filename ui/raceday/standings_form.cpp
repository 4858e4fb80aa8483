/*
 * Shows race standings in a tab widget: one overall table, one table per group, and a finals page
 * that holds a label and a table. Refresh computes standings from the race and passes them to
 * ShowStandings, which fills every table through FillTable and adds or removes group tabs and the
 * finals tab as the standings require. Every table comes from MakeTable, which turns on sorting
 * and installs this form as the table's event filter. The Copy button, the window-wide Copy
 * shortcut and Ctrl+C inside a table all call Copy_ButtonClick, which copies CopyText of whichever
 * table is on show.
 */
#include "standings_form.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "race_reports.h"
#include "sort_item.h"

namespace velmora {
namespace {

// Converts the column names to header labels, keeping their order.
QStringList Titles(const std::vector<std::string>& columns) {
  QStringList titles;
  for (const std::string& column : columns)
    titles << QString::fromStdString(column);
  return titles;
}

// A tab's title shows '&' as itself rather than as a shortcut mark.
QString TabTitle(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Finds the position of "Car Name" among the standings columns; if the name is absent this returns
// the column count, so FillTable's comparison never matches and no withdrawn mark is added.
int CarNameColumn() {
  const std::vector<std::string> columns = StandingsColumns();
  return static_cast<int>(std::find(columns.begin(), columns.end(), "Car Name") - columns.begin());
}

// Copied text uses tabs between cells and line feeds between rows, so any of these characters
// inside a cell would break the grid; each one becomes a space, so "A\tB" is copied as "A B".
QString OneLineCell(QString text) {
  for (QChar& c : text) {
    if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
      c = QLatin1Char(' ');
  }
  return text;
}

}  // namespace

Standings_Form::Standings_Form(const RaceState& race, Prompter& prompter, QWidget* parent)
    : ChildWindow(parent), race_(race), prompter_(prompter) {
  setObjectName(QStringLiteral("Standings_Form"));
  setWindowTitle(QStringLiteral("Standings"));
  resize(960, 520);

  // Tab 0 is always the overall table; group tables are inserted from index 1, and the finals page
  // is appended after them.
  Standings_TabWidget = new QTabWidget(this);
  Standings_TabWidget->setObjectName(QStringLiteral("Standings_TabWidget"));
  overall_ = MakeTable(QStringLiteral("Overall_Table"));
  Standings_TabWidget->addTab(overall_, QStringLiteral("Overall"));

  // The finals page is parented to the form, so removing its tab does not delete it and ShowFinals
  // can add it again later; it stays hidden until it is first added as a tab.
  finalsPage_ = new QWidget(this);
  finalsPage_->setObjectName(QStringLiteral("Finals_Tab"));
  auto* finalsLayout = new QVBoxLayout(finalsPage_);
  finalsLabel_ = new QLabel(finalsPage_);
  finalsLabel_->setObjectName(QStringLiteral("Finals_Label"));
  finalsLabel_->setTextFormat(Qt::PlainText);
  finals_ = MakeTable(QStringLiteral("Finals_Table"));
  finalsLayout->addWidget(finalsLabel_);
  finalsLayout->addWidget(finals_, 1);
  finalsPage_->hide();

  Refresh_Button = new QPushButton(QStringLiteral("Refresh"), this);
  Refresh_Button->setObjectName(QStringLiteral("Refresh_Button"));
  Copy_Button = new QPushButton(QStringLiteral("Copy"), this);
  Copy_Button->setObjectName(QStringLiteral("Copy_Button"));
  Copy_Button->setToolTip(
      QStringLiteral("Copy the selected rows, or every row, with the column titles"));
  connect(Refresh_Button, &QPushButton::clicked, this, &Standings_Form::Refresh_ButtonClick);
  connect(Copy_Button, &QPushButton::clicked, this, &Standings_Form::Copy_ButtonClick);

  // WindowShortcut lets Ctrl+C copy from anywhere in this window, as long as the focused widget
  // does not take the key first; tables do take it, which is why eventFilter also catches it.
  auto* copy = new QAction(QStringLiteral("Copy"), this);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WindowShortcut);
  connect(copy, &QAction::triggered, this, &Standings_Form::Copy_ButtonClick);
  addAction(copy);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Refresh_Button);
  buttons->addWidget(Copy_Button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Standings_TabWidget, 1);
  layout->addLayout(buttons);
}

QTableWidget* Standings_Form::MakeTable(const QString& name) {
  auto* table = new QTableWidget(this);
  table->setObjectName(name);
  table->setColumnCount(static_cast<int>(StandingsColumns().size()));
  table->setHorizontalHeaderLabels(Titles(StandingsColumns()));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setWordWrap(false);
  table->setAlternatingRowColors(true);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Starting the indicator on column 0 ascending gives every table a defined sort order before it
  // is first filled.
  table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  table->setSortingEnabled(true);
  table->installEventFilter(this);
  return table;
}

bool Standings_Form::eventFilter(QObject* watched, QEvent* event) {
  // Only the Copy key sequence is taken, and returning true stops the table's own one-cell copy;
  // every other event goes on to the base class.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    Copy_ButtonClick();
    return true;
  }
  return ChildWindow::eventFilter(watched, event);
}

void Standings_Form::FillTable(QTableWidget* table, const StandingsList& list) {
  // Row r of the export table and row r of list.Rows are read together, so the withdrawn flag is
  // taken from the same index as the cells.
  const ExportTable rows = StandingsTable(list.Title, list);
  const int carName = CarNameColumn();
  // Filling a sorted table would move rows while they are filled; sorting
  // comes back on afterwards, by the column the table showed.
  table->setSortingEnabled(false);
  table->clearContents();
  table->setRowCount(static_cast<int>(rows.Rows.size()));
  for (size_t r = 0; r < rows.Rows.size(); ++r) {
    const std::vector<ExportCell>& cells = rows.Rows[r];
    for (size_t c = 0; c < cells.size(); ++c) {
      QTableWidgetItem* item = MakeSortItem(cells[c]);
      if (static_cast<int>(c) == carName && list.Rows[r].Withdrawn)
        item->setText(item->text() + QLatin1String(kWithdrawnMark));
      table->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  // Turning sorting back on re-sorts the rows by the header's current indicator, so a table sorted
  // by a column the user clicked stays sorted by that column after each fill.
  table->setSortingEnabled(true);
  table->resizeColumnsToContents();
}

void Standings_Form::ShowStandings(const RaceStandings& standings) {
  // The tab on show is remembered by object name, not by index, because group tabs may be inserted
  // or removed below and shift the indexes.
  const QString onShow = Standings_TabWidget->currentWidget()
                             ? Standings_TabWidget->currentWidget()->objectName()
                             : QString();
  FillTable(overall_, standings.Overall);

  // Tables of groups that remain are kept, with the column they sort by.
  while (groups_.size() > standings.Groups.size()) {
    QTableWidget* surplus = groups_.back();
    Standings_TabWidget->removeTab(Standings_TabWidget->indexOf(surplus));
    delete surplus;
    groups_.pop_back();
  }
  for (size_t g = 0; g < standings.Groups.size(); ++g) {
    const StandingsList& group = standings.Groups[g];
    // Tables are only ever appended, so g equals groups_.size() exactly when group g has no table
    // yet; it is inserted at tab g + 1, just after the overall tab.
    if (g == groups_.size()) {
      groups_.push_back(MakeTable(QStringLiteral("Group_Table_%1").arg(g + 1)));
      Standings_TabWidget->insertTab(static_cast<int>(g) + 1, groups_[g], QString());
    }
    FillTable(groups_[g], group);
    // Titles are set on every fill, because a kept table may now show a group with a different
    // title.
    Standings_TabWidget->setTabText(static_cast<int>(g) + 1, TabTitle(group.Title));
  }
  ShowFinals(standings);

  // If the remembered tab was removed, no name matches and the tab widget's own choice of current
  // tab stands.
  for (int i = 0; i < Standings_TabWidget->count(); ++i) {
    if (Standings_TabWidget->widget(i)->objectName() == onShow)
      Standings_TabWidget->setCurrentIndex(i);
  }
}

void Standings_Form::ShowFinals(const RaceStandings& standings) {
  FillTable(finals_, standings.Finals);
  // The label is empty and hidden once the finals are raced, so the table gets the whole page.
  finalsLabel_->setText(standings.FinalsRaced ? QString() : QString::fromUtf8(kFinalsNotRaced));
  finalsLabel_->setVisible(!standings.FinalsRaced);
  const int index = Standings_TabWidget->indexOf(finalsPage_);
  // indexOf returns -1 when the page is not a tab, so the tab is added or removed only when that
  // state has to change, and repeated calls never duplicate it.
  if (standings.HasFinals && index < 0)
    Standings_TabWidget->addTab(finalsPage_, QStringLiteral("Finals"));
  else if (!standings.HasFinals && index >= 0)
    Standings_TabWidget->removeTab(index);
}

void Standings_Form::Refresh() {
  ShowStandings(ComputeRaceStandings(race_));
}

QTableWidget* Standings_Form::CurrentTable() const {
  QWidget* page = Standings_TabWidget->currentWidget();
  // The finals tab's widget is the page, not the table, so it is mapped to finals_ here;
  // qobject_cast would give null for it.
  if (page == finalsPage_)
    return finals_;
  return qobject_cast<QTableWidget*>(page);
}

QString Standings_Form::CopyText() const {
  const QTableWidget* table = CurrentTable();
  if (table == nullptr)
    return {};
  QStringList titles;
  for (int c = 0; c < table->columnCount(); ++c)
    titles << OneLineCell(table->horizontalHeaderItem(c)->text());
  QString text = titles.join(QLatin1Char('\t')) + QLatin1Char('\n');
  std::vector<int> rows;
  // selectedRows lists the rows in the order they were selected, and the sort below puts them back
  // in on-screen order. For example, selecting rows 5 then 2 copies row 2 first.
  for (const QModelIndex& index : table->selectionModel()->selectedRows())
    rows.push_back(index.row());
  if (rows.empty()) {
    for (int r = 0; r < table->rowCount(); ++r)
      rows.push_back(r);
  }
  std::sort(rows.begin(), rows.end());
  for (int r : rows) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) {
      const QTableWidgetItem* item = table->item(r, c);
      // Cells without an item are copied as empty strings, so every line has the same number of
      // tab-separated fields.
      cells << (item ? OneLineCell(item->text()) : QString());
    }
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

void Standings_Form::Refresh_ButtonClick() {
  RunGuarded(prompter_, [this] { Refresh(); });
}

void Standings_Form::Copy_ButtonClick() {
  RunGuarded(prompter_, [this] { QGuiApplication::clipboard()->setText(CopyText()); });
}

}  // namespace velmora
