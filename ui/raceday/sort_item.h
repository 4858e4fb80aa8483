// A table cell that sorts as what it holds: numbers by value (blanks after
// every number), texts by text.
#pragma once

#include <QTableWidgetItem>
#include <QVariant>

#include "export_table.h"

namespace velmora {

class SortItem : public QTableWidgetItem {
 public:
  // The role that holds a number's value to sort by.
  static constexpr int kSortRole = Qt::UserRole + 1;

  SortItem() = default;
  bool operator<(const QTableWidgetItem& other) const override;
};

// A read-only, selectable cell showing `cell` (times with four decimals,
// numbers on the right).
QTableWidgetItem* MakeSortItem(const ExportCell& cell);

}  // namespace velmora
