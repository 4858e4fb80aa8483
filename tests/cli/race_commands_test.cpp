// The race file commands of velmora-cli, run as a separate program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the whole file in binary mode so the CRLF line ends of race files compare byte for byte. A
// file that cannot be opened yields an empty string rather than an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Fixture race files are read from the storage folder of the test data; the tests never write
// there.
std::string Data(const std::string& name) {
  return std::string(VELMORA_TEST_DATA_DIR) + "/storage/" + name;
}

// Wraps text in single quotes for the POSIX shell that std::system starts. Each embedded quote
// closes the quoting, adds an escaped quote and reopens it, so it's becomes 'it'\''s'. Names with
// spaces or quotes therefore reach the command as one argument.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// One run of the command line tool. status stays -1 when the shell did not exit normally.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test a fresh temporary folder. The tool's race files and the captured out.txt and
// err.txt all live there, which is why a later test counts those two names among the folder's
// entries.
class CliTest : public ::testing::Test {
 protected:
  // mkdtemp rewrites the XXXXXX of the pattern in place, so the pattern must be a writable buffer;
  // the rewritten name becomes the folder.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-cli-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  // Removing the whole tree clears everything a test wrote, including FIFOs, links and subfolders.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // File("") gives the folder path with a trailing slash, which the output test uses to list the
  // folder itself.
  std::string File(const std::string& name) const { return dir_ + "/" + name; }

  // Run under timeout(1): a command that blocks is killed after 10 seconds
  // (status 137) instead of stopping the test run.
  CliRun Cli(const std::string& args) const {
    // stdout and stderr go to fixed files in the folder, so each call overwrites the previous
    // run's capture; callers must copy what they need before calling Cli again.
    std::string command = "timeout -s KILL 10 " + Quoted(VELMORA_CLI_PATH) + " " + args + " >" +
                          Quoted(File("out.txt")) + " 2>" + Quoted(File("err.txt"));
    // std::system returns a wait status, not an exit code, so it is decoded with the wait macros.
    int raw = std::system(command.c_str());
    CliRun run;
    // When timeout kills the tool it still exits itself, so a blocked command shows up as an exit
    // code here, not as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadBytes(File("out.txt"));
    run.err = ReadBytes(File("err.txt"));
    return run;
  }

  // Binary mode keeps the CRLF sequences exactly as the test spells them.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }

 private:
  std::string dir_;
};

// Each heat line shows its state, its cars in lane order, the times, and places that are empty for
// a heat not yet raced.
TEST_F(CliTest, RoundsOfTheTwoLaneExample) {
  CliRun run = Cli("rounds " + Quoted(Data("two-lane.vsr")));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Round 1\n"
            "Heat 1 raced cars=1,2 times=2.5431,2.6102 places=1,2\n"
            "Heat 2 open cars=2,1 times=0,0 places=\n");
}

// The header is followed by one row per racer. A row must have exactly 15 columns (14 tabs) and
// begin with its own row number, so rows 1 to 4 come out in place order.
TEST_F(CliTest, StatsListTheStandingsBestFirst) {
  CliRun run = Cli("stats " + Quoted(Data("groups.vsr")));
  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string header;
  std::getline(lines, header);
  EXPECT_EQ(header,
            "Place\tCar\tCarName\tRacerName\tCarNumber\tGroup\tScore\tAverageTime\tFastestTime\t"
            "WorstTime\tCumulativeTime\tTotalPoints\tAveragePoints\tWins\tLosses");
  std::string row;
  int rows = 0;
  while (std::getline(lines, row)) {
    ++rows;
    EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 14) << row;
    EXPECT_EQ(row.rfind(std::to_string(rows) + "\t", 0), 0u) << row;
  }
  EXPECT_EQ(rows, 4);
  // Points scoring: racer 3 won its only raced heat and leads.
  EXPECT_NE(run.out.find("\n1\t3\tDart\tCleo\t3\t1\t1\t"), std::string::npos) << run.out;
}

// The output is given without an extension and the tool adds .vsr, so copy becomes copy.vsr.
// Loading and saving again must reproduce every byte of each fixture.
TEST_F(CliTest, ResaveKeepsEveryByte) {
  for (const char* fixture : {"two-lane.vsr", "groups.vsr", "imported.vsr"}) {
    CliRun run = Cli("resave " + Quoted(Data(fixture)) + " " + Quoted(File("copy")));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(File("copy.vsr")), ReadBytes(Data(fixture))) << fixture;
  }
}

