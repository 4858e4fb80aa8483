/*
 * Small factories for the roster windows' widgets. A label or table belongs to the given parent,
 * and an item belongs to the table it is put into.
 */
#include "roster_widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace velmora {

QLabel* PlainLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  // With plain text, a name such as "A<b>" or "Tom & Jo" shows as typed.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

QTableWidgetItem* TextItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  // Leaving out ItemIsEditable keeps the cell read-only even where editing is allowed.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

QTableWidget* RosterTable(const char* name, const QStringList& titles, QWidget* parent) {
  auto* table = new QTableWidget(0, static_cast<int>(titles.size()), parent);
  table->setObjectName(QLatin1String(name));
  table->setHorizontalHeaderLabels(titles);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  // Columns fit their contents, and the last one stretches to fill the width.
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

}  // namespace velmora
