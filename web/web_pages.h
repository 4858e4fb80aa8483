// The pages of the web display, made from a snapshot. Each page is a shell
// (head, navigation) around a fragment; the live channel sends the same
// fragments, so a page and its updates are always made by the same code.
// Every text of the race goes through HtmlEscape.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "audience_scene.h"
#include "race_snapshot.h"

namespace velmora::web {

// The views a page or the live channel can show.
enum class WebView { Home, Now, Standings, Heats, Kiosk };

std::string_view ViewKey(WebView view);  // "home", "now", "standings", "heats", "kiosk"
bool ViewFromKey(std::string_view key, WebView& view);

// The fragment of a view (what goes inside the page's <main>).
std::string ViewFragment(WebView view, const RaceSnapshot& snapshot, AudienceScene scene);

// The whole page of a view at a state serial (the live channel's event id).
std::string PageHtml(WebView view, const RaceSnapshot& snapshot, AudienceScene scene,
                     uint64_t serial);

// A lane colour swatch as a small SVG picture, for "RRGGBB" (six
// hexadecimal digits); empty for any other text.
std::string SwatchSvg(std::string_view hex);

}  // namespace velmora::web
