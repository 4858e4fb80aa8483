// The race as JSON for /api/race: what the pages show, for programs and
// for pages that draw it themselves. Every string goes through JsonQuote.
#pragma once

#include <cstdint>
#include <string>

#include "audience_scene.h"
#include "race_snapshot.h"

namespace velmora::web {

// One compact line. Times and scores are strings with a point ("3.456"),
// exact as the race keeps them; a car is its 0-based index into "cars";
// an empty lane's car is null.
std::string RaceJson(const RaceSnapshot& snapshot, AudienceScene scene, uint64_t serial);

// The small event every live client may ask for:
// {"serial":N,"version":V,"scene":"now"}.
std::string StateJson(const RaceSnapshot& snapshot, AudienceScene scene, uint64_t serial);

}  // namespace velmora::web