TEST_F(CliTest, AnUnloadableFileFailsWithItsLine) {
  Write("short.vsr", "RACETYPE:LaneRotation\r\nRUNS:1\r\n");
  CliRun run = Cli("rounds " + Quoted(File("short.vsr")));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("error: Cannot load race file " + File("short.vsr") + ": line 3"),
            std::string::npos)
      << run.err;
}

// Only a file that cannot be opened fails with status 1. A file that opens but does not parse
// still exits 0 and reports a message line on stderr, with nothing on stdout.
TEST_F(CliTest, ImportSchedulePrintsHeatsOrItsMessage) {
  Write("good.vrs", "LANES:3\r\n1,2,3\r\n3,,1\r\n");
  CliRun good = Cli("import-schedule " + Quoted(File("good.vrs")));
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.out, "1 2 3\n3 1 1\n");

  Write("bad.vrs", "LANES:x\r\n1,2,3\r\n");
  CliRun bad = Cli("import-schedule " + Quoted(File("bad.vrs")));
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "message: Invalid Race Schedule File\n");

  CliRun missing = Cli("import-schedule " + Quoted(File("none.vrs")));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("error: "), std::string::npos);
}

// The command line gives the same settings as the two-lane fixture, so the generated file must
// match it up to the first round.
TEST_F(CliTest, NewWritesTheRaceTheWizardWould) {
  CliRun run =
      Cli("new --lanes 2 --racers 2 --name 'Spring Derby' --organization 'Pack 12' "
          "--lane-names 'Red lane,Blue lane' --lane-colors FF0000,0000FF " +
          Quoted(File("spring")));
  ASSERT_EQ(run.status, 0) << run.err;
  std::string file = ReadBytes(File("spring.vsr"));
  // The cut offset is taken from the new file and applied to both files. A header of a different
  // length therefore shows up as a mismatch instead of being hidden.
  EXPECT_EQ(file.substr(0, file.find("ROUND::")),
            ReadBytes(Data("two-lane.vsr")).substr(0, file.find("ROUND::")));
  // Heat 2 swaps the cars between lanes, and the 0 at the end of each lane line is the time not
  // yet raced.
  EXPECT_NE(file.find("HEAT:1\r\nLANE:1:1:0\r\nLANE:2:2:0\r\nHEAT:2\r\nLANE:1:2:0\r\n"),
            std::string::npos);
  // Racers made from --racers alone get empty names, their number as car number, and group -1 for
  // no group.
  EXPECT_NE(file.find("RACER:2\r\nRACERNAME:\r\nCARNAME:\r\nCARNUMBER:2\r\nGROUP:-1\r\n\r\n"),
            std::string::npos);
}

// The racer groups differ in case from --groups. The expected GROUP:0 for Cleo, the third racer
// listed as RED, shows that groups are stored by their zero-based position in --groups, whatever
// their case.
TEST_F(CliTest, NewWithGroupsAndARacerList) {
  Write("field.vrl",
        "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:11\r\n\r\n"
        "RACER:2\r\nRACERNAME:Ben\r\nCARNAME:Comet\r\nCARNUMBER:12\r\n\r\n"
        "RACER:3\r\nRACERNAME:Cleo\r\nCARNAME:Dart\r\nCARNUMBER:13\r\n\r\n"
        "RACER:4\r\nRACERNAME:Dan\r\nCARNAME:Echo\r\nCARNUMBER:14\r\n\r\n");
  CliRun run =
      Cli("new --lanes 2 --racer-list " + Quoted(File("field.vrl")) +
          " --racer-groups red,Blue,RED,blue --groups Red,Blue --group-method nointergroup "
          "--generator perfect-n --scoring points --vehicle Rockets --timer SmartLine "
          "--port /dev/ttyS3 " +
          Quoted(File("groups.vsr")));
  ASSERT_EQ(run.status, 0) << run.err;
  std::string file = ReadBytes(File("groups.vsr"));
  // Each option must appear as its stored line. --vehicle Rockets is stored as Rocket, and each
  // group gets its own round named after it.
  for (const char* line :
       {"RACETYPE:PerfectN\r\n", "SCORINGTYPE:Points\r\n", "GROUPSMETHOD:NoIntergroup\r\n",
        "VEHICLE:Rocket\r\n", "TIMERTYPE:SmartLine\r\n", "TIMERPORT:/dev/ttyS3\r\n",
        "GROUP:Red\r\nGROUP:Blue\r\nROUND::Red\r\n", "ROUND::Blue\r\n",
        "RACERNAME:Cleo\r\nCARNAME:Dart\r\nCARNUMBER:13\r\nGROUP:0\r\n"}) {
    EXPECT_NE(file.find(line), std::string::npos) << line;
  }
  CliRun rounds = Cli("rounds " + Quoted(File("groups.vsr")));
  EXPECT_EQ(rounds.out.rfind("Round 1 (Red)\n", 0), 0u) << rounds.out;
}

