// The parts of the pages that the kiosk's scenes share with the ordinary
// pages: the heat on show and on deck, the standings, round results and the
// podium, as HTML with every race text escaped.
#pragma once

#include <string>

#include "audience_scene.h"
#include "race_snapshot.h"

namespace velmora::web {

// "3.456": a time with a point, whatever the locale.
std::string TimeText(Currency time);
// "Round 2 (Finals)" or "Round 1".
std::string RoundCaption(const SnapshotRound& round);
// The race's name as the fragment's heading.
std::string RaceTitle(const RaceSnapshot& snapshot);
// A lane's swatch picture and escaped name.
std::string LaneLabel(const SnapshotLane& lane);

// The heat on show with its times and places, then the heat on deck. The
// kiosk form leaves out the racer's number column's heading words.
std::string NowRacingHtml(const RaceSnapshot& snapshot, bool kiosk);
// Overall, then per group.
std::string StandingsHtml(const RaceSnapshot& snapshot, bool kiosk);
std::string RoundResultsHtml(const RaceSnapshot& snapshot);
std::string PodiumHtml(const RaceSnapshot& snapshot);

// The kiosk's fragment for a scene.
std::string SceneHtml(const RaceSnapshot& snapshot, AudienceScene scene);

}  // namespace velmora::web
