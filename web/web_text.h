// Escaping for everything the web display writes: HTML text and attribute
// values, JSON strings, and Server-Sent Event frames. Inputs are UTF-8 (the
// snapshot's texts); nothing a racer types can end an element, a string or
// an event.
#pragma once

#include <string>
#include <string_view>

namespace velmora::web {

// & < > " ' as character references; control characters other than tab
// dropped.
std::string HtmlEscape(std::string_view text);

// The quoted JSON string: quotes, backslashes and control characters
// escaped, and < > & as \u003c \u003e \u0026 so the text is inert wherever
// it ends up. Invalid UTF-8 bytes become U+FFFD.
std::string JsonQuote(std::string_view utf8);

// One Server-Sent Event: "id:", "event:" and a "data:" line per line of
// `data` (CR and LF both split), ended by an empty line.
std::string EventFrame(uint64_t id, std::string_view event, std::string_view data);

}  // namespace velmora::web
