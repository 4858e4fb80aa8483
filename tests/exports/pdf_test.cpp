// The reports as one PDF, read back with pdftotext: every report from a
// page of its own, names and times as text, the page size asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "errors.h"
#include "export_fixture.h"
#include "race_pdf.h"
#include "report_fixture.h"

namespace velmora {
namespace {

using testing::ExportRace;
using testing::TempFolder;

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
  const std::string text = Output("pdftotext -layout '" + path + "' - 2>&1");
  std::vector<std::string> pages;
  size_t start = 0;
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
    const size_t end = std::min(page.find('\n', start), page.size());
    std::string line = page.substr(start, end - start);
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
  options.DateText = "12/11/2026";
  const std::vector<std::string> pages = PageTexts(WritePdf(folder, ExportRace(), options));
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
  const auto hasPageStarting = [&](const std::string& title) {
    return std::find(firstLines.begin(), firstLines.end(), title) != firstLines.end();
  };
  EXPECT_TRUE(hasPageStarting("Race Results for: Pack 12 Derby"));
  EXPECT_TRUE(hasPageStarting("Detailed Race Results for: Pack 12 Derby"));
  EXPECT_TRUE(hasPageStarting("Printable schedule"));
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
  const std::string a4 = WritePdf(folder, ExportRace(), options, "a4.pdf");
  EXPECT_NE(Output("pdfinfo '" + a4 + "'").find("(A4)"), std::string::npos);
  options.PageSize = PdfPageSize::Letter;
  const std::string letter = WritePdf(folder, ExportRace(), options, "letter.pdf");
  EXPECT_NE(Output("pdfinfo '" + letter + "'").find("612 x 792 pts (letter)"), std::string::npos);
  const std::vector<std::string> pages = PageTexts(letter);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(FirstLine(pages[0]), "Printable schedule");
  std::string all;
  for (const std::string& page : pages)
    all += page;
  EXPECT_EQ(all.find("Lane Statistics"), std::string::npos);
  EXPECT_NE(all.find("Cy, Jr."), std::string::npos);
}

TEST(RacePdf, MarkupInNamesIsTextAndLoadsNothing) {
  TempFolder folder;
  RaceState race = ExportRace();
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
  const std::vector<std::string> pages = PageTexts(WritePdf(folder, RaceState(), PdfOptions()));
  EXPECT_GE(pages.size(), 5u);
}

TEST(WriteRacePdf, RefusesAFolderThatDoesNotExist) {
  TempFolder folder;
  const std::string path = folder.File("missing/race.pdf");
  try {
    WriteRacePdf(path, ExportRace(), PdfOptions());
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Cannot create file " + path + ": ", 0), 0u);
  }
}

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
  velmora::EnsureGuiApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
