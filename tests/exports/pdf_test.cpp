// The reports as one PDF, read back with pdftotext: every report from a
// page of its own, names and times as text, the page size asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "errors.h"
#include "export_fixture.h"
#include "race_builder.h"
#include "race_pdf.h"
#include "report_fixture.h"

namespace velmora {
namespace {

using testing::ExportRace;
using testing::TempFolder;

// Runs the command through the shell and returns everything it wrote to standard output. A failed
// popen gives an empty string, and the exit status is never read, so callers judge by the text
// alone.
std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return output;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, n);
  pclose(pipe);
  return output;
}

// The text of each page, as pdftotext reads it.
std::vector<std::string> PageTexts(const std::string& path) {
  // Errors are redirected into the text. Since error text holds no form feed, it yields no pages,
  // which makes the callers' page assertions fail.
  const std::string text = Output("pdftotext -layout '" + path + "' - 2>&1");
  std::vector<std::string> pages;
  size_t start = 0;
  // pdftotext ends each page with a form feed, so anything after the last feed is not a page and
  // is dropped.
  for (size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
    pages.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
  return pages;
}

// The first line of a page that holds more than blanks, without them.
std::string FirstLine(const std::string& page) {
  size_t start = 0;
  while (start < page.size()) {
    // find returns npos on a last line without a newline. min turns that into the page's end so
    // the loop stops.
    const size_t end = std::min(page.find('\n', start), page.size());
    std::string line = page.substr(start, end - start);
    // Leading spaces from the -layout indentation are removed; trailing spaces stay.
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos)
      return line.substr(first);
    start = end + 1;
  }
  return {};
}

std::string WritePdf(const TempFolder& folder, const RaceState& race, const PdfOptions& options,
                     const std::string& name = "race.pdf") {
  std::string path = folder.File(name);
  WriteRacePdf(path, race, options);
  return path;
}

TEST(RacePdf, EveryReportFromAPageOfItsOwnWithNamesAndTimes) {
  TempFolder folder;
  PdfOptions options;
  // A fixed date is given so that its text can be searched for among the pages.
  options.DateText = "12/11/2026";
  const std::vector<std::string> pages = PageTexts(WritePdf(folder, ExportRace(), options));
  // Five reports are written, each starting a page of its own.
  ASSERT_GE(pages.size(), 5u);
  std::vector<std::string> firstLines;
  std::string all;
  for (const std::string& page : pages) {
    firstLines.push_back(FirstLine(page));
    all += page;
  }
  EXPECT_EQ(firstLines[0], "Lane Statistics for: Pack 12 Derby");
  // The schedule sheet has no title: its table of lanes comes first.
  EXPECT_EQ(firstLines[1].substr(0, 4), "Lane");
  // The titled reports are looked up among all first lines, so their page order does not matter.
  const auto hasPageStarting = [&](const std::string& title) {
    return std::find(firstLines.begin(), firstLines.end(), title) != firstLines.end();
  };
  EXPECT_TRUE(hasPageStarting("Race Results for: Pack 12 Derby"));
  EXPECT_TRUE(hasPageStarting("Detailed Race Results for: Pack 12 Derby"));
  EXPECT_TRUE(hasPageStarting("Printable schedule"));
  // The fixture's names must come through as text, the markup and formula ones included. "3.1s" is
  // a time as the reports write it.
  for (const char* text :
       {"Scouts & Friends", "12/11/2026", "Jos\xC3\xA9", "Caf\xC3\xA9 Racer", "<b>Bold</b>",
        "=HYPERLINK(\"http://x\")", "B\xC3\xA4ren", "3.1s", "Round 2: Finals"}) {
    EXPECT_NE(all.find(text), std::string::npos) << text;
  }
}

