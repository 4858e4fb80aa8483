// The report pages read into blocks for the PDF: the markup the report
// writers make (and the odd markup they make), entities, escaped names as
// plain text, and pages no writer makes, which must still read in one pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>

#include "export_fixture.h"
#include "html_tokens.h"
#include "printable_schedule.h"
#include "race_reports.h"
#include "report_html.h"
#include "utf8_race.h"

namespace velmora {
namespace {

// A block as one line of text: "T:", "P:" or "H:" and its lines, or "TABLE"
// with its attributes and rows. In a line, "^" centres and ">" aligns right,
// *bold*, _italic_, {N:text} in font size N, "~" an empty line, " / " a
// break. A cell is "[attributes:]lines": th, cN columns, rN rows, #RRGGBB.
std::string LineText(const HtmlLine& line) {
  // Markers nest from the inside out: italic, then bold, then size. So bold italic text at size 5
  // reads "{5:*_x_*}". Size 3 is the default and gets no marker.
  std::string out = line.Align == HtmlAlign::Center  ? "^"
                    : line.Align == HtmlAlign::Right ? ">"
                                                     : "";
  // A line with no runs is an empty line, as two <BR> in a row give.
  if (line.Runs.empty())
    return out + "~";
  for (const HtmlRun& run : line.Runs) {
    std::string text = run.Text;
    if (run.Style.Italic)
      text = "_" + text + "_";
    if (run.Style.Bold)
      text = "*" + text + "*";
    if (run.Style.Size != 3)
      text = "{" + std::to_string(run.Style.Size) + ":" + text + "}";
    out += text;
  }
  return out;
}

// Lines are joined with " / ", with none before the first.
std::string LinesText(const std::vector<HtmlLine>& lines) {
  std::string out;
  for (const HtmlLine& line : lines)
    out += (out.empty() ? "" : " / ") + LineText(line);
  return out;
}

std::string CellText(const HtmlCell& cell) {
  // Attributes come in a fixed order: th, column span, row span, colour, then alignment. The colon
  // appears only when there is at least one attribute, so a plain cell reads as its text alone.
  std::string attributes = cell.Header ? "th" : "";
  if (cell.ColSpan > 1)
    attributes += "c" + std::to_string(cell.ColSpan);
  if (cell.RowSpan > 1)
    attributes += "r" + std::to_string(cell.RowSpan);
  if (cell.Background) {
    // Eight bytes hold the '#', six hex digits and the terminating zero.
    char color[8];
    std::snprintf(color, sizeof color, "#%06X", *cell.Background);
    attributes += color;
  }
  attributes += cell.Align == HtmlAlign::Center ? "^" : cell.Align == HtmlAlign::Right ? ">" : "";
  return (attributes.empty() ? "" : attributes + ":") + LinesText(cell.Lines);
}

// Each property is written only when it differs from its default: no border, padding 1, no width
// and left alignment.
std::string TableText(const HtmlTable& table) {
  std::string out = "TABLE";
  if (table.Border > 0)
    out += " b" + std::to_string(table.Border);
  if (table.Padding != 1)
    out += " p" + std::to_string(table.Padding);
  if (table.WidthPercent > 0)
    out += " w" + std::to_string(table.WidthPercent);
  if (table.Align != HtmlAlign::Left)
    out += table.Align == HtmlAlign::Center ? " ^" : " >";
  for (const HtmlRow& row : table.Rows) {
    out += " [";
    for (size_t c = 0; c < row.Cells.size(); ++c)
      out += (c > 0 ? ", " : "") + CellText(row.Cells[c]);
    out += "]";
  }
  return out;
}

// Blocks go one per line, prefixed by their kind. A table has no prefix and lists its rows in
// brackets.
std::string PageText(const std::vector<HtmlBlock>& blocks) {
  std::string out;
  for (const HtmlBlock& block : blocks) {
    if (!out.empty())
      out += "\n";
    switch (block.Kind) {
      case HtmlBlockKind::Table:
        out += TableText(block.Table);
        break;
      case HtmlBlockKind::Text:
        out += "T: " + LinesText(block.Lines);
        break;
      case HtmlBlockKind::Paragraph:
        out += "P: " + LinesText(block.Lines);
        break;
      case HtmlBlockKind::Heading:
        out += "H: " + LinesText(block.Lines);
        break;
    }
  }
  return out;
}

// One parameter case: a page, the PageText rendering it must give, and a name that becomes the
// test's name.
struct Markup {
  const char* name;
  std::string html;
  std::string blocks;  // as PageText gives them
};

void PrintTo(const Markup& markup, std::ostream* out) {
  *out << markup.name;
}

class Reads : public ::testing::TestWithParam<Markup> {};

// The whole reading is compared as one string, so any extra or missing block fails.
TEST_P(Reads, AsABrowserShowsIt) {
  EXPECT_EQ(PageText(ReadReportHtml(GetParam().html)), GetParam().blocks);
}

// Worked readings: FONT SIZE=18 comes out as 7 and SIZE=-5 as 1, so sizes stay within 1 to 7.
// SIZE=+2 is relative to 3, giving 5, and SIZE=0 gives 1. SIZE=x and FONT without a size stay at
// 3, and a stray </FONT> changes nothing. H1, H2 and H3 read as bold at sizes 6, 5 and 4.
// COLSPAN=0 counts as one column, Align=Middle centres, #abc doubles each digit, and spans stop at
// 1000 columns and 65534 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reads,
    ::testing::Values(
        Markup{"TitleLinesOfTheReports",
               "<HTML>\n<HEAD><TITLE>Race results for: A</TITLE></HEAD>\n<BODY>\n"
               "<BR><CENTER><FONT SIZE=18>Results for: A &amp; B</FONT></CENTER>\n"
               "<CENTER><FONT SIZE=5>Org</FONT></CENTER>\n"
               "<CENTER><FONT SIZE=2>Made: 12/11/2026</FONT></CENTER><BR>\n<BR>\n",
               "T: ~ / ^{7:Results for: A & B} / ^{5:Org} / ^{2:Made: 12/11/2026} / ~ / ~"},
        Markup{"HeadingsAndParagraphs",
               "<H1 ALIGN=CENTER>Printable schedule</H1>\n<H2 ALIGN=center>Pack</H2>\n"
               "<P ALIGN=CENTER>Org</P>\n<H3>Round 1</H3><P>one<P>two</P>",
               "H: ^{6:*Printable schedule*}\nH: ^{5:*Pack*}\nP: ^Org\nH: {4:*Round 1*}\n"
               "P: one\nP: two"},
        // The lane statistics: a stray <STRONG> between row and cells, the
        // header row left open, each lane's cells after "</TR>" without a
        // "<TR>" of their own, colours without '#'.
        Markup{"LaneStatisticsRows",
               "<TABLE BORDER=1 CELLSPACING=0 ALIGN=CENTER>\n<TR>\n<STRONG>\n"
               "<TD BGCOLOR=#999999><STRONG>Lane</STRONG></TD>\n"
               "<TD BGCOLOR=#999999><STRONG>Total Heats</STRONG></TD>\n</STRONG>\n<TR>\n"
               "<TD BGCOLOR=FF0000><STRONG>\nRed\n</STRONG></TD>\n<TD BGCOLOR=FF0000>\n6\n</TD>\n"
               "</TR>\n<TD BGCOLOR=00FF00><STRONG>\nGreen\n</STRONG></TD>\n"
               "<TD BGCOLOR=00FF00>\n5\n</TD>\n</TR>\n",
               "TABLE b1 ^ [#999999:*Lane*, #999999:*Total Heats*] [#FF0000:*Red*, #FF0000:6] "
               "[#00FF00:*Green*, #00FF00:5]"},
        // Race results: an empty row before the lanes, a car's cell of lines.
        Markup{"RaceResultsCells",
               "<TABLE BORDER=1 CELLPADDING=2 CELLSPACING=0 ALIGN=CENTER>\n<TR>\n"
               "<TD ALIGN=CENTER BGCOLOR=#CCCCCC COLSPAN=3><STRONG>Round 1</STRONG></TD>\n<TR>\n"
               "<TD><STRONG>Lane</STRONG></TD>\n</TR>\n<TR>\n"
               "<TD ALIGN=CENTER BGCOLOR=\"#0000FF\"><STRONG>&lt;b&gt;Car&lt;/b&gt;</STRONG> - "
               "7<BR><STRONG>Ann</STRONG><BR>3.1s</TD>\n"
               "<TD ALIGN=CENTER BGCOLOR=\"#FF0000\">(none)<BR><STRONG>0</STRONG></TD>\n</TR>\n"
               "</TABLE>\n<BR><BR>\n",
               "TABLE b1 p2 ^ [c3#CCCCCC^:*Round 1*] [*Lane*] "
               "[#0000FF^:*<b>Car</b>* - 7 / *Ann* / 3.1s, #FF0000^:(none) / *0*]\nT: ~ / ~"},
        // The printable schedule: header cells, spans, a table across the page.
        Markup{"PrintableScheduleSpans",
               "<TABLE BORDER=1 CELLPADDING=3 CELLSPACING=0 WIDTH=100%>\n"
               "<TR><TH>Heat</TH><TH>Car Name</TH></TR>\n"
               "<TR><TD ROWSPAN=2 VALIGN=TOP><STRONG>Heat 1</STRONG></TD><TD>1 Red</TD>"
               "<TD>=HYPERLINK(&quot;http://x&quot;)</TD></TR>\n"
               "<TR><TD COLSPAN=3><EM>(empty)</EM></TD></TR>\n</TABLE>",
               "TABLE b1 p3 w100 [th^:*Heat*, th^:*Car Name*] "
               "[r2:*Heat 1*, 1 Red, =HYPERLINK(\"http://x\")] [c3:_(empty)_]"},
        // The detailed results leave their table open.
        Markup{"TableLeftOpenEndsWithThePage",
               "<TABLE>\n<TR>\n<TD>a</TD>\n</TR>\n<TR>\n<TD>b</TD>\n</TR>\n</BODY>\n</HTML>\n",
               "TABLE [a] [b]"},
        Markup{"Entities",
               "&lt;img src=&quot;/etc/passwd&quot;&gt; &#233;&#xE9;&#XE9; &apos;&nbsp;| "
               "&#0;&#xD800;&#1114112;&#65",
               "T: <img src=\"/etc/passwd\"> \xC3\xA9\xC3\xA9\xC3\xA9 '\xC2\xA0| "
               "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
               "A"},
        Markup{"AmpersandsThatAreNoEntity", "Fish & Chips &copy; &amp &#; &#x; &",
               "T: Fish & Chips &copy; &amp &#; &#x; &"},
        Markup{"LessThanThatOpensNoTag", "a < b <3 </ c <", "T: a < b <3 </ c <"},
        Markup{"TagTheTextEndsInIsDropped", "x<B>y</B><TD BGCOLOR=\"red>z", "T: x*y*"},
        Markup{"WhiteSpaceCollapses", "  a \n\t b  <B> c </B> d <BR>  e", "T: a b* c* d / e"},
        Markup{"CommentsDeclarationsAndSkippedContents",
               "<!DOCTYPE html><!-- <B>x</B> -->y<?pi?><style>td{}</style>"
               "<SCRIPT>a<b</script >z<title>t",
               "T: yz"},
        Markup{"TagsAndAttributesInAnyCase",
               "<table border='2'><tr><td bgcolor=' #ff0000 ' align=right>x</td>"
               "<Td BgColor=#abc Align=Middle colspan=0>y</tD></tr></table>",
               "TABLE b2 [#FF0000>:x, #AABBCC^:y]"},
        Markup{"ColoursThatAreNone",
               "<TABLE><TR><TD BGCOLOR=red>a</TD><TD BGCOLOR=#GG0000>b</TD>"
               "<TD BGCOLOR=FF00000>c</TD><TD BGCOLOR>d</TD></TR></TABLE>",
               "TABLE [a, b, c, d]"},
        Markup{"FormattingEndsWithItsCell",
               "<B>x<TABLE><TR><TD><I>a</TD><TD>b</TD></TR></TABLE>c</B>d",
               "T: *x*\nTABLE [*_a_*, *b*]\nT: *c*d"},
        Markup{"TextBetweenCellsGetsACell", "<TABLE><TR><TD>a</TD> stray </TR>\n</TABLE>",
               "TABLE [a, stray]"},
        Markup{"NestedTableIsTextOfItsCell",
               "<TABLE><TR><TD>a<TABLE><TR><TD>b</TD><TD>c</TD></TR><TR><TD>d</TD></TR>"
               "</TABLE>e</TD><TD>f</TD></TR></TABLE>",
               "TABLE [a / b c / d / e, f]"},
        Markup{"EmptyTableAndRowsAreNothing", "<TABLE><TR></TR><TR>\n</TABLE><TD>x</TD>", "T: x"},
        Markup{"FontSizes",
               "<FONT SIZE=+2>a</FONT><FONT SIZE=-5>b</FONT><FONT SIZE=0>c</FONT>"
               "<FONT SIZE=x>d</FONT><FONT>e</FONT></FONT>f",
               "T: {5:a}{1:bc}def"},
        Markup{"SpansAreBounded",
               "<TABLE><TR><TD COLSPAN=99999 ROWSPAN=999999999999>a</TD></TR></TABLE>",
               "TABLE [c1000r65534:a]"}),
    [](const auto& row) { return std::string(row.param.name); });

// Six-digit colours are read with or without '#', and three-digit ones with each digit doubled, in
// either case. Names, wrong lengths and non-hex digits give no colour.
TEST(HtmlColor, ReadsTheWritersColours) {
  EXPECT_EQ(HtmlColor("#FF0000"), 0xFF0000u);
  EXPECT_EQ(HtmlColor("0000ff"), 0x0000FFu);
  EXPECT_EQ(HtmlColor("#abc"), 0xAABBCCu);
  for (const char* none : {"", "#", "red", "#12345", "#1234567", "12345G"})
    EXPECT_FALSE(HtmlColor(none)) << none;
}

// Each writer's page for the export race: its tables' rows, and the names
// of the race as the exact text of cells, never read as markup.
struct Writer {
  // Each case holds the writer producing the page lines, the row count of each table in page
  // order, and TableText of the first table cut to two rows.
  const char* name;
  std::function<std::vector<std::string>(const RaceState&)> lines;
  std::vector<size_t> tableRows;
  std::string firstRows;  // the first table's first two rows
};

void PrintTo(const Writer& writer, std::ostream* out) {
  *out << writer.name;
}

class WriterPages : public ::testing::TestWithParam<Writer> {};

TEST_P(WriterPages, ReadIntoTheirTablesWithNamesAsText) {
  // The names checked below are UTF-8, so the race goes through RaceWithUtf8Texts before the
  // writers see it.
  const RaceState race = RaceWithUtf8Texts(testing::ExportRace());
  std::string page;
  for (const std::string& line : GetParam().lines(race))
    page += line + "\n";
  const std::vector<HtmlBlock> blocks = ReadReportHtml(page);
  std::vector<size_t> rows;
  std::vector<std::string> texts;
  for (const HtmlBlock& block : blocks) {
    // Lines outside tables are collected with their markers. Cell lines are collected below as raw
    // run text, so a name must fill a cell line exactly, with none of it read as markup.
    for (const HtmlLine& line : block.Lines)
      texts.push_back(LineText(line));
    if (block.Kind != HtmlBlockKind::Table)
      continue;
    rows.push_back(block.Table.Rows.size());
    for (const HtmlRow& row : block.Table.Rows) {
      for (const HtmlCell& cell : row.Cells) {
        for (const HtmlLine& line : cell.Lines) {
          std::string text;
          for (const HtmlRun& run : line.Runs)
            text += run.Text;
          texts.push_back(text);
        }
      }
    }
  }
  EXPECT_EQ(rows, GetParam().tableRows);
  ASSERT_FALSE(rows.empty());
  const HtmlTable& first = std::find_if(blocks.begin(), blocks.end(), [](const HtmlBlock& b) {
                             return b.Kind == HtmlBlockKind::Table;
                           })->Table;
  HtmlTable firstTwo = first;
  // Cutting to two rows keeps the expected text short. A table with fewer rows would be padded
  // with empty rows.
  firstTwo.Rows.resize(2);
  EXPECT_EQ(TableText(firstTwo), GetParam().firstRows);
  const auto has = [&texts](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  // These two pages are left out of the name check.
  if (GetParam().name != std::string("LaneStatistics") &&
      GetParam().name != std::string("ScheduleSheet")) {
    for (const char* name : {"<b>Bold</b>", "=HYPERLINK(\"http://x\")", "Jos\xC3\xA9"})
      EXPECT_TRUE(has(name)) << name;
  }
}

// Worked figures: lane Red's six times 3.1, 3.0, 3.15, 3.2, 3.01 and 3.02 sum to 18.48, for an
// average of 3.08, a worst of 3.2 and a best of 3. Car 0's four times 3.1, 2.9, 3.01 and 3.0 give
// 12.01 and an average of 3.0025. The schedule's 16 rows are the heading plus 5 heats of 3 lanes,
// and the finals' 7 are the heading plus 2 heats; heats without lanes add no rows.
INSTANTIATE_TEST_SUITE_P(
    Reports, WriterPages,
    ::testing::Values(
        Writer{"LaneStatistics",
               [](const RaceState& r) { return LaneStatisticsLines(r, "12/11/2026"); },
               {4},
               "TABLE b1 ^ [#999999:*Lane*, #999999:*Total Heats*, #999999:*Cumulative Time*, "
               "#999999:*Average Time*, #999999:*Worst Time*, #999999:*Best Time*] "
               "[#FF0000:*Red*, #FF0000:6, #FF0000:18.48, #FF0000:3.08, #FF0000:3.2, "
               "#FF0000:3]"},
        Writer{"ScheduleSheet",
               [](const RaceState& r) { return ScheduleSheetLines(r); },
               {6},
               "TABLE b1 p2 ^ [*Lane*, ^:*Red*, ^:*Blue*, ^:*Green*] "
               "[*Heat 1*, ^:1, ^:2, ^:3]"},
        Writer{"RaceResults",
               [](const RaceState& r) {
                 return RaceResultsLines(r, RaceResultsOptions(), "12/11/2026");
               },
               {7, 4, 7},
               "TABLE b1 p2 ^ [c4#CCCCCC^:*Round 1*] [*Lane*, ^:*Red*, ^:*Blue*, ^:*Green*]"},
        Writer{"DetailedResults",
               [](const RaceState& r) {
                 return DetailedResultsLines(r, DetailedResultsOptions(), "12/11/2026");
               },
               {6},
               "TABLE b1 p2 ^ [*Car Name*, *Racer Name*, *Car Number*, *Average Time*, "
               "*Cumulative Time*, *Average Points*, *Wins*, *Losses*, *Group*] "
               "[=HYPERLINK(\"http://x\"), Ann, 7, 3.0025, 12.01, 1.25, 3, 1, Tigers]"},
        Writer{"PrintableSchedule",
               [](const RaceState& r) { return PrintableScheduleLines(r); },
               {16, 7},
               "TABLE b1 p3 w100 [th^:*Heat*, th^:*Lane*, th^:*Car Number*, th^:*Car Name*, "
               "th^:*Racer Name*] [r3:*Heat 1*, 1 Red, 7, =HYPERLINK(\"http://x\"), Ann]"}),
    [](const auto& row) { return std::string(row.param.name); });

// Pages no writer makes, each cut at every byte: the reader never reads
// past the page and gives back every table it opened.
TEST(ReadReportHtml, EveryCutOfAPageReads) {
  // The page mixes a cell without its <TR>, a heading and a title inside a table, a comment and
  // entities. So cuts land inside tags, attribute values, entities and comments.
  const std::string page =
      "<TABLE BORDER=1><TR><TD BGCOLOR=\"#FF0000\" COLSPAN=2>a &amp; b<BR>c</TD></TR>"
      "<TD ROWSPAN=3><B>&#233;</B></TD><!-- x --><H1 ALIGN='CENTER'>d</H1></TABLE>"
      "<TITLE>t</TITLE><P>e &#x1F600; f</P>";
  // Every prefix is read, the empty page and the whole page included.
  for (size_t cut = 0; cut <= page.size(); ++cut) {
    const std::vector<HtmlBlock> blocks = ReadReportHtml(page.substr(0, cut));
    for (const HtmlBlock& block : blocks) {
      // Rows handed back must hold at least one cell, wherever the cut left the markup.
      for (const HtmlRow& row : block.Table.Rows)
        EXPECT_FALSE(row.Cells.empty()) << cut;
    }
    // Once the cut includes the first letter of the cell text, at least one block must come back.
    if (cut > page.find(">a &amp;") + 1) {
      EXPECT_FALSE(blocks.empty()) << cut;
    }
  }
}

// Markup that would make a careless reader start over at every '<' or
// '&': each page reads in one pass (a slow reader times the test out).
TEST(ReadReportHtml, PagesThatWouldBeSlowReadInOnePass) {
  // Builds a page of one piece repeated the given number of times.
  const auto repeated = [](const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
      text += piece;
    return text;
  };
  // Each page repeats an opening that never completes, or a closer without an opener. These
  // include a quoted '>' inside a tag, bare '<' and '&#', unclosed declarations, titles whose
  // content runs to the end, and cells opening tables.
  for (const std::string& page :
       {repeated("<a x='>'", 100000), repeated("<", 200000), repeated("<a", 200000),
        repeated("&#", 200000), repeated("<!", 200000), repeated("<TITLE>", 100000),
        repeated("<TABLE><TD>", 50000), repeated("<B>", 100000) + repeated("</I>", 100000)}) {
    const std::vector<HtmlBlock> blocks = ReadReportHtml(page);
    // The bound is loose. The point is that reading finishes within the test's time.
    EXPECT_LE(blocks.size(), page.size());
  }
}

}  // namespace
}  // namespace velmora
