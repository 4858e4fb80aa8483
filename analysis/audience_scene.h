// What the audience displays show: one scene at a time, the same on the
// projector window and on the web page that follows it.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

struct RaceSnapshot;

enum class AudienceScene {
  NowRacing = 0,
  Standings = 1,
  RoundResults = 2,
  FinalsPodium = 3,
};

// "Now racing", "Standings", "Round results", "Finals podium".
std::string_view SceneCaption(AudienceScene scene);
// The scene's word in addresses and data: "now", "standings", "results",
// "podium".
std::string_view SceneKey(AudienceScene scene);
std::optional<AudienceScene> SceneFromKey(std::string_view key);

// The scene an automatic display switches to when `next` replaces
// `previous`: the finals podium once a finals round has just been raced, the
// standings once the last heat of a round has just been raced, and "now
// racing" whenever a heat is recorded or another heat comes on show. Keeps
// `current` when nothing calls for a change and for the first snapshot
// (`previous` nullptr).
AudienceScene AutoScene(const RaceSnapshot* previous, const RaceSnapshot& next,
                        AudienceScene current);

}  // namespace velmora
