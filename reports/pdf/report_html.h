// The report pages as a few kinds of blocks for the PDF painter: lines of
// text, paragraphs, headings and tables of rows and cells. Reads the small
// set of HTML the report writers make (tables, rows, header and data cells,
// headings, paragraphs, centred lines, line breaks, bold, italic and font
// sizes, background colours, entities) the way a browser shows it. Anything
// else is skipped, never fetched: a picture or link is no more than its
// text. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class HtmlAlign { Left, Center, Right };

struct HtmlStyle {
  bool Bold = false;
  bool Italic = false;
  int Size = 3;  // HTML font size, 1 to 7; 3 is the body's
  bool operator==(const HtmlStyle&) const = default;
};

// Text of one style: UTF-8 with the entities read and white space collapsed
// as a browser does.
struct HtmlRun {
  std::string Text;
  HtmlStyle Style;
  bool operator==(const HtmlRun&) const = default;
};

// One line of text; a <BR> or the end of a block ends it. An empty line (no
// runs) is a blank line.
struct HtmlLine {
  std::vector<HtmlRun> Runs;
  HtmlAlign Align = HtmlAlign::Left;
};

struct HtmlCell {
  std::vector<HtmlLine> Lines;
  int ColSpan = 1;
  int RowSpan = 1;
  std::optional<uint32_t> Background;  // 0xRRGGBB
  HtmlAlign Align = HtmlAlign::Left;
  bool Header = false;  // <TH>
};

struct HtmlRow {
  std::vector<HtmlCell> Cells;
};

struct HtmlTable {
  std::vector<HtmlRow> Rows;  // never an empty row
  HtmlAlign Align = HtmlAlign::Left;
  int WidthPercent = 0;  // of the page; 0 for as wide as the text needs
  int Border = 0;
  int Padding = 1;  // CSS pixels
};

enum class HtmlBlockKind { Text, Paragraph, Heading, Table };

struct HtmlBlock {
  HtmlBlockKind Kind = HtmlBlockKind::Text;
  std::vector<HtmlLine> Lines;  // of every kind but tables
  HtmlTable Table;
};

// Any bytes give blocks: markup the reader does not know is skipped, a '<'
// that opens no tag is text, a table left open ends with the page.
std::vector<HtmlBlock> ReadReportHtml(std::string_view html);

}  // namespace velmora
