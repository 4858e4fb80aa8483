// Who is here on race day: a "here" mark for each racer of the racers page,
// and the search that finds a racer by name or car number as it is typed.
//
// A racer is known by its racer and car names, or by its car number when it
// has neither, so a mark stays with its racer while rows move, the list is
// loaded again or New Race numbers the first rows anew. A racer whose names
// change must be checked in again. Racers that share all of that are told
// apart by their order.
#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace velmora {

struct RaceSetup;

class CheckInList {
 public:
  struct Racer {
    QString CarName;
    QString RacerName;
    QString CarNumber;
    QString Group;
  };

  // The racers as the page now holds them. Marks of racers no longer there
  // are forgotten.
  void SetRoster(std::vector<Racer> roster);
  const std::vector<Racer>& Roster() const { return roster_; }

  bool IsHere(size_t index) const;
  void SetHere(size_t index, bool here);
  size_t HereCount() const;

  struct Found {
    std::vector<size_t> Shown;   // the racers that match, in roster order
    std::optional<size_t> Only;  // the one Enter picks, when there is one
  };
  // See FindRacers.
  Found Find(const QString& text) const;

  // The racers not checked in, in roster order; none while nobody is.
  std::vector<size_t> NotHere() const;

  // The racers of the setup's racer rows, the wizard's grid as Finish reads
  // it.
  static std::vector<Racer> RosterOf(const RaceSetup& setup);

 private:
  static QString KeyOf(const Racer& racer);

  std::vector<Racer> roster_;
  std::vector<int> occurrence_;
  // Per key, how many of the racers sharing it are here (the first ones).
  QHash<QString, int> marks_;
};

// The search of the roster windows. An empty text shows every racer and
// picks none. Otherwise a racer matches when its car number starts with the
// text or a name holds it (letter case aside). Enter's racer is the one whose
// car number is the text exactly, or else the only racer that matches: a
// barcode scanner typing "12" picks car 12 even while 120 and 112 are shown.
CheckInList::Found FindRacers(const std::vector<CheckInList::Racer>& racers, const QString& text);

// "car 12 Bolt (Ann)": how the roster windows name a racer.
QString RacerText(const CheckInList::Racer& racer);

}  // namespace velmora
