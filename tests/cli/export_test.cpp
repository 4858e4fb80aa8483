// velmora-cli export: a saved race to CSV (compared whole with the golden
// files of the export tests; the file holds their fixture race), to XLSX and
// to PDF, and the refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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

// The records of a CSV file without the byte order mark, one string each
// (no field of these files holds a line break).
std::vector<std::string> Records(const std::string& path) {
  std::string text = ReadWholeFile(path);
  std::vector<std::string> records;
  if (text.rfind("\xEF\xBB\xBF", 0) != 0)
    return records;
  text.erase(0, 3);
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos)
      break;
    records.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return records;
}

TEST(ExportCommand, CsvWritesStandingsAndTheOtherTablesBesideIt) {
  OutFolder out;
  const testing::CliResult r = RunCli({"export", kRace, out.File("race.CSV")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, out.File("race.CSV") + "\n" + out.File("race-groups.csv") + "\n" +
                       out.File("race-finals.csv") + "\n" + out.File("race-heats.csv") + "\n");
  EXPECT_EQ(ReadWholeFile(out.File("race.CSV")), GoldenFromFile("standings.csv"));
  EXPECT_EQ(ReadWholeFile(out.File("race-heats.csv")), GoldenFromFile("heats.csv"));
  // Each group after the other, placed within the group.
  const std::string withdrawn = ",No";
  EXPECT_EQ(
      Records(out.File("race-groups.csv")),
      (std::vector<std::string>{
          "Place,Place in Group,Car Name,Racer Name,Car Number,Group,Average Time,"
          "Cumulative Time,Average Points,Wins,Losses,Score,Withdrawn",
          "1,1,\"'=HYPERLINK(\"\"http://x\"\")\",Ann,7,Tigers,3.0025,12.0100,1.2500,3,1,3.0025,No",
          "2,2,<b>Bold</b>,\"Cy, Jr.\",3,Tigers,3.1916,6.3833,2.0000,1,1,3.1916,No",
          "3,3,Line Break,Eve,5,Tigers,3.2000,3.2000,2.5000,0,2,3.2000,No",
          "1,1,'@sum,\"Dee \"\"Dash\"\"\",'+4,B\xC3\xA4ren,3.0325,12.1300,1.7500,2,2,3.0325,No",
          "2,2,Caf\xC3\xA9 Racer,Jos\xC3\xA9,'-12,B\xC3\xA4ren,3.1540,15.7700,2.4000,0,5,3.1540,"
          "No"}));
  const std::vector<std::string> finals = Records(out.File("race-finals.csv"));
  ASSERT_EQ(finals.size(), 4u);
  EXPECT_EQ(finals[1].substr(0, 4), "1,1,");
  EXPECT_NE(finals[1].find("Ann"), std::string::npos);
  EXPECT_NE(finals[3].find("Jos\xC3\xA9"), std::string::npos);
}

TEST(ExportCommand, CsvGroupsOrFinalsAloneAndTheRaceWithoutThem) {
  OutFolder out;
  testing::CliResult r = RunCli({"export", kRace, out.File("groups.csv"), "--table", "groups"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, out.File("groups.csv") + "\n");
  EXPECT_EQ(Records(out.File("groups.csv")).size(), 6u);
  r = RunCli({"export", kRace, out.File("finals.csv"), "--table", "finals"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(out.File("finals.csv")).size(), 4u);

  // A race without groups or finals: "all" writes what there is; asked
  // for alone, they are refused and nothing is written.
  const std::string plain = std::string(VELMORA_TEST_DATA_DIR) + "/analysis/track.vsr";
  OutFolder other;
  r = RunCli({"export", plain, other.File("t.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, other.File("t.csv") + "\n" + other.File("t-heats.csv") + "\n");
  for (const char* table : {"groups", "finals"}) {
    r = RunCli({"export", plain, other.File("x.csv"), "--table", table});
    EXPECT_EQ(r.status, 1) << table;
    EXPECT_NE(r.err.find(std::string("--table ") + table + ": the "), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(other.File("x.csv")));
  }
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
  if (r.err.find("built without it") != std::string::npos)
    GTEST_SKIP() << "velmora-cli was built without Qt";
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

// The names in a folder that start with ".", the temporaries of a write.
std::vector<std::string> Hidden(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.')
      names.push_back(name);
  }
  return names;
}

struct Planted {
  std::string name;
  std::string output;  // in the folder
  std::string fifo;    // a FIFO planted in the folder under this name
  std::string link;    // ... or a link to /dev/full
  std::string error;
};

class PlantedOutput : public ::testing::TestWithParam<Planted> {};

// A FIFO would block a writer that opened it, and /dev/full takes nothing:
// both are refused before anything is written, and stay as they were.
TEST_P(PlantedOutput, IsRefusedAndNothingWritten) {
  const Planted& c = GetParam();
  OutFolder out;
  if (!c.fifo.empty()) {
    ASSERT_EQ(mkfifo(out.File(c.fifo).c_str(), 0600), 0);
  }
  if (!c.link.empty()) {
    ASSERT_EQ(symlink("/dev/full", out.File(c.link).c_str()), 0);
  }
  const testing::CliResult r =
      testing::RunCliAfter("ulimit -t 30", {"export", kRace, out.File(c.output)});
  if (r.err.find("built without it") != std::string::npos)
    GTEST_SKIP() << "velmora-cli was built without Qt";
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
    ++entries;
    const auto status = std::filesystem::symlink_status(entry.path());
    EXPECT_TRUE(std::filesystem::is_fifo(status) || std::filesystem::is_symlink(status))
        << entry.path();
  }
  EXPECT_EQ(entries, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedOutput,
    ::testing::Values(
        Planted{"FifoAsCsv", "out.csv", "out.csv", "", "out.csv: not a regular file"},
        Planted{"FifoBesideTheStandings", "out.csv", "out-heats.csv", "",
                "out-heats.csv: not a regular file"},
        Planted{"FifoAsXlsx", "out.xlsx", "out.xlsx", "", "out.xlsx: not a regular file"},
        Planted{"FifoAsPdf", "out.pdf", "out.pdf", "", "out.pdf: not a regular file"},
        Planted{"LinkToDevFull", "full.csv", "", "full.csv", "full.csv: not a regular file"},
        Planted{"LinkToDevFullBesideTheStandings", "full.csv", "", "full-groups.csv",
                "full-groups.csv: not a regular file"}),
    [](const ::testing::TestParamInfo<Planted>& test) { return test.param.name; });

TEST(ExportCommand, DevFullHasNoExtensionOfAnExport) {
  const testing::CliResult r = RunCli({"export", kRace, "/dev/full"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("must end in .csv, .xlsx or .pdf"), std::string::npos) << r.err;
}

// A disk that fills up while the export is written (here the file size
// limit): the command fails naming the file, and every file of an earlier
// export stays whole, with no temporary left beside it.
TEST(ExportCommand, AFullDiskLeavesTheEarlierExportWhole) {
  OutFolder out;
  const std::vector<std::string> files = {"race.csv",       "race-groups.csv", "race-finals.csv",
                                          "race-heats.csv", "race.xlsx",       "race.pdf"};
  for (const std::string& name : files)
    std::ofstream(out.File(name)) << "earlier " << name;
  // Two blocks: 1 or 2 KiB, as the shell counts them. The heats, the
  // workbook's parts and the PDF are larger.
  const std::pair<const char*, const char*> cases[] = {
      {"race.csv", "race-heats.csv: File too large"},
      {"race.xlsx", "race.xlsx: File too large"},
      {"race.pdf", "race.pdf: File too large"},
  };
  for (const auto& [output, error] : cases) {
    const testing::CliResult r =
        testing::RunCliAfter("trap '' XFSZ; ulimit -f 2", {"export", kRace, out.File(output)});
    if (r.err.find("built without it") != std::string::npos)
      continue;  // a velmora-cli without Qt writes no PDF
    EXPECT_EQ(r.status, 1) << output << ": " << r.err;
    EXPECT_EQ(r.err.rfind("error: Cannot create file " + out.Path(), 0), 0u) << r.err;
    EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // one line
  }
  for (const std::string& name : files)
    EXPECT_EQ(ReadWholeFile(out.File(name)), "earlier " + name);
  EXPECT_EQ(Hidden(out.Path()), std::vector<std::string>{});
}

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
