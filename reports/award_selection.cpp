/*
 * Builds the certificate list by appending, in a fixed order, the overall places from Leaders,
 * each group's places from ComputeGroupStandings and the podium rows of a race snapshot's finals
 * round. Each step skips withdrawn cars. NoAwardsReason runs SelectAwards again and only explains
 * when the result is empty, giving one reason for each kind chosen.
 */
#include "award_selection.h"

#include <algorithm>

#include "group_standings.h"
#include "race_snapshot.h"
#include "round_results.h"

namespace velmora {
namespace {

bool IsWithdrawn(const RaceState& race, int32_t car) {
  // CarIndex is 0-based and is passed to CarAt as car + 1. A car CarAt does not find counts as not
  // withdrawn.
  const TCar* found = CarAt(race, car + 1);
  return found != nullptr && found->Withdrawn;
}

bool UsesGroups(const RaceState& race) {
  return race.GroupsMethod != GroupsMethod::NoGroups && !race.GroupNames.empty();
}

void AddOverall(const RaceState& race, std::vector<Award>& awards) {
  // Only the first RacerCount leaders are looked at, with RacerCount clamped to zero and the
  // list's length: RacerCount 10 with 12 leaders checks 10.
  const int64_t count = std::min<int64_t>(std::max(race.RacerCount, 0),
                                          static_cast<int64_t>(race.Leaders.Items.size()));
  int32_t place = 0;
  for (int64_t i = 0; i < count; ++i) {
    const int32_t car = race.Leaders.Items[static_cast<size_t>(i)].CarIndex;
    // The place only advances for kept cars. With leaders A, B (withdrawn), C the awards read 1st
    // A and 2nd C.
    if (IsWithdrawn(race, car))
      continue;
    // A leader index outside RacerCount or Cars still takes a place, with Car -1.
    const bool racer =
        car >= 0 && car < race.RacerCount && static_cast<size_t>(car) < race.Cars.Items.size();
    awards.push_back({AwardKind::Overall, ++place, racer ? car : -1, -1});
  }
}

void AddGroups(const RaceState& race, int32_t perGroup, std::vector<Award>& awards) {
  if (!UsesGroups(race))
    return;
  for (const GroupStanding& group : ComputeGroupStandings(race)) {
    int32_t place = 0;
    for (const GroupPlace& member : group.Places) {
      // A perGroup of 0 never matches. With 3, the loop stops once three non-withdrawn members
      // have places.
      if (perGroup > 0 && place == perGroup)
        break;
      if (!IsWithdrawn(race, member.CarIndex))
        awards.push_back({AwardKind::Group, ++place, member.CarIndex, group.Group});
    }
  }
}

// The finals' own order without withdrawn racers or cars without a result;
// equal results share a place.
void AddFinals(const RaceState& race, std::vector<Award>& awards) {
  const RaceSnapshot snapshot = MakeRaceSnapshot(race, SnapshotOptions{}, 0);
  if (!snapshot.FinalsRaced)
    return;
  for (const RoundResultRow& row : RoundResultsWithoutWithdrawn(snapshot, snapshot.FinalsRound)) {
    // Rows come in the round's order, so the first row without a result or below 3rd ends the
    // podium. Tied rows share a Place, so a tie at 3rd can give more than three awards.
    if (!row.HasResult || row.Place > 3)
      break;
    awards.push_back({AwardKind::Finals, row.Place, row.Car, -1});
  }
}

}  // namespace

std::vector<Award> SelectAwards(const RaceState& race, const AwardChoice& choice) {
  std::vector<Award> awards;
  // With no racers, no kind adds anything.
  if (race.RacerCount <= 0)
    return awards;
  if (choice.OverallPlaces)
    AddOverall(race, awards);
  if (choice.GroupPlaces)
    AddGroups(race, std::max(choice.PerGroup, 0), awards);
  if (choice.FinalsPodium)
    AddFinals(race, awards);
  return awards;
}

std::string AwardPlaceText(const RaceState& race, const Award& award) {
  std::string text = OrdinalText(award.Place);
  // A group index outside GroupNames leaves only the ordinal, e.g. "2nd".
  if (award.Kind == AwardKind::Group && award.Group >= 0 &&
      static_cast<size_t>(award.Group) < race.GroupNames.size())
    text += " " + race.GroupNames[static_cast<size_t>(award.Group)];
  else if (award.Kind == AwardKind::Finals)
    text += " Finals";
  return text;
}

std::string NoAwardsReason(const RaceState& race, const AwardChoice& choice) {
  // Returns empty when there are no racers or when some certificate is selected.
  if (race.RacerCount <= 0 || !SelectAwards(race, choice).empty())
    return {};
  if (!choice.OverallPlaces && !choice.GroupPlaces && !choice.FinalsPodium)
    return "Choose at least one kind of certificate: overall places, places in each group or "
           "the finals podium.";
  // Nothing was selected, so each kind chosen is empty on its own.
  std::string text = "No certificates to make:";
  // The first reason follows a space and later ones a semicolon, e.g. "No certificates to make: no
  // racer is still in the race; the race has no groups."
  const char* separator = " ";
  const auto add = [&](const char* reason) {
    text.append(separator).append(reason);
    separator = "; ";
  };
  if (choice.OverallPlaces)
    add("no racer is still in the race");
  if (choice.GroupPlaces)
    add(UsesGroups(race) ? "no racer of a group is still in the race" : "the race has no groups");
  if (choice.FinalsPodium) {
    // The snapshot tells finals not yet raced apart from finals whose finalists are all withdrawn.
    const bool raced = MakeRaceSnapshot(race, SnapshotOptions{}, 0).FinalsRaced;
    add(raced ? "no finalist is still in the race" : "the finals have not been raced yet");
  }
  return text + ".";
}

}  // namespace velmora