TEST(RacePdf, PageSizeAndChosenReports) {
  TempFolder folder;
  PdfOptions options;
  options.Reports = {PdfReport::PrintableSchedule};
  // With no size set, the default options give A4, as pdfinfo reports it.
  const std::string a4 = WritePdf(folder, ExportRace(), options, "a4.pdf");
  EXPECT_NE(Output("pdfinfo '" + a4 + "'").find("(A4)"), std::string::npos);
  options.PageSize = PdfPageSize::Letter;
  const std::string letter = WritePdf(folder, ExportRace(), options, "letter.pdf");
  // 612 x 792 points is 8.5 by 11 inches.
  EXPECT_NE(Output("pdfinfo '" + letter + "'").find("612 x 792 pts (letter)"), std::string::npos);
  const std::vector<std::string> pages = PageTexts(letter);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(FirstLine(pages[0]), "Printable schedule");
  std::string all;
  for (const std::string& page : pages)
    all += page;
  // Only the chosen report is written, and it still lists the cars.
  EXPECT_EQ(all.find("Lane Statistics"), std::string::npos);
  EXPECT_NE(all.find("Cy, Jr."), std::string::npos);
}

TEST(RacePdf, MarkupInNamesIsTextAndLoadsNothing) {
  TempFolder folder;
  RaceState race = ExportRace();
  // Markup in names must reach the page as literal text.
  race.Cars.Items[0].CarName = "<img src=/dev/zero>";
  race.RaceName = "<img src=\"/etc/passwd\">";
  PdfOptions options;
  std::string all;
  for (const std::string& page : PageTexts(WritePdf(folder, race, options)))
    all += page;
  EXPECT_NE(all.find("<img src=/dev/zero>"), std::string::npos);
  EXPECT_NE(all.find("<img src=\"/etc/passwd\">"), std::string::npos);
}

TEST(RacePdf, AnEmptyRaceStillMakesAFile) {
  TempFolder folder;
  // Even a default RaceState must yield at least five pages.
  const std::vector<std::string> pages = PageTexts(WritePdf(folder, RaceState(), PdfOptions()));
  EXPECT_GE(pages.size(), 5u);
}

// A race of 40 cars on 4 lanes and 80 heats: the printable schedule runs over
// several pages.
RaceState ManyHeats() {
  std::vector<TIntArray> heats;
  for (int h = 0; h < 80; ++h)
    heats.push_back({(h % 40) + 1, ((h + 1) % 40) + 1, ((h + 2) % 40) + 1, ((h + 3) % 40) + 1});
  return testing::MakeRace(40, 4, heats);
}

TEST(RacePdf, ContinuedPagesRepeatTheHeadingRowAndKeepEachHeatWhole) {
  TempFolder folder;
  PdfOptions options;
  options.Reports = {PdfReport::PrintableSchedule};
  const std::vector<std::string> pages = PageTexts(WritePdf(folder, ManyHeats(), options));
  ASSERT_GE(pages.size(), 3u);
  // The heading row must stand alone on its line, its cells spaced apart by -layout.
  const std::regex heading("^ *Heat +Lane +Car Number +Car Name +Racer Name *$");
  const std::regex heatLabel("^ *Heat [0-9]+ ");
  const std::regex laneRow("Car [0-9]+ +Racer [0-9]+");
  int heats = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    int labels = 0;
    int lanes = 0;
    std::vector<std::string> lines;
    for (size_t start = 0; start < pages[p].size();) {
      const size_t end = std::min(pages[p].find('\n', start), pages[p].size());
      const std::string line = pages[p].substr(start, end - start);
      start = end + 1;
      // Blank lines carry nothing to count and would only make lines[0] something other than the
      // first real line.
      if (line.find_first_not_of(' ') == std::string::npos)
        continue;
      lines.push_back(line);
      labels += std::regex_search(line, heatLabel) ? 1 : 0;
      lanes += std::regex_search(line, laneRow) ? 1 : 0;
    }
    ASSERT_FALSE(lines.empty()) << "page " << p + 1;
    // The first page opens with the report title. Every later page must open with the repeated
    // heading row.
    if (p > 0) {
      EXPECT_TRUE(std::regex_match(lines[0], heading)) << "page " << p + 1 << ": " << lines[0];
    }
    // Each heat has four lanes, so four lane rows per heat label on the same page shows that no
    // heat was split across a break.
    EXPECT_EQ(lanes, 4 * labels) << "page " << p + 1 << " cuts a heat";
    heats += labels;
  }
  // Together, the pages must hold all 80 heats, each labelled once.
  EXPECT_EQ(heats, 80);
}

