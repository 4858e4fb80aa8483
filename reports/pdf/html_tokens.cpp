/*
 * Splits an HTML string into text and tag tokens in one forward pass. Next moves at_ past
 * comments, declarations and the bodies of skipped elements, and hands tag parsing to ReadTag.
 * Text tokens are string_views into the input, so the page must outlive them. Attribute values go
 * through DecodeHtmlText, which turns numeric references and six named ones into UTF-8. HtmlNumber
 * and HtmlColor turn attribute values into clamped integers and 0xRRGGBB colours.
 */
#include "html_tokens.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// ASCII only; any other byte, including UTF-8 bytes, passes through unchanged.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Upper);
  return out;
}

// -1 marks a character that is not a hex digit; callers stop on it.
int HexValue(char c) {
  if (IsDigit(c))
    return c - '0';
  const char u = Upper(c);
  return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

void AppendUtf8(std::string& out, uint32_t code) {
  // NUL, values past U+10FFFF and surrogates become U+FFFD. Example: 0xE9 is below 0x800, so it is
  // written as two bytes, C3 A9.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character reference at text[at] ('&') appended to `out`; returns
// where the text goes on, or `at` when it is no reference.
size_t ReadReference(std::string_view text, size_t at, std::string& out) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamed = {{
      {"amp", "&"},
      {"lt", "<"},
      {"gt", ">"},
      {"quot", "\""},
      {"apos", "'"},
      {"nbsp", "\xC2\xA0"},
  }};
  size_t i = at + 1;
  if (i < text.size() && text[i] == '#') {
    // The hex form needs 'x' or 'X' right after '#'. "&#x" followed by no hex digit returns `at`,
    // so the '&' stays literal.
    const bool hex = i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
    i += hex ? 2 : 1;
    const size_t digits = i;
    uint32_t code = 0;
    for (; i < text.size(); ++i) {
      const int digit = hex ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
      if (digit < 0)
        break;
      // The cap at 0x110000 stops overflow on long digit runs and stays outside Unicode, so
      // "&#99999999;" becomes U+FFFD.
      code = std::min<uint32_t>(code * (hex ? 16 : 10) + static_cast<uint32_t>(digit), 0x110000);
    }
    if (i == digits)
      return at;
    AppendUtf8(out, code);
    // The ';' is optional: "&#65x" gives 'A' and reading goes on at 'x'.
    return i < text.size() && text[i] == ';' ? i + 1 : i;
  }
  const size_t semicolon = text.find(';', i);
  // There is no reference without a ';' or when the name runs longer than 8 characters. Names
  // match case-sensitively: "&AMP;" stays literal.
  if (semicolon == std::string_view::npos || semicolon - i > 8)
    return at;
  const std::string_view name = text.substr(i, semicolon - i);
  for (const auto& [known, value] : kNamed) {
    if (name == known) {
      out += value;
      return semicolon + 1;
    }
  }
  return at;
}

// Where `upper` (upper case) starts in `text` from `from` on, in any case.
size_t FindAnyCase(std::string_view text, std::string_view upper, size_t from) {
  // Only `text` is upper-cased in the comparison, so `upper` must already be upper case.
  const auto found =
      std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), upper.begin(),
                  upper.end(), [](char a, char b) { return Upper(a) == b; });
  return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

}  // namespace

bool IsHtmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::optional<std::string> HtmlTag::Get(std::string_view name) const {
  for (const HtmlAttribute& a : Attributes) {
    if (a.Name == name)
      return a.Value;
  }
  return std::nullopt;
}

bool HtmlTokenizer::Next(HtmlToken& token) {
  static constexpr std::array<std::string_view, 4> kSkipped = {"TITLE", "STYLE", "SCRIPT",
                                                               "TEXTAREA"};
  const size_t n = html_.size();
  while (at_ < n) {
    const size_t lt = html_.find('<', at_);
    // Text runs up to the next '<', or to the end when none is left, and is returned as one token.
    if (lt != at_) {
      const size_t end = lt == std::string_view::npos ? n : lt;
      token.Type = HtmlToken::Kind::Text;
      token.Text = html_.substr(at_, end - at_);
      at_ = end;
      return true;
    }
    // substr stops at the page end, so a short tail compares unequal. A comment without "-->"
    // swallows the rest of the page.
    if (html_.substr(lt + 1, 3) == "!--") {
      const size_t end = html_.find("-->", lt + 4);
      at_ = end == std::string_view::npos ? n : end + 3;
      continue;
    }
    // A "<!" or "<?" construct runs to the next '>', without regard to quotes.
    if (lt + 1 < n && (html_[lt + 1] == '!' || html_[lt + 1] == '?')) {
      const size_t end = html_.find('>', lt + 1);
      at_ = end == std::string_view::npos ? n : end + 1;
      continue;
    }
    HtmlTag tag;
    at_ = ReadTag(lt, tag);
    // ReadTag returning lt means this '<' opens no tag. Only the '<' becomes text: "<3" gives the
    // token "<", then "3".
    if (at_ == lt) {
      token.Type = HtmlToken::Kind::Text;
      token.Text = html_.substr(lt, 1);
      at_ = lt + 1;
      return true;
    }
    // A tag cut off by the page end comes back with no name, and tokenizing ends there.
    if (at_ >= n && tag.Name.empty())
      break;
    // Only an opening TITLE, STYLE, SCRIPT or TEXTAREA starts a skip; a stray closing one is
    // returned as a tag.
    if (!tag.Closing && std::find(kSkipped.begin(), kSkipped.end(), tag.Name) != kSkipped.end()) {
      // at_ already points past the opening tag, where SkipContents starts its search.
      at_ = SkipContents(tag.Name);
      continue;
    }
    token.Type = HtmlToken::Kind::Tag;
    token.Tag = std::move(tag);
    return true;
  }
  return false;
}