// The later timer kinds are stored under their list names and read back as
// the same kind.
TEST_F(CliTest, NewWithALaterTimerKeepsItsName) {
  // Each kind is passed as one quoted argument, since two of the names contain spaces. The resave
  // check makes sure the stored name loads back as the same kind and is written unchanged.
  for (const char* kind : {"Derby Magic 9600", "NewBold DT8000", "PDT"}) {
    CliRun run = Cli(std::string("new --lanes 2 --racers 2 --timer ") + Quoted(kind) +
                     " --port /dev/ttyUSB0 " + Quoted(File("later.vsr")));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string file = ReadBytes(File("later.vsr"));
    EXPECT_NE(file.find(std::string("TIMERTYPE:") + kind + "\r\n"), std::string::npos) << kind;
    CliRun resave = Cli("resave " + Quoted(File("later.vsr")) + " " + Quoted(File("again.vsr")));
    ASSERT_EQ(resave.status, 0) << resave.err;
    EXPECT_EQ(ReadBytes(File("again.vsr")), file) << kind;
  }
}

// Each failing new exits 1 and must leave no output file behind.
TEST_F(CliTest, NewThatCannotCreateWritesNothing) {
  CliRun tooFew = Cli("new --lanes 3 --racers 2 " + Quoted(File("few.vsr")));
  EXPECT_EQ(tooFew.status, 1);
  EXPECT_EQ(tooFew.err,
            "message: Number of racers must be greater than or equal to number of lanes\n");
  EXPECT_FALSE(std::filesystem::exists(File("few.vsr")));

  CliRun small = Cli("new --lanes 4 --racers 6 --racer-groups A,A,A,B,B,B --groups A,B " +
                     Quoted(File("small.vsr")));
  EXPECT_EQ(small.status, 1);
  // The same message appears twice on stderr, and the backslash sequences are literal characters
  // of the text, not line breaks.
  EXPECT_EQ(small.err,
            "message: Error: Not enough Racers for Lane rotation\\n\\rRacer count must be equal to "
            "or greater than lane count.\n"
            "message: Error: Not enough Racers for Lane rotation\\n\\rRacer count must be equal to "
            "or greater than lane count.\n");
  EXPECT_FALSE(std::filesystem::exists(File("small.vsr")));

  CliRun runs = Cli("new --racers 3 --runs two " + Quoted(File("runs.vsr")));
  EXPECT_EQ(runs.status, 1);
  EXPECT_EQ(runs.err, "error: 'two' is not a valid integer value\n");
  EXPECT_FALSE(std::filesystem::exists(File("runs.vsr")));
}

