/*
 * Builds a RaceSnapshot from a RaceState by copying texts as UTF-8, lanes with colours turned from
 * BGR to RGB, cars, and rounds. The copying is bounded by RoundCount, RacerCount, at most eight
 * lanes and the real list sizes. Car references become 0-based indices or -1, so readers of the
 * snapshot stay within Cars. The maker then marks the on-show and on-deck heats, builds overall
 * and group standings from the leader list and ComputeGroupStandings, and records the last fully
 * raced finals round with its result order. RaceSnapshotMaker gives each snapshot a rising version
 * and shares it as const.
 */
#include "race_snapshot.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "group_standings.h"
#include "race_completion.h"
#include "race_creation.h"
#include "round_results.h"
#include "utf8_text.h"

namespace velmora {

namespace {

// Out-of-range reads give a value-initialised T, so a heat whose lane or time lists are short
// yields empty lanes with zero times.
template <typename T>
T ValueAt(const std::vector<T>& list, size_t index) {
  return index < list.size() ? list[index] : T{};
}

// Splits on spaces and tabs only, and runs of them give no empty words: "  Ann  Lee " gives
// {"Ann", "Lee"}.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
      ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t')
      ++i;
    if (i > start)
      words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// The match ignores case after ASCII lowering, and one trailing comma is removed first, so "JR.,"
// matches as "jr.".
bool IsNameSuffix(const std::string& word) {
  static constexpr std::array<std::string_view, 10> kSuffixes = {
      "jr", "jr.", "sr", "sr.", "ii", "iii", "iv", "jr.,", "jnr", "snr"};
  std::string lower = word;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  if (!lower.empty() && lower.back() == ',')
    lower.pop_back();
  return std::find(kSuffixes.begin(), kSuffixes.end(), lower) != kSuffixes.end();
}

// Steps to the next heat in the same round, or to heat 1 of the first later round that has heats.
// It returns an unset ref after the last heat or for a missing round.
HeatRef NextHeatRef(const RaceSnapshot& snapshot, HeatRef onShow) {
  const SnapshotRound* round = snapshot.RoundAt(onShow.Round);
  if (round == nullptr)
    return {};
  if (onShow.Heat < static_cast<int32_t>(round->Heats.size()))
    return {onShow.Round, onShow.Heat + 1};
  // r is 1-based, so Rounds[r - 1] is round r.
  for (int32_t r = onShow.Round + 1; r <= static_cast<int32_t>(snapshot.Rounds.size()); ++r) {
    if (!snapshot.Rounds[static_cast<size_t>(r) - 1].Heats.empty())
      return {r, 1};
  }
  return {};
}

// The last "Finals" round whose every heat is raced, or nullptr.
const SnapshotRound* LastRacedFinals(const RaceSnapshot& snapshot) {
  for (auto it = snapshot.Rounds.rbegin(); it != snapshot.Rounds.rend(); ++it) {
    const bool raced =
        !it->Heats.empty() && std::all_of(it->Heats.begin(), it->Heats.end(),
                                          [](const SnapshotHeat& heat) { return heat.Raced; });
    if (it->Name == "Finals" && raced)
      return &*it;
  }
  return nullptr;
}

SnapshotCar CopyCar(const TCar& car, const SnapshotOptions& options, size_t groupCount) {
  SnapshotCar copy;
  copy.CarName = RaceTextToUtf8(car.CarName);
  copy.RacerName = RaceTextToUtf8(car.RacerName);
  if (options.ShortRacerNames)
    copy.RacerName = ShortRacerName(copy.RacerName);
  copy.CarNumber = RaceTextToUtf8(car.CarNumber);
  // A group index outside GroupNames is stored as -1, the value for no group.
  copy.Group = car.Group >= 0 && static_cast<size_t>(car.Group) < groupCount ? car.Group : -1;
  copy.Withdrawn = car.Withdrawn;
  return copy;
}

SnapshotRound CopyRound(const THeats& round, int32_t number, int32_t laneCount,
                        int32_t racerCount) {
  SnapshotRound copy;
  copy.Number = number;
  copy.Name = RaceTextToUtf8(round.Name);
  const int32_t heats = HeatCount(round);
  for (int32_t h = 0; h < heats; ++h) {
    const THeat& heat = round.Heats[static_cast<size_t>(h)];
    SnapshotHeat heatCopy;
    heatCopy.Number = h + 1;
    heatCopy.Raced = heat.Raced;
    for (int32_t lane = 0; lane < laneCount; ++lane) {
      const auto l = static_cast<size_t>(lane);
      SnapshotEntry entry;
      const int32_t position = ValueAt(heat.LaneCars, l);
      // Race positions are 1-based; anything outside 1..racerCount becomes -1, an empty lane.
      entry.Car = position >= 1 && position <= racerCount ? position - 1 : -1;
      // Unraced heats keep zero times and places.
      if (heat.Raced) {
        entry.Time = ValueAt(heat.Times, l);
        entry.Place = ValueAt(heat.Places, l);
      }
      heatCopy.Lanes.push_back(entry);
    }
    copy.Heats.push_back(std::move(heatCopy));
  }
  return copy;
}

}  // namespace

const SnapshotRound* RaceSnapshot::RoundAt(int32_t number) const {
  if (number < 1 || static_cast<size_t>(number) > Rounds.size())
    return nullptr;
  return &Rounds[static_cast<size_t>(number) - 1];
}

const SnapshotHeat* RaceSnapshot::HeatAt(HeatRef ref) const {
  const SnapshotRound* round = RoundAt(ref.Round);
  if (round == nullptr || ref.Heat < 1 || static_cast<size_t>(ref.Heat) > round->Heats.size())
    return nullptr;
  return &round->Heats[static_cast<size_t>(ref.Heat) - 1];
}

const SnapshotCar* RaceSnapshot::CarAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Cars.size())
    return nullptr;
  return &Cars[static_cast<size_t>(index)];
}

