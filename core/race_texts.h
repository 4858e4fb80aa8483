// What texts a race can hold: the race file is read line by line and finds
// its sections by the words LANE and GROUP, so some texts would make a file
// that does not load back as the race.
#pragma once

#include <string>

namespace velmora {

// The refusal of a text with a line break; empty when it has none.
std::string LineBreakRefusal(const std::string& text);

// The refusal of a group name holding LANE or GROUP (written just after
// the lanes, and again as a round name); empty when it holds neither.
std::string GroupNameRefusal(const std::string& name);

}  // namespace velmora
