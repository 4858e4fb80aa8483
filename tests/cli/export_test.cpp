// velmora-cli export: a saved race to CSV (compared whole with the golden
// files of the export tests; the file holds their fixture race), to XLSX and
// to PDF, and the refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli_runner.h"

namespace velmora {
namespace {

using testing::ReadWholeFile;
using testing::RunCli;

const std::string kData = std::string(VELMORA_TEST_DATA_DIR) + "/exports/";
const std::string kRace = kData + "export.vsr";

class OutFolder {
 public:
  OutFolder() {
    char name[] = "/tmp/velmora-cli-export-XXXXXX";
    if (mkdtemp(name))
      path_ = name;
  }
  ~OutFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  OutFolder(const OutFolder&) = delete;
  OutFolder& operator=(const OutFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  bool Empty() const { return std::filesystem::is_empty(path_); }

 private:
  std::string path_;
};

// The golden file as the race file gives it back: a race file cannot hold a
// line break, so the name "Line\nBreak" comes back as "Line Break".
std::string GoldenFromFile(const std::string& name) {
  std::string text = ReadWholeFile(kData + name);
  const std::string quoted = "\"Line\nBreak\"";
  for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted))
    text.replace(at, quoted.size(), "Line Break");
  return text;
}

std::string PdfText(const std::string& path) {
  std::string text;
  FILE* pipe = popen(("pdftotext -layout '" + path + "' - 2>&1").c_str(), "r");
  char buffer[4096];
  size_t n = 0;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    text.append(buffer, n);
  if (pipe)
    pclose(pipe);
  return text;
}

TEST(ExportCommand, CsvWritesStandingsAndHeatsBesideIt) {
  OutFolder out;
  const testing::CliResult r = RunCli({"export", kRace, out.File("race.CSV")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, out.File("race.CSV") + "\n" + out.File("race-heats.csv") + "\n");
  EXPECT_EQ(ReadWholeFile(out.File("race.CSV")), GoldenFromFile("standings.csv"));
  EXPECT_EQ(ReadWholeFile(out.File("race-heats.csv")), GoldenFromFile("heats.csv"));
}

TEST(ExportCommand, CsvOneTableAlone) {
  OutFolder out;
  const testing::CliResult r = RunCli({"export", kRace, out.File("heats.csv"), "--table", "heats"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, out.File("heats.csv") + "\n");
  EXPECT_EQ(ReadWholeFile(out.File("heats.csv")), GoldenFromFile("heats.csv"));
  EXPECT_FALSE(std::filesystem::exists(out.File("heats-heats.csv")));
}

TEST(ExportCommand, XlsxIsAWorkbook) {
  OutFolder out;
  const testing::CliResult r = RunCli({"export", kRace, out.File("race.xlsx")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, out.File("race.xlsx") + "\n");
  const std::string bytes = ReadWholeFile(out.File("race.xlsx"));
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
  for (const char* part : {"xl/worksheets/sheet5.xml", "xl/workbook.xml"})
    EXPECT_NE(bytes.find(part), std::string::npos) << part;
}

TEST(ExportCommand, PdfWithEveryReportOrTheOnesAsked) {
  OutFolder out;
  testing::CliResult r = RunCli({"export", kRace, out.File("all.pdf"), "--date", "12/11/2026"});
  if (r.err.find("built without it") != std::string::npos)
    GTEST_SKIP() << "velmora-cli was built without Qt";
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string text = PdfText(out.File("all.pdf"));
  for (const char* title : {"Lane Statistics for: Pack 12 Derby",
                            "Race Results for:", "Detailed Race Results for:", "Printable schedule",
                            "12/11/2026", "Jos\xC3\xA9", "B\xC3\xA4ren"}) {
    EXPECT_NE(text.find(title), std::string::npos) << title;
  }

  r = RunCli(
      {"export", kRace, out.File("pit.pdf"), "--report", "printable-schedule", "--page", "letter"});
  ASSERT_EQ(r.status, 0) << r.err;
  text = PdfText(out.File("pit.pdf"));
  EXPECT_NE(text.find("Printable schedule"), std::string::npos);
  EXPECT_EQ(text.find("Lane Statistics"), std::string::npos);
}

struct Refusal {
  std::string name;
  std::vector<std::string> args;  // "@" is replaced by the folder
  int status;
  std::string error;  // a part of what stderr holds
};

class ExportRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ExportRefusal, WritesNothing) {
  const Refusal& c = GetParam();
  OutFolder out;
  std::vector<std::string> args = {"export"};
  for (std::string arg : c.args) {
    if (arg.find('@') != std::string::npos)
      arg.replace(arg.find('@'), 1, out.Path());
    args.push_back(arg);
  }
  const testing::CliResult r = RunCli(args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(out.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRefusal,
    ::testing::Values(
        Refusal{"UnknownExtension", {kRace, "@/race.txt"}, 2, "must end in .csv, .xlsx or .pdf"},
        Refusal{"TableForXlsx",
                {kRace, "@/race.xlsx", "--table", "heats"},
                2,
                "applies to a .csv file only"},
        Refusal{"PageForCsv",
                {kRace, "@/race.csv", "--page", "letter"},
                2,
                "applies to a .pdf file only"},
        Refusal{"UnknownPage", {kRace, "@/race.pdf", "--page", "a3"}, 2, "a3"},
        Refusal{"UnknownReport",
                {kRace, "@/race.pdf", "--report", "awards"},
                2,
                "'awards' is not a report"},
        Refusal{"MissingRace", {"@/none.vsr", "@/race.csv"}, 1, "none.vsr"},
        Refusal{"OutputIsAFolder", {kRace, "@/sub.csv/"}, 2, "must end in"},
        Refusal{"OnlyAnExtension", {kRace, "@/.xlsx"}, 1, "Cannot create file"}),
    [](const ::testing::TestParamInfo<Refusal>& test) { return test.param.name; });

TEST(ExportCommand, RefusesToWriteOverTheRace) {
  OutFolder out;
  const std::string race = out.File("race.csv");
  std::filesystem::copy_file(kRace, race);
  const testing::CliResult r = RunCli({"export", race, race, "--table", "standings"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("it is the input file"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(race), ReadWholeFile(kRace));
  // Nor a folder of that name, nor the heats file beside the standings.
  std::filesystem::create_directory(out.File("folder.xlsx"));
  EXPECT_EQ(RunCli({"export", kRace, out.File("folder.xlsx")}).status, 1);
  EXPECT_TRUE(std::filesystem::is_empty(out.File("folder.xlsx")));
  const std::string heats = out.File("out-heats.csv");
  std::filesystem::copy_file(kRace, heats);
  EXPECT_EQ(RunCli({"export", heats, out.File("out.csv")}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(out.File("out.csv")));
}

}  // namespace
}  // namespace velmora