std::string ShortRacerName(const std::string& name) {
  std::vector<std::string> words = Words(name);
  // Suffixes are stripped while more than two words remain, then at most one more when exactly two
  // remain. "Bob Lee Jr" thus gives "Bob L.", and "Bob Jr" gives "Bob".
  while (words.size() > 2 && IsNameSuffix(words.back()))
    words.pop_back();
  if (words.size() == 2 && IsNameSuffix(words.back()))
    words.pop_back();
  std::string out;
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    out += words[i];
    out += ' ';
  }
  // The loop adds nothing for a single word, so that word is returned whole without an initial.
  if (words.size() == 1)
    return words.front();
  // An empty or blank name gives an empty string.
  if (words.empty())
    return out;
  const std::string& last = words.back();
  // The initial is the whole first UTF-8 sequence of the last word, so a multibyte letter stays
  // whole; when the length comes back 0, one byte is taken.
  const size_t first = Utf8SequenceLength(last, 0);
  out += last.substr(0, first == 0 ? 1 : first);
  out += '.';
  return out;
}

RaceSnapshot MakeRaceSnapshot(const RaceState& race, const SnapshotOptions& options,
                              uint64_t version) {
  RaceSnapshot snapshot;
  snapshot.Version = version;
  snapshot.RaceName = RaceTextToUtf8(race.RaceName);
  snapshot.VehicleType = RaceTextToUtf8(race.VehicleType);
  snapshot.ScoreCaption = ScoreCaptionOf(race.ScoringType);
  snapshot.ScoringType = race.ScoringType;
  const int32_t laneCount = std::max<int32_t>(0, std::min<int32_t>(race.LaneCount, 8));
  for (int32_t lane = 0; lane < laneCount; ++lane) {
    const TLane copy = ValueAt(race.Lanes, static_cast<size_t>(lane));
    const auto bgr = static_cast<uint32_t>(copy.Color);
    // Swaps the low and high bytes: 0x00112233 becomes 0x332211.
    const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    snapshot.Lanes.push_back({RaceTextToUtf8(copy.Name), rgb});
  }
  for (const std::string& group : race.GroupNames)
    snapshot.GroupNames.push_back(RaceTextToUtf8(group));

  const int32_t racerCount = std::max<int32_t>(
      0, std::min<int32_t>(race.RacerCount, static_cast<int32_t>(race.Cars.Items.size())));
  for (int32_t i = 0; i < racerCount; ++i)
    snapshot.Cars.push_back(
        CopyCar(race.Cars.Items[static_cast<size_t>(i)], options, race.GroupNames.size()));

  const int32_t roundCount = std::max<int32_t>(
      0, std::min<int32_t>(race.RoundCount, static_cast<int32_t>(race.Rounds.size())));
  for (int32_t r = 0; r < roundCount; ++r)
    snapshot.Rounds.push_back(
        CopyRound(race.Rounds[static_cast<size_t>(r)], r + 1, laneCount, racerCount));

  // OnShow and OnDeck stay unset unless the race's current round and heat name a copied heat.
  if (snapshot.HeatAt({race.CurrentRound, race.CurrentHeat}) != nullptr) {
    snapshot.OnShow = {race.CurrentRound, race.CurrentHeat};
    snapshot.OnDeck = NextHeatRef(snapshot, snapshot.OnShow);
  }

  // A car has a result once it sits in any lane of a raced heat, whatever its time.
  std::vector<bool> hasResult(snapshot.Cars.size(), false);
  for (const SnapshotRound& round : snapshot.Rounds) {
    for (const SnapshotHeat& heat : round.Heats) {
      for (const SnapshotEntry& entry : heat.Lanes) {
        if (heat.Raced && entry.Car >= 0)
          hasResult[static_cast<size_t>(entry.Car)] = true;
      }
    }
  }
  // car has already been checked against racerCount, which is at most Cars.Items.size() and equals
  // hasResult's size.
  const auto standing = [&](int32_t place, int32_t car) {
    const TCar& raceCar = race.Cars.Items[static_cast<size_t>(car)];
    return SnapshotStanding{place, car, raceCar.Score, hasResult[static_cast<size_t>(car)]};
  };
  // Places count the leaders kept, so leaders skipped as out of range leave no gap in the
  // numbering.
  for (const TLeader& leader : race.Leaders.Items) {
    if (leader.CarIndex < 0 || leader.CarIndex >= racerCount)
      continue;
    snapshot.Standings.push_back(
        standing(static_cast<int32_t>(snapshot.Standings.size()) + 1, leader.CarIndex));
  }
  for (const GroupStanding& group : ComputeGroupStandings(race)) {
    SnapshotGroup copy;
    copy.Name = RaceTextToUtf8(group.Name);
    // Group places keep the numbers ComputeGroupStandings gave and are not renumbered.
    for (const GroupPlace& place : group.Places) {
      if (place.CarIndex >= 0 && place.CarIndex < racerCount)
        copy.Standings.push_back(standing(place.Place, place.CarIndex));
    }
    snapshot.Groups.push_back(std::move(copy));
  }

  snapshot.RaceComplete = IsRaceComplete(race);
  // The finals search reads the copied rounds, so only rounds within roundCount are considered.
  if (const SnapshotRound* finals = LastRacedFinals(snapshot)) {
    snapshot.FinalsRaced = true;
    snapshot.FinalsRound = finals->Number;
    // FinalsOrder lists the cars in the row order RoundResults returns for that round.
    for (const RoundResultRow& row : RoundResults(snapshot, finals->Number))
      snapshot.FinalsOrder.push_back(row.Car);
  }
  return snapshot;
}

std::shared_ptr<const RaceSnapshot> RaceSnapshotMaker::Make(const RaceState& race,
                                                            const SnapshotOptions& options) {
  // The counter is incremented before use, so the first snapshot has version 1.
  return std::make_shared<const RaceSnapshot>(MakeRaceSnapshot(race, options, ++last_));
}

}  // namespace velmora