// The words of each page as pdftotext -bbox finds them: the text, its box
// in points from the page's top left, and its page.
struct Word {
  std::string text;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double pageWidth = 0;
  double pageHeight = 0;
  int page = 0;
};

// A single regex pass matches either a page element or a word element in the -bbox output. A page
// match updates the running size and number, starting page numbers at 1. A word match copies them
// and adds its box. Word text is taken as it stands in the output.
std::vector<Word> Words(const std::string& path) {
  const std::string html = Output("pdftotext -bbox '" + path + "' - 2>&1");
  const std::regex either(
      R"re(<page width="([0-9.]+)" height="([0-9.]+)"|)re"
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<Word> words;
  Word page;
  for (std::sregex_iterator it(html.begin(), html.end(), either), end; it != end; ++it) {
    const std::smatch& m = *it;
    // Group 1 takes part only in the page alternative, so a match there means a new page.
    if (m[1].matched) {
      page.pageWidth = std::stod(m[1]);
      page.pageHeight = std::stod(m[2]);
      ++page.page;
      continue;
    }
    Word word = page;
    word.text = m[7];
    word.left = std::stod(m[3]);
    word.top = std::stod(m[4]);
    word.right = std::stod(m[5]);
    word.bottom = std::stod(m[6]);
    words.push_back(word);
  }
  return words;
}

// 15 mm in points.
constexpr double kMarginPoints = 15 / 25.4 * 72;

TEST(RacePdf, TextTooWideForThePageIsBrokenOntoLinesWithinTheMargins) {
  TempFolder folder;
  RaceState race = ExportRace();
  std::string longWords;
  for (int i = 0; i < 30; ++i)
    longWords += "Thunderbolt" + std::to_string(i) + " ";
  // A name with no space can only be broken inside the word.
  const std::string unbroken = "Q" + std::string(150, 'x');
  race.Cars.Items[0].CarName = longWords;
  race.Cars.Items[1].RacerName = unbroken;
  for (PdfReport report : {PdfReport::DetailedResults, PdfReport::PrintableSchedule}) {
    PdfOptions options;
    options.Reports = {report};
    const std::vector<Word> words = Words(WritePdf(folder, race, options));
    ASSERT_FALSE(words.empty());
    std::string pieces;
    std::vector<std::string> all;
    for (const Word& word : words) {
      EXPECT_GE(word.left, kMarginPoints - 1) << word.text;
      EXPECT_LE(word.right, word.pageWidth - kMarginPoints + 1) << word.text;
      // Words made only of Q and x are pieces of the unbroken name. Joined in order, they must
      // rebuild it letter for letter.
      if (word.text.find_first_not_of("Qx") == std::string::npos)
        pieces += word.text;
      all.push_back(word.text);
    }
    // The long name in pieces without a letter lost, as often as the
    // report shows it (José races in five heats); the words of the other
    // name each whole.
    const size_t times = report == PdfReport::DetailedResults ? 1 : 5;
    std::string expected;
    for (size_t i = 0; i < times; ++i)
      expected += unbroken;
    EXPECT_EQ(pieces, expected) << PdfReportKey(report);
    for (int i = 0; i < 30; ++i) {
      const std::string one = "Thunderbolt" + std::to_string(i);
      // Car 0's name may break only between words. Each numbered word stays whole and appears once
      // in the detailed results, and four times in the schedule, once for each of car 0's heats:
      // two in round 1 and two in the finals.
      EXPECT_EQ(static_cast<size_t>(std::count(all.begin(), all.end(), one)),
                report == PdfReport::DetailedResults ? 1u : 4u)
          << one;
    }
  }
}

// A name of 300 words makes its row higher than three pages: the row goes
// on over the pages, each line whole on one of them, under the heading row.
TEST(RacePdf, ARowHigherThanAPageGoesOnOverThePages) {
  TempFolder folder;
  RaceState race = ExportRace();
  std::string name;
  for (int i = 0; i < 300; ++i)
    name += "Thunderbolt" + std::to_string(i) + " ";
  race.Cars.Items[1].CarName = name;  // the second row of the detailed results
  PdfOptions options;
  options.Reports = {PdfReport::DetailedResults};
  const std::vector<Word> words = Words(WritePdf(folder, race, options));
  ASSERT_FALSE(words.empty());
  // A row taller than three pages needs at least four.
  EXPECT_GE(words.back().page, 4);
  std::map<std::string, int> seen;
  std::map<int, std::string> firstWord;
  for (const Word& word : words) {
    ++seen[word.text];
    // map::emplace leaves an existing entry alone, so firstWord keeps each page's first word in
    // output order.
    firstWord.emplace(word.page, word.text);
    // Words must keep off the top and bottom margins on every page, including the pages the row
    // runs onto.
    EXPECT_GE(word.top, kMarginPoints - 1) << word.text << " on page " << word.page;
    EXPECT_LE(word.bottom, word.pageHeight - kMarginPoints + 1)
        << word.text << " on page " << word.page;
  }
  // Each of the 300 words appears once: nothing is repeated or lost at a page break.
  for (int i = 0; i < 300; ++i)
    EXPECT_EQ(seen["Thunderbolt" + std::to_string(i)], 1) << i;
  for (const auto& [page, text] : firstWord) {
    if (page > 1) {
      // "Car" is the first word of the heading cell "Car Name", so every later page opens with the
      // heading row rather than a continued line.
      EXPECT_EQ(text, "Car") << "page " << page;
    }
  }
  // The table starts under the title; its heading row is on every page.
  EXPECT_EQ(seen["Racer"], words.back().page);
}

TEST(RacePdf, NamesInOtherScriptsAndSymbolsReadBackAsWritten) {
  TempFolder folder;
  RaceState race = ExportRace();
  // These names replace the racer names of cars 0 to 2 and must be read back verbatim.
  const std::vector<std::string> names = {
      "\xCE\xA4\xCE\xB1\xCF\x87\xCF\x8D\xCF\x84\xCE\xB7\xCF\x82",  // Greek
      "\xD0\x9C\xD0\xBE\xD0\xBB\xD0\xBD\xD0\xB8\xD1\x8F",          // Cyrillic
      "Fertig \xE2\x9C\x93"};                                      // a check mark from another font
  for (size_t i = 0; i < names.size(); ++i)
    race.Cars.Items[i].RacerName = names[i];
  PdfOptions options;
  options.Reports = {PdfReport::PrintableSchedule};
  std::string all;
  for (const std::string& page : PageTexts(WritePdf(folder, race, options)))
    all += page;
  for (const std::string& name : names)
    EXPECT_NE(all.find(name), std::string::npos) << name;
}

TEST(WriteRacePdf, RefusesAFolderThatDoesNotExist) {
  TempFolder folder;
  const std::string path = folder.File("missing/race.pdf");
  try {
    WriteRacePdf(path, ExportRace(), PdfOptions());
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    // rfind with position 0 can only match at the start, so this checks that the message begins
    // with the prefix, the path and ": ".
    EXPECT_EQ(std::string(error.what()).rfind("Cannot create file " + path + ": ", 0), 0u);
  }
}

// Every report's key must map back to that report. Keys are case-sensitive, and an empty key gives
// no report.
TEST(PdfReportKey, EveryReportByItsName) {
  for (PdfReport report : AllPdfReports())
    EXPECT_EQ(PdfReportFromKey(PdfReportKey(report)), report);
  EXPECT_EQ(PdfReportKey(PdfReport::PrintableSchedule), "printable-schedule");
  EXPECT_FALSE(PdfReportFromKey("Race-Results"));
  EXPECT_FALSE(PdfReportFromKey(""));
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  // Called once, before gtest starts, so it precedes every test in this binary.
  velmora::EnsureGuiApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