// A race without a heat to race is never written. The generators give up
// beyond their heat limit, and used to do so without a word: the command
// wrote a race of no heats and said it had succeeded.
TEST_F(CliTest, NewRefusesARaceWithoutAHeat) {
  Write("bad.vrs", "LANES:x\r\n1,2,3\r\n");
  // err is matched as a prefix of stderr (see the substr below), so usage errors only need their
  // start to match.
  struct Case {
    std::string args;
    int status;
    std::string err;  // whole, or the start of it for CLI11's usage errors
  };
  // The heat count is runs times racers: 1000 × 1000 = 1000000, and 2147483647 × 8 = 17179869176.
  // Both exceed the 100000 limit, and the second must be counted without 32-bit overflow.
  const Case cases[] = {
      {"--runs 1000 --racers 1000 --lanes 8", 1,
       "message: A round can have at most 100000 heats; this round would have 1000000. Choose "
       "fewer runs.\n"},
      {"--runs 2147483647 --racers 8 --lanes 8", 1,
       "message: A round can have at most 100000 heats; this round would have 17179869176. "
       "Choose fewer runs.\n"},
      {"--runs 0 --racers 4", 1, "message: Runs in Each Lane must be at least 1, not 0.\n"},
      {"--runs -5 --racers 4 --generator stearns", 1,
       "message: Runs in Each Lane must be at least 1, not -5.\n"},
      // Stearns needs two racers; the group size checks do not look at one.
      {"--racers 1 --lanes 1 --generator stearns", 1,
       "error: the race has no heat to race, so it was not written\n"},
      {"--racers 3 --import " + Quoted(File("bad.vrs")), 1,
       "message: Invalid Race Schedule File\n"
       "error: the race has no heat to race, so it was not written\n"},
      // Each racer costs memory: a documented limit instead of running out.
      {"--racers 2147483647", 2, "--racers: Value 2147483647 not in range 1 to 100000\n"},
      {"--racers 0", 2, "--racers: Value 0 not in range 1 to 100000\n"},
  };
  for (const Case& c : cases) {
    CliRun run = Cli("new " + c.args + " " + Quoted(File("none.vsr")));
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.args;
    // A limit on message length makes sure a refusal stays one short line.
    EXPECT_LT(run.err.size(), 200u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(File("none.vsr"))) << c.args;
  }
  // The help text must state the same two limits that the refusals above enforce.
  CliRun help = Cli("new --help");
  EXPECT_NE(help.out.find("N from 1 to 100000"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("A round has at most 100000 heats"), std::string::npos) << help.out;
}

// Texts the race file cannot hold are refused before anything is written:
// the race would not load back.
TEST_F(CliTest, NewRefusesTextsTheRaceFileCannotHold) {
  // The first two cases carry line breaks, which a race file line cannot hold. The third carries a
  // group name that contains a word the race file uses as a line key.
  const std::pair<std::string, std::string> cases[] = {
      {"--racers 2 --lanes 2 --name " + Quoted("Spring\r\nDerby"),
       "message: Text with a line break cannot be used in a race: \"Spring\\r\\nDerby\"\n"},
      {"--racers 2 --lanes 2 --lane-names " + Quoted("Red,Blue\nlane"),
       "message: Text with a line break cannot be used in a race: \"Blue\\nlane\"\n"},
      {"--racers 4 --lanes 2 --groups AIRPLANES,Boats --racer-groups AIRPLANES,Boats,Boats,"
       "AIRPLANES",
       "message: Group name \"AIRPLANES\" cannot be used: a group name may not contain LANE or "
       "GROUP.\n"},
  };
  // stderr must match exactly, not just as a prefix, and no text.vsr may appear.
  for (const auto& [args, err] : cases) {
    CliRun run = Cli("new " + args + " " + Quoted(File("text.vsr")));
    EXPECT_EQ(run.status, 1) << args;
    EXPECT_EQ(run.err, err) << args;
    EXPECT_FALSE(std::filesystem::exists(File("text.vsr"))) << args;
  }
}

// An output name that names no file of its own is refused and nothing is
// written: /dev/full became /dev/full.vsr, a folder "d" d.vsr, "d/" and an
// empty name the hidden file .vsr, and record --out "" overwrote its input.
TEST_F(CliTest, OutputsThatNameNoFileOfTheirOwnAreRefused) {
  // Every command that writes a file is tried against every output in the list, with OUT standing
  // for the output argument.
  const std::string race = ReadBytes(Data("two-lane.vsr"));
  Write("r.vsr", race);
  std::filesystem::create_directory(File("d"));
  const std::string r = Quoted(File("r.vsr"));
  const std::string commands[] = {
      "new --racers 2 --lanes 2 OUT",
      "resave " + r + " OUT",
      "report race-results " + r + " OUT",
      "report lane-statistics " + r + " OUT",
      "record " + r + " --round 1 --heat 2 --times 2.1,2.2 --out OUT",
  };
  const std::pair<std::string, std::string> outputs[] = {
      {"/dev/full", "error: Cannot create file /dev/full: not a regular file\n"},
      {File("d"), "error: Cannot create file " + File("d") + ": Is a directory\n"},
      {File("d") + "/",
       "error: Cannot create file " + File("d") + "/: the name ends in a folder, not a file\n"},
      {"", "error: Cannot create file \"\": the name is empty\n"},
      {File("d/.vsr"), "error: Cannot create file " + File("d/.vsr") +
                           ": the name is only an extension, which would make a hidden file\n"},
      {File("d/.htm"), "error: Cannot create file " + File("d/.htm") +
                           ": the name is only an extension, which would make a hidden file\n"},
  };
  for (std::string command : commands) {
    const size_t at = command.find("OUT");
    for (const auto& [output, err] : outputs) {
      std::string args = command;
      // OUT is three characters long, and the output is quoted so that the empty name still
      // reaches the tool as an argument.
      args.replace(at, 3, Quoted(output));
      CliRun run = Cli(args);
      EXPECT_EQ(run.status, 1) << args;
      EXPECT_EQ(run.err, err) << args;
      EXPECT_TRUE(run.out.empty()) << args;
    }
  }
  // After all the refusals, the folder d is still empty and the race file is unchanged.
  EXPECT_TRUE(std::filesystem::is_empty(File("d")));
  EXPECT_EQ(ReadBytes(File("r.vsr")), race);
  // A stray file in /dev is removed after it is checked, so that one failing run cannot make later
  // runs fail too.
  for (const char* stray : {"/dev/full.vsr", "/dev/full.htm"}) {
    EXPECT_FALSE(std::filesystem::exists(stray)) << stray;
    std::filesystem::remove(stray);  // a failing run must not leave it
  }
  // Only the input race, the folder d and the two capture files may exist in the test folder.
  for (const auto& entry : std::filesystem::directory_iterator(File(""))) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "r.vsr" || name == "d" || name == "out.txt" || name == "err.txt") << name;
  }
}

