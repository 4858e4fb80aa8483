// The files the pages need (style sheet, script), compiled into the
// program: nothing is read from the disk and nothing comes from outside.
#pragma once

#include <string_view>

namespace velmora::web {

struct EmbeddedAsset {
  std::string_view Name;         // "style.css", served as /assets/style.css
  std::string_view ContentType;  // "text/css; charset=utf-8", ...
  std::string_view Data;
};

// The asset of that exact name, or nullptr.
const EmbeddedAsset* FindAsset(std::string_view name);

}  // namespace velmora::web
