/*
 * Keeps the "here" marks as counts per racer key instead of per row: occurrence_ gives each row
 * its rank among the rows sharing its key, and a row is here when its rank is below the key's
 * count. The search, the racer text and the roster read from a race setup work on the same Racer
 * rows.
 */
#include "check_in_list.h"

#include <QStringList>

#include <algorithm>

#include "race_creation.h"
#include "wizard_page.h"

namespace velmora {

QString CheckInList::KeyOf(const Racer& racer) {
  const QString racerName = racer.RacerName.trimmed();
  const QString carName = racer.CarName.trimmed();
  // Example keys: "Ann\nBolt" for racer Ann with car Bolt; "#12" for car 12 with both names empty.
  // The car number counts only when both names are empty.
  if (racerName.isEmpty() && carName.isEmpty())
    return QStringLiteral("#") + racer.CarNumber.trimmed();
  return racerName + QLatin1Char('\n') + carName;
}

void CheckInList::SetRoster(std::vector<Racer> roster) {
  roster_ = std::move(roster);
  occurrence_.assign(roster_.size(), 0);
  QHash<QString, int> seen;
  for (size_t i = 0; i < roster_.size(); ++i)
    occurrence_[i] = seen[KeyOf(roster_[i])]++;
  // Marks of racers that left the roster go; a key shared by fewer racers
  // than it had marks keeps as many as it has racers.
  for (auto it = marks_.begin(); it != marks_.end();) {
    // A key no longer on the roster reads 0 and its marks are erased; example: three marks for a
    // key now held by two racers become 2.
    const int racers = seen.value(it.key());
    it.value() = std::min(it.value(), racers);
    if (it.value() == 0)
      it = marks_.erase(it);
    else
      ++it;
  }
}

bool CheckInList::IsHere(size_t index) const {
  if (index >= roster_.size())
    return false;
  // Example: three rows share a key with 2 marks, so ranks 0 and 1 are here and rank 2 is not.
  return occurrence_[index] < marks_.value(KeyOf(roster_[index]));
}

void CheckInList::SetHere(size_t index, bool here) {
  // Unchanged state returns early so the count cannot drift past the racers or below zero.
  if (index >= roster_.size() || IsHere(index) == here)
    return;
  // Racers sharing a key cannot be told apart: the first ones of them are
  // the ones here.
  int& marks = marks_[KeyOf(roster_[index])];
  // Example: three racers share a key with 1 mark; ticking the third raises it to 2, which marks
  // the second row, not the third.
  marks += here ? 1 : -1;
  // Removed at zero so marks_ only holds positive counts, which SetRoster relies on when it trims
  // them.
  if (marks <= 0)
    marks_.remove(KeyOf(roster_[index]));
}

size_t CheckInList::HereCount() const {
  size_t here = 0;
  for (size_t i = 0; i < roster_.size(); ++i)
    here += IsHere(i) ? 1 : 0;
  return here;
}

CheckInList::Found CheckInList::Find(const QString& text) const {
  return FindRacers(roster_, text);
}

CheckInList::Found FindRacers(const std::vector<CheckInList::Racer>& racers, const QString& text) {
  CheckInList::Found found;
  const QString wanted = text.trimmed();
  std::vector<size_t> exact;
  for (size_t i = 0; i < racers.size(); ++i) {
    const CheckInList::Racer& racer = racers[i];
    const QString number = racer.CarNumber.trimmed();
    // Exact car numbers are collected apart from the prefix matches, so an exact number can win
    // over longer numbers that start with it.
    if (!wanted.isEmpty() && number.compare(wanted, Qt::CaseInsensitive) == 0)
      exact.push_back(i);
    // The car number must start with the text, while a name may hold it anywhere; the text is
    // trimmed but the names are not.
    if (wanted.isEmpty() || number.startsWith(wanted, Qt::CaseInsensitive) ||
        racer.RacerName.contains(wanted, Qt::CaseInsensitive) ||
        racer.CarName.contains(wanted, Qt::CaseInsensitive))
      found.Shown.push_back(i);
  }
  // Two racers with the same exact car number pick nobody, even if nothing else matches.
  if (exact.size() == 1)
    found.Only = exact.front();
  else if (exact.empty() && !wanted.isEmpty() && found.Shown.size() == 1)
    found.Only = found.Shown.front();
  return found;
}

QString RacerText(const CheckInList::Racer& racer) {
  QStringList parts;
  if (!racer.CarNumber.trimmed().isEmpty())
    parts << QStringLiteral("car ") + racer.CarNumber.trimmed();
  if (!racer.CarName.trimmed().isEmpty())
    parts << racer.CarName.trimmed();
  if (!racer.RacerName.trimmed().isEmpty())
    parts << QStringLiteral("(") + racer.RacerName.trimmed() + QStringLiteral(")");
  // Example: car 12, car Bolt, racer Ann gives "car 12 Bolt (Ann)"; with nothing filled in, the
  // fixed text is used.
  return parts.isEmpty() ? QStringLiteral("a racer without names") : parts.join(QLatin1Char(' '));
}

std::vector<size_t> CheckInList::NotHere() const {
  std::vector<size_t> absent;
  // When nobody is checked in, nobody is reported absent, so a race run without check-in leaves
  // out no racers.
  if (HereCount() == 0)
    return absent;
  for (size_t i = 0; i < roster_.size(); ++i) {
    if (!IsHere(i))
      absent.push_back(i);
  }
  return absent;
}

std::vector<CheckInList::Racer> CheckInList::RosterOf(const RaceSetup& setup) {
  std::vector<Racer> roster;
  roster.reserve(setup.RacerRows.size());
  for (const RacerRow& row : setup.RacerRows) {
    // The fields are in the Racer struct's order: car name, racer name, car number, group.
    roster.push_back(Racer{FromRaceText(row.CarName), FromRaceText(row.RacerName),
                           FromRaceText(row.CarNumber), FromRaceText(row.Group)});
  }
  return roster;
}

}  // namespace velmora