// Names with tabs or control characters used to break the columns.
TEST_F(CliTest, StatsEscapesTabsAndControlCharacters) {
  // The racer list holds a tab, terminal escape sequences, a backslash, DEL, a control byte and a
  // UTF-8 é, all inside names and a car number.
  Write("odd.vrl",
        "RACER:1\r\nRACERNAME:Ann\tLee\r\nCARNAME:\x1b[31mRed\x1b[0m\r\nCARNUMBER:7\\8\r\n\r\n"
        "RACER:2\r\nRACERNAME:Ben\x7f\r\nCARNAME:Comet\x01\xc3\xa9\r\nCARNUMBER:2\r\n\r\n");
  CliRun made =
      Cli("new --lanes 2 --racer-list " + Quoted(File("odd.vrl")) + " " + Quoted(File("odd.vsr")));
  ASSERT_EQ(made.status, 0) << made.err;
  CliRun run = Cli("stats " + Quoted(File("odd.vsr")));
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string row;
  int rows = 0;
  while (std::getline(lines, row)) {
    ++rows;
    // The 14 tabs show that the tab inside a name did not open an extra column, and no raw ESC
    // byte may reach the terminal.
    EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 14) << row;
    EXPECT_EQ(row.find('\x1b'), std::string::npos) << row;
  }
  // One header row and the two racers.
  EXPECT_EQ(rows, 3);
  // The expected escapes: tab becomes \t, ESC becomes \x1b, a backslash is doubled to 7\\8, and
  // DEL and 0x01 become \x7f and \x01. The UTF-8 bytes of é pass through unchanged.
  EXPECT_NE(run.out.find("\t\\x1b[31mRed\\x1b[0m\tAnn\\tLee\t7\\\\8\t"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\tComet\\x01\xc3\xa9\tBen\\x7f\t2\t"), std::string::npos) << run.out;
  CliRun help = Cli("stats --help");
  EXPECT_NE(help.out.find("\\x1b"), std::string::npos) << help.out;
}

// The schedule names racer 7 in a three-racer race. The tool warns on stderr but still succeeds,
// and the rounds output shows 0 for that slot.
TEST_F(CliTest, NewImportingASchedule) {
  Write("heats.vrs", "LANES:3\r\n1,2,3\r\n3,1,7\r\n");
  CliRun run =
      Cli("new --racers 3 --import " + Quoted(File("heats.vrs")) + " " + Quoted(File("imp.vsr")));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "message: Schedule names racer 7 but the race has 3 racers\n");
  CliRun rounds = Cli("rounds " + Quoted(File("imp.vsr")));
  EXPECT_EQ(rounds.out,
            "Round 1\nHeat 1 open cars=1,2,3 times=0,0,0 places=\n"
            "Heat 2 open cars=3,1,0 times=0,0,0 places=\n");
  EXPECT_NE(ReadBytes(File("imp.vsr")).find("RACETYPE:Imported\r\n"), std::string::npos);
}

