/*
 * Builds the pages as HTML strings. PageHtml writes the shell, with title, style and script links,
 * navigation and footer, and puts ViewFragment's output inside <main id="live">. The Home and
 * Heats fragments are built here; Now, Standings and Kiosk come from the scene builders. View keys
 * map to the enum by their position in one array.
 */
#include "web_pages.h"

#include <array>
#include <cstdio>

#include "hex_digits.h"
#include "round_results.h"
#include "web_scenes.h"
#include "web_text.h"

namespace velmora::web {

namespace {

// Ordered as the WebView enum: ViewKey indexes it by the enum value, and ViewFromKey returns the
// position of a match.
constexpr std::array<std::string_view, 5> kViewKeys = {"home", "now", "standings", "heats",
                                                       "kiosk"};

std::string Escaped(std::string_view text) {
  return HtmlEscape(text);
}

std::string HomeFragment(const RaceSnapshot& snapshot) {
  std::string html = RaceTitle(snapshot);
  html +=
      "<ul class=\"links\">"
      "<li><a href=\"/now\">Now racing</a></li>"
      "<li><a href=\"/standings\">Standings</a></li>"
      "<li><a href=\"/heats\">Heats</a></li>"
      "<li><a href=\"/kiosk\">Kiosk (for a TV)</a></li>"
      "<li><a href=\"/api/race\">Race data (JSON)</a></li>"
      "</ul>";
  return html;
}

std::string HeatRow(const RaceSnapshot& snapshot, const SnapshotHeat& heat, bool onShow) {
  std::string html = onShow ? "<tr class=\"on-show\">" : "<tr>";
  html += "<th scope=\"row\">" + std::to_string(heat.Number) + "</th>";
  for (const SnapshotEntry& entry : heat.Lanes) {
    // A lane whose car index matches no car becomes an empty cell with a dash.
    const SnapshotCar* car = snapshot.CarAt(entry.Car);
    if (car == nullptr) {
      html += "<td class=\"empty\">&#8211;</td>";
      continue;
    }
    html += "<td><span class=\"car\">" + Escaped(car->CarName) + "</span> <span class=\"num\">#" +
            Escaped(car->CarNumber) + "</span>";
    // Time and place show only for a raced heat whose time is above a default Currency.
    if (heat.Raced && entry.Time > Currency())
      html += "<br><span class=\"time\">" + TimeText(entry.Time) +
              "</span> <span class=\"place\">" + OrdinalText(entry.Place) + "</span>";
    html += "</td>";
  }
  html += "</tr>";
  return html;
}

std::string HeatsFragment(const RaceSnapshot& snapshot) {
  std::string html = RaceTitle(snapshot) + "<h2>Heats</h2>";
  // A race without rounds gets a note instead of tables.
  if (snapshot.Rounds.empty())
    return html + "<p class=\"note\">No heats yet.</p>";
  for (const SnapshotRound& round : snapshot.Rounds) {
    html += "<section class=\"round\"><h3>" + Escaped(RoundCaption(round)) + "</h3>";
    html += "<div class=\"scroll\"><table class=\"heats\"><thead><tr><th>Heat</th>";
    for (const SnapshotLane& lane : snapshot.Lanes)
      html += "<th>" + LaneLabel(lane) + "</th>";
    html += "</tr></thead><tbody>";
    for (const SnapshotHeat& heat : round.Heats)
      html += HeatRow(snapshot, heat, snapshot.OnShow == HeatRef{round.Number, heat.Number});
    html += "</tbody></table></div></section>";
  }
  return html;
}

}  // namespace

std::string_view ViewKey(WebView view) {
  return kViewKeys[static_cast<size_t>(view)];
}

// With no match, view is left unchanged and the result is false.
bool ViewFromKey(std::string_view key, WebView& view) {
  for (size_t i = 0; i < kViewKeys.size(); ++i) {
    if (kViewKeys[i] == key) {
      view = static_cast<WebView>(i);
      return true;
    }
  }
  return false;
}

std::string ViewFragment(WebView view, const RaceSnapshot& snapshot, AudienceScene scene) {
  switch (view) {
    case WebView::Home:
      return HomeFragment(snapshot);
    case WebView::Now:
      return RaceTitle(snapshot) + NowRacingHtml(snapshot, false);
    case WebView::Standings:
      return RaceTitle(snapshot) + StandingsHtml(snapshot, false);
    case WebView::Heats:
      return HeatsFragment(snapshot);
    case WebView::Kiosk:
      return SceneHtml(snapshot, scene);
  }
  // Reached only for a value outside the enum, giving an empty fragment.
  return {};
}

std::string PageHtml(WebView view, const RaceSnapshot& snapshot, AudienceScene scene,
                     uint64_t serial) {
  // Home has no suffix: its title is the race name alone.
  static constexpr std::array<std::string_view, 5> kTitles = {"", "Now racing", "Standings",
                                                              "Heats", "Kiosk"};
  const std::string_view key = ViewKey(view);
  // An empty race name becomes "Velmora"; a race "Spring Derby" on Heats gives "Spring Derby
  // &#8211; Heats".
  std::string title = snapshot.RaceName.empty() ? "Velmora" : Escaped(snapshot.RaceName);
  if (view != WebView::Home)
    title += std::string(" &#8211; ") + std::string(kTitles[static_cast<size_t>(view)]);
  // The kiosk page has no navigation or footer, and its body classes are "view-kiosk kiosk".
  const bool kiosk = view == WebView::Kiosk;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" +
      title +
      "</title><link rel=\"stylesheet\" href=\"/assets/style.css\">"
      "<script src=\"/assets/live.js\" defer></script></head>";
  html += "<body class=\"view-" + std::string(key) + (kiosk ? " kiosk" : "") + "\">";
  if (!kiosk)
    html +=
        "<nav><a href=\"/\">Home</a><a href=\"/now\">Now racing</a>"
        "<a href=\"/standings\">Standings</a><a href=\"/heats\">Heats</a></nav>";
  // The page carries the serial it was built at as data-version, next to its view key.
  html += "<main id=\"live\" data-view=\"" + std::string(key) + "\" data-version=\"" +
          std::to_string(serial) + "\">";
  html += ViewFragment(view, snapshot, scene);
  html += "</main>";
  if (!kiosk)
    html += "<footer>Updates by themselves; no need to reload.</footer>";
  html += "</body></html>\n";
  return html;
}

std::string SwatchSvg(std::string_view hex) {
  // Only six hex digits reach the fill attribute: "1E90FF" gives fill="#1E90FF", while "#1E90FF"
  // (seven characters) gives an empty string.
  if (hex.size() != 6)
    return {};
  for (char c : hex) {
    if (HexDigitValue(c) < 0)
      return {};
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
         "<rect width=\"16\" height=\"16\" rx=\"3\" fill=\"#" +
         std::string(hex) + "\" stroke=\"#808080\"/></svg>\n";
}

}  // namespace velmora::web
