/*
 * Builds the messages that refuse a text a race cannot hold; an empty result means the text is
 * accepted.
 */
#include "race_texts.h"

namespace velmora {

std::string LineBreakRefusal(const std::string& text) {
  if (text.find_first_of("\r\n") == std::string::npos)
    return {};
  return "Text with a line break cannot be used in a race: \"" + text + "\"";
}

std::string GroupNameRefusal(const std::string& name) {
  // The search is case-sensitive, so "Lane" or "group" passes.
  if (name.find("LANE") == std::string::npos && name.find("GROUP") == std::string::npos)
    return {};
  return "Group name \"" + name + "\" cannot be used: a group name may not contain LANE or GROUP.";
}

}  // namespace velmora
