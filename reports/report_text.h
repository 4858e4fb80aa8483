// Small text helpers of the report writers.
#pragma once

#include <string>

namespace velmora {

// The text with & < > " replaced by their HTML entities and nothing else
// changed, so names typed by the organiser cannot break the page.
std::string HtmlEscape(const std::string& text);

// A date in the user's short date format (the "%x" of the C library's
// LC_TIME locale), as the reports print it under their titles.
std::string ShortDateText(int year, int month, int day);
// Today's local date in that format.
std::string TodayShortDateText();

}  // namespace velmora
