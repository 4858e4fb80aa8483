/*
 * Maps each audience scene to its caption and its key through two arrays indexed by the enum's
 * value, and maps a key back to a scene by a linear search. AutoScene compares two consecutive
 * race snapshots to pick the scene a self-switching display moves to. The finals check comes
 * first, so a freshly raced finals round wins over the heat just recorded in it. A newly recorded
 * heat in turn wins over a plain change of the heat on show.
 */
#include "audience_scene.h"

#include <algorithm>
#include <array>

#include "race_snapshot.h"

namespace velmora {

namespace {

// Both arrays follow the enum's order 0 to 3, so the enum's value indexes them directly and
// SceneFromKey can turn a key's position back into the enumerator.
constexpr std::array<std::string_view, 4> kCaptions = {"Now racing", "Standings", "Round results",
                                                       "Finals podium"};
constexpr std::array<std::string_view, 4> kKeys = {"now", "standings", "results", "podium"};

// A round with no heats counts as not raced, so it never brings up the standings.
bool RoundRaced(const SnapshotRound& round) {
  return !round.Heats.empty() && std::all_of(round.Heats.begin(), round.Heats.end(),
                                             [](const SnapshotHeat& heat) { return heat.Raced; });
}

size_t RacedHeats(const RaceSnapshot& snapshot) {
  size_t raced = 0;
  for (const SnapshotRound& round : snapshot.Rounds)
    raced += static_cast<size_t>(std::count_if(round.Heats.begin(), round.Heats.end(),
                                               [](const SnapshotHeat& h) { return h.Raced; }));
  return raced;
}

// True when a heat's times arrived: a heat became raced or a raced heat
// got other times.
bool HeatRecorded(const RaceSnapshot& previous, const RaceSnapshot& next) {
  // Comparing totals notices a heat becoming raced in any round; changed times are compared only
  // for the heat that next has on show.
  if (RacedHeats(previous) != RacedHeats(next))
    return true;
  const SnapshotHeat* before = previous.HeatAt(next.OnShow);
  const SnapshotHeat* after = next.HeatAt(next.OnShow);
  if (before == nullptr || after == nullptr || !after->Raced)
    return false;
  // Lanes beyond the shorter of the two lists are not compared.
  for (size_t lane = 0; lane < after->Lanes.size() && lane < before->Lanes.size(); ++lane) {
    if (after->Lanes[lane].Time != before->Lanes[lane].Time)
      return true;
  }
  return false;
}

}  // namespace

std::string_view SceneCaption(AudienceScene scene) {
  return kCaptions[static_cast<size_t>(scene)];
}

std::string_view SceneKey(AudienceScene scene) {
  return kKeys[static_cast<size_t>(scene)];
}

std::optional<AudienceScene> SceneFromKey(std::string_view key) {
  for (size_t i = 0; i < kKeys.size(); ++i) {
    if (kKeys[i] == key)
      return static_cast<AudienceScene>(i);
  }
  return std::nullopt;
}

AudienceScene AutoScene(const RaceSnapshot* previous, const RaceSnapshot& next,
                        AudienceScene current) {
  if (previous == nullptr)
    return current;
  // A finals round that is raced again and gives a different best-first order also brings the
  // podium back.
  if (next.FinalsRaced && (!previous->FinalsRaced || next.FinalsOrder != previous->FinalsOrder))
    return AudienceScene::FinalsPodium;
  if (HeatRecorded(*previous, next)) {
    const SnapshotRound* round = next.RoundAt(next.OnShow.Round);
    const SnapshotRound* before = previous->RoundAt(next.OnShow.Round);
    // Standings only when the on-show round goes from not fully raced to fully raced in this step:
    // recording the last of four heats in round 2 gives Standings, while changing a time in that
    // already finished round gives NowRacing.
    if (round != nullptr && RoundRaced(*round) && (before == nullptr || !RoundRaced(*before)))
      return AudienceScene::Standings;
    return AudienceScene::NowRacing;
  }
  if (next.OnShow != previous->OnShow)
    return AudienceScene::NowRacing;
  return current;
}

}  // namespace velmora
