/*
 * Prepares organiser text and dates for the HTML reports. HtmlEscape copies the text character by
 * character, swapping the four markup characters for entities. ShortDateText fills a std::tm from
 * a calendar date, derives the weekday and day of the year through std::chrono, and formats it
 * with strftime's "%x". TodayShortDateText passes it the local date.
 */
#include "report_text.h"

#include <chrono>
#include <ctime>

namespace velmora {

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ShortDateText(int year, int month, int day) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year},
                            std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  const sys_days days{date};
  // Zeroed so that the time-of-day fields strftime may read are 0, not garbage.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_wday = static_cast<int>(weekday{days}.c_encoding());
  // Days since 1 January of the same year. For example, 2024-03-01 gives 31 + 29 = 60.
  tm.tm_yday = static_cast<int>((days - sys_days{date.year() / January / 1}).count());
  char text[128];
  // strftime returns 0 when the text does not fit in 128 bytes, which yields an empty string.
  const size_t length = std::strftime(text, sizeof text, "%x", &tm);
  return std::string(text, length);
}

std::string TodayShortDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, so both are shifted back to calendar
  // numbers.
  return ShortDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace velmora
