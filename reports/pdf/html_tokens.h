// The pieces of an HTML page as a browser's reader first sees them: text
// between tags, and tags with their attributes. Comments, declarations and
// the contents of TITLE, STYLE, SCRIPT and TEXTAREA are skipped; a '<' that
// opens no tag is text, and a tag the page ends in is dropped with the rest,
// as browsers do. One pass over the page. Plain C++.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct HtmlAttribute {
  std::string Name;   // upper case
  std::string Value;  // entities read
};

struct HtmlTag {
  std::string Name;  // upper case
  bool Closing = false;
  std::vector<HtmlAttribute> Attributes;  // none for a closing tag

  std::optional<std::string> Get(std::string_view name) const;
};

struct HtmlToken {
  enum class Kind { Text, Tag };
  Kind Type = Kind::Text;
  std::string_view Text;  // raw: entities not yet read
  HtmlTag Tag;
};

class HtmlTokenizer {
 public:
  explicit HtmlTokenizer(std::string_view html) : html_(html) {}
  // False at the end of the page.
  bool Next(HtmlToken& token);

 private:
  // Reads the tag at html_[at] ('<') and returns where the page goes on:
  // `at` when the '<' opens no tag, the page's end when the tag never ends.
  size_t ReadTag(size_t at, HtmlTag& tag) const;
  // Where the page goes on after the element `name` that ends at at_.
  size_t SkipContents(const std::string& name) const;

  std::string_view html_;
  size_t at_ = 0;
};

bool IsHtmlSpace(char c);

// Text with its character references (&amp; &lt; &gt; &quot; &apos; &nbsp;
// &#NNN; &#xHH;) read; any other '&' is itself.
std::string DecodeHtmlText(std::string_view text);

// The leading number of an attribute's value, clamped to [low, high];
// `fallback` when the value holds none.
int HtmlNumber(const std::optional<std::string>& value, int fallback, int low, int high);

// "#RRGGBB", "RRGGBB" or "#RGB" as 0xRRGGBB.
std::optional<uint32_t> HtmlColor(std::string_view text);

}  // namespace velmora