size_t HtmlTokenizer::ReadTag(size_t at, HtmlTag& tag) const {
  const size_t n = html_.size();
  size_t i = at + 1;
  tag.Closing = i < n && html_[i] == '/';
  if (tag.Closing)
    ++i;
  if (i >= n || !IsLetter(html_[i]))
    return at;
  const size_t nameStart = i;
  while (i < n && (IsLetter(html_[i]) || IsDigit(html_[i])))
    ++i;
  const std::string name = UpperText(html_.substr(nameStart, i - nameStart));
  // A '>' inside a quoted value is part of that value, because the quote search jumps over it.
  while (i < n && html_[i] != '>') {
    // '/' is passed over like a space, so "<br/>" reads as BR with no attributes.
    if (IsHtmlSpace(html_[i]) || html_[i] == '/') {
      ++i;
      continue;
    }
    const size_t attrStart = i;
    while (i < n && !IsHtmlSpace(html_[i]) && html_[i] != '=' && html_[i] != '>')
      ++i;
    HtmlAttribute attribute{UpperText(html_.substr(attrStart, i - attrStart)), {}};
    while (i < n && IsHtmlSpace(html_[i]))
      ++i;
    if (i < n && html_[i] == '=') {
      ++i;
      while (i < n && IsHtmlSpace(html_[i]))
        ++i;
      size_t valueStart = i;
      size_t valueEnd = i;
      if (i < n && (html_[i] == '"' || html_[i] == '\'')) {
        valueStart = i + 1;
        valueEnd = html_.find(html_[i], valueStart);
        // A quote that never closes drops the tag and the rest of the page.
        if (valueEnd == std::string_view::npos)
          return n;
        i = valueEnd + 1;
      } else {
        while (i < n && !IsHtmlSpace(html_[i]) && html_[i] != '>')
          ++i;
        valueEnd = i;
      }
      attribute.Value = DecodeHtmlText(html_.substr(valueStart, valueEnd - valueStart));
    }
    // A closing tag's attributes are still read, which moves past them, but none is kept.
    if (!tag.Closing)
      tag.Attributes.push_back(std::move(attribute));
  }
  if (i >= n)
    return n;
  tag.Name = name;
  return i + 1;
}

size_t HtmlTokenizer::SkipContents(const std::string& name) const {
  // Searches for "</NAME" in any case. Without it, or without a '>' after it, the skip runs to the
  // page end.
  const size_t end = FindAnyCase(html_, "</" + name, at_);
  const size_t close = end == std::string_view::npos ? end : html_.find('>', end);
  return close == std::string_view::npos ? html_.size() : close + 1;
}

std::string DecodeHtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      const size_t next = ReadReference(text, i, out);
      if (next != i) {
        i = next;
        continue;
      }
    }
    // A '&' that starts no reference is copied as it is.
    out += text[i++];
  }
  return out;
}

int HtmlNumber(const std::optional<std::string>& value, int fallback, int low, int high) {
  if (!value)
    return fallback;
  size_t i = value->find_first_not_of(" \t\n\r\f");
  // Leading HTML space is allowed, but the next character must be a digit, so "-5" and "+5" give
  // the fallback.
  if (i == std::string::npos || !IsDigit((*value)[i]))
    return fallback;
  long long number = 0;
  for (; i < value->size() && IsDigit((*value)[i]); ++i)
    number = std::min<long long>(number * 10 + ((*value)[i] - '0'), high);
  return static_cast<int>(std::clamp<long long>(number, low, high));
}

std::optional<uint32_t> HtmlColor(std::string_view text) {
  while (!text.empty() && IsHtmlSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsHtmlSpace(text.back()))
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '#')
    text.remove_prefix(1);
  // Surrounding space and one '#' are trimmed first; any length other than 3 or 6 gives no colour.
  if (text.size() != 6 && text.size() != 3)
    return std::nullopt;
  uint32_t color = 0;
  for (char c : text) {
    const int digit = HexValue(c);
    if (digit < 0)
      return std::nullopt;
    color = color * 16 + static_cast<uint32_t>(digit);
    // The 3-digit form doubles each digit: "f80" becomes 0xFF, then 0xFF88, then 0xFF8800.
    if (text.size() == 3)
      color = color * 16 + static_cast<uint32_t>(digit);
  }
  return color;
}

}  // namespace velmora