// Inputs that are not regular files, or too large, are refused before
// anything is read: none of them blocks or fills the memory.
TEST_F(CliTest, InputsThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  // A FIFO, a folder and a sparse file of 200 MiB, which exceeds the 128 MiB limit without using
  // that much disk.
  mkfifo(File("fifo.vsr").c_str(), 0600);
  mkdir(File("folder.vsr").c_str(), 0700);
  Write("huge.vsr", "");
  // 200 << 20 is 200 MiB. truncate extends the empty file without writing data.
  ASSERT_EQ(truncate(File("huge.vsr").c_str(), off_t{200} << 20), 0);  // sparse
  Write("ok.vrl", "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\n\r\n");
  const std::pair<std::string, std::string> inputs[] = {
      {File("fifo.vsr"), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {File("folder.vsr"), "Is a directory"},
      {File("huge.vsr"), "larger than 128 MiB, the most Velmora reads"},
  };
  for (const auto& [path, reason] : inputs) {
    const std::string error = "error: Cannot open file " + path + ": " + reason + "\n";
    // Every command that reads a file is tried with each of the bad inputs, both as a main
    // argument and as the --import or --racer-list option.
    for (const std::string& command :
         {"stats " + Quoted(path), "import-schedule " + Quoted(path),
          "new --racers 3 --import " + Quoted(path) + " " + Quoted(File("n.vsr")),
          "new --racer-list " + Quoted(path) + " " + Quoted(File("n.vsr"))}) {
      CliRun run = Cli(command);
      EXPECT_EQ(run.status, 1) << command;
      EXPECT_EQ(run.err, error) << command;
      EXPECT_TRUE(run.out.empty()) << command;
    }
  }
  // No refused new may create its output.
  EXPECT_FALSE(std::filesystem::exists(File("n.vsr")));
}

// A command never writes over a file it reads, whatever path names it.
TEST_F(CliTest, AnOutputThatIsItsOwnInputIsRefused) {
  // The cases reach the input by the same path, by a name the tool extends with an extension,
  // through sub/.., and through a symlink in either direction.
  const std::string race = ReadBytes(Data("two-lane.vsr"));
  const std::string list = "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\n\r\n";
  Write("r.vsr", race);
  Write("r.htm", race);
  Write("list.vsr", list);
  Write("heats.vsr", "LANES:2\r\n1,2\r\n");
  symlink("r.vsr", File("link.vsr").c_str());
  std::filesystem::create_directory(File("sub"));
  struct Case {
    std::string args;
    std::string output;
    std::string input;
  };
  const std::string r = Quoted(File("r.vsr"));
  // In each case the error quotes the output as the tool resolved it, and the input as it was
  // given.
  const Case cases[] = {
      {"report lane-statistics " + r + " " + r, File("r.vsr"), File("r.vsr")},
      {"report race-results " + Quoted(File("r.htm")) + " " + Quoted(File("r")), File("r.htm"),
       File("r.htm")},
      {"report detailed-results " + Quoted(File("r.htm")) + " " + Quoted(File("sub/../r.htm")),
       File("sub/../r.htm"), File("r.htm")},
      {"report lane-statistics " + r + " " + Quoted(File("link.vsr")), File("link.vsr"),
       File("r.vsr")},
      {"resave " + r + " " + Quoted(File("r")), File("r.vsr"), File("r.vsr")},
      {"resave " + Quoted(File("link.vsr")) + " " + r, File("r.vsr"), File("link.vsr")},
      {"new --racer-list " + Quoted(File("list.vsr")) + " " + Quoted(File("list")),
       File("list.vsr"), File("list.vsr")},
      {"new --racers 2 --lanes 2 --import " + Quoted(File("heats.vsr")) + " " +
           Quoted(File("heats.vsr")),
       File("heats.vsr"), File("heats.vsr")},
  };
  for (const Case& c : cases) {
    CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_EQ(run.err,
              "error: Cannot create file " + c.output + ": it is the input file " + c.input + "\n")
        << c.args;
    EXPECT_TRUE(run.out.empty()) << c.args;
  }
  EXPECT_EQ(ReadBytes(File("r.vsr")), race);
  EXPECT_EQ(ReadBytes(File("r.htm")), race);
  EXPECT_EQ(ReadBytes(File("list.vsr")), list);
  EXPECT_EQ(ReadBytes(File("heats.vsr")), "LANES:2\r\n1,2\r\n");

  // Saving back into the race is what record is for.
  CliRun record = Cli("record " + Quoted(File("r.vsr")) +
                      " --round 1 --heat 2 --times 2.1,2.2 --out " + Quoted(File("link.vsr")));
  EXPECT_EQ(record.status, 0) << record.err;
  EXPECT_NE(ReadBytes(File("r.vsr")).find("LANE:1:2:2.1\r\nLANE:2:1:2.2\r\n"), std::string::npos);
}

}  // namespace
