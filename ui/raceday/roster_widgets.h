// What the roster windows share: plain-text labels, read-only list cells,
// the racer list's look, and the message shown while a heat runs.
#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace velmora {

// A label that shows names from files and people as written, never as
// markup, wrapping long texts.
QLabel* PlainLabel(const char* name, QWidget* parent);

// A cell that is selected with its row and never edited.
QTableWidgetItem* TextItem(const QString& text);

// A list of racers, one per row, selected whole, not edited in place.
QTableWidget* RosterTable(const char* name, const QStringList& titles, QWidget* parent);

// Racers are not changed while a heat runs: its result would be recorded
// into lanes that changed under it.
inline constexpr const char* kHeatRunningMessage =
    "A heat is running. Wait for its result or press Stop before changing the racers.";

}  // namespace velmora
