// A copy of a race whose texts are all UTF-8, for the pages that must say
// which character set they hold (PDF, spreadsheets): each text that is not
// valid UTF-8 is read as Latin-1, as the displays read it.
#pragma once

#include "race_types.h"

namespace velmora {

RaceState RaceWithUtf8Texts(const RaceState& race);

}  // namespace velmora
