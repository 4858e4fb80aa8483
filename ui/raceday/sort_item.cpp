/*
 * Lets a sorted table order cells by what they hold. MakeSortItem turns an export cell into a
 * SortItem, putting a number's value under kSortRole. SortItem's comparison then uses that value
 * when present and the text otherwise.
 */
#include "sort_item.h"

namespace velmora {

bool SortItem::operator<(const QTableWidgetItem& other) const {
  const QVariant mine = data(kSortRole);
  const QVariant theirs = other.data(kSortRole);
  // Two cells with numbers compare by value, so 9 comes before 10.
  if (mine.isValid() && theirs.isValid())
    return mine.toDouble() < theirs.toDouble();
  // When only one cell has a number, that cell comes first, so blanks and texts follow the numbers
  // in ascending order.
  if (mine.isValid() != theirs.isValid())
    return mine.isValid();
  // Without numbers, cells compare as text in the user's locale.
  return text().localeAwareCompare(other.text()) < 0;
}

QTableWidgetItem* MakeSortItem(const ExportCell& cell) {
  auto* item = new SortItem;
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  switch (cell.kind) {
    case ExportCell::Kind::Blank:
      break;
    case ExportCell::Kind::Text:
      item->setText(QString::fromStdString(cell.text));
      break;
    case ExportCell::Kind::Integer:
      item->setText(QString::number(cell.integer));
      item->setData(SortItem::kSortRole, static_cast<double>(cell.integer));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      break;
    case ExportCell::Kind::Time:
      item->setText(QString::fromStdString(FourDecimals(cell.time)));
      // A time sorts by its raw value, so "10.0000" comes after "9.5000" even though its text
      // sorts first.
      item->setData(SortItem::kSortRole, static_cast<double>(cell.time.Raw()));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      break;
  }
  return item;
}

}  // namespace velmora
