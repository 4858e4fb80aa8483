// velmora-cli detect-timer against simulated timers on pseudo-terminals:
// each model is found among three ports (the other two silent) in under
// five seconds, named as it answers; models that cannot be asked are found
// by listening while heats come.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli_runner.h"
#include "temp_folder.h"

namespace velmora::testing {
namespace {

// A pseudo-terminal nobody answers on.
struct SilentPort {
  // The master side's descriptor, or -1 if posix_openpt failed.
  int master = -1;
  // The slave side's path, left empty if any step of opening failed.
  std::string path;
  SilentPort() {
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. O_CLOEXEC closes
    // the master in programs started by exec, such as the simulator and the CLI, so only this
    // process holds it.
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // ptsname is read only after both grantpt and unlockpt succeed. Nothing ever reads from or
    // writes to the master, so whatever is sent to the slave gets no answer.
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
      path = ::ptsname(master);
  }
  ~SilentPort() {
    if (master >= 0)
      ::close(master);
  }
};

// velmora-timersim started with `args`; its output goes to a file, where its
// port is read from.
class Simulator {
 public:
  // output_ is built from folder_, which works only because folder_ is declared before output_ and
  // members are initialized in declaration order.
  explicit Simulator(const std::vector<std::string>& args) : output_(folder_.File("sim.out")) {
    pid_ = ::fork();
    // In the child, stdout and stderr go to the output file and stdin comes from /dev/null, before
    // the exec.
    if (pid_ == 0) {
      const int out = ::open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int in = ::open("/dev/null", O_RDONLY);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
      ::dup2(in, STDIN_FILENO);
      // execv takes a null-terminated array of mutable char pointers. The local copies keep those
      // strings alive until the exec.
      std::vector<char*> argv;
      std::string program = VELMORA_TIMERSIM_PATH;
      argv.push_back(program.data());
      std::vector<std::string> copies = args;
      for (std::string& a : copies)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    // The simulator's port is the text after this key, up to the newline. The file is polled up to
    // 100 times at 50 ms intervals, about five seconds in all. A line without its newline yet
    // leaves end at npos, so polling goes on. If the key never appears, path_ stays empty and the
    // tests stop at their ASSERT.
    const std::string key = "export VELMORA_EXTRA_PORTS=";
    for (int i = 0; i < 100 && path_.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::string text = ReadWholeFile(output_);
      const std::size_t at = text.find(key);
      const std::size_t end = at == std::string::npos ? at : text.find('\n', at);
      if (end != std::string::npos)
        path_ = text.substr(at + key.size(), end - at - key.size());
    }
  }
  // The child is stopped with SIGTERM and then reaped with waitpid. If fork failed, pid_ is -1 and
  // nothing is done.
  ~Simulator() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Path() const { return path_; }

 private:
  TempFolder folder_;
  std::string output_;
  pid_t pid_ = -1;
  std::string path_;
};

struct FindCase {
  const char* timer;  // --timer of the simulator
  const char* model;  // as detect-timer names it
};

// Makes gtest name a failing parameter by its timer rather than by raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.timer;
}

class DetectTimer : public ::testing::TestWithParam<FindCase> {};

TEST_P(DetectTimer, FindsTheModelAmongThreePorts) {
  const FindCase& c = GetParam();
  // Ports are opened before and after the simulator, so the simulator's port is the middle of the
  // three paths passed to the command.
  SilentPort before;
  Simulator sim({"--timer", c.timer, "--lanes", "4"});
  SilentPort after;
  ASSERT_FALSE(sim.Path().empty());
  // The five-second limit covers the whole CLI run, from start to exit.
  const auto start = std::chrono::steady_clock::now();
  const CliResult result = RunCli({"detect-timer", before.path, sim.Path(), after.path});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // The listing must start with the first port, in the order given.
  EXPECT_NE(result.out.find("Trying 3 ports:\n  " + before.path + "\n"), std::string::npos)
      << result.out;
  const std::string found = "Found a " + std::string(c.model) + " on " + sim.Path() + "\n";
  EXPECT_NE(result.out.find(found), std::string::npos) << result.out;
  // Nothing is found on the silent ports.
  EXPECT_EQ(result.out.find("Found a"), result.out.rfind("Found a")) << result.out;
  EXPECT_LT(took, std::chrono::seconds(5));
}

INSTANTIATE_TEST_SUITE_P(
    EveryModelThatAnswers, DetectTimer,
    ::testing::Values(FindCase{"MicroWizard", "FastTrack K3"}, FindCase{"TheJudge", "TheJudge"},
                      FindCase{"SmartLine", "Champ (SmartLine)"},
                      FindCase{"Champ SRM", "Champ SRM"}, FindCase{"Derby Magic", "Derby Magic"},
                      FindCase{"Derby Magic 9600", "Derby Magic 9600"}, FindCase{"PDT", "PDT"},
                      FindCase{"Derby Timer", "Derby Timer"}, FindCase{"Bert Drake", "Bert Drake"},
                      FindCase{"JIT Racemaster", "JIT Racemaster"},
                      FindCase{"SuperTimer II", "SuperTimer II"}));

class DetectByListening : public ::testing::TestWithParam<FindCase> {};

// Unlike the test above, the simulator gets --every 0.7 and the command gets --listen 20. The
// model must be named from what arrives after the prompt to run a car.
TEST_P(DetectByListening, FindsAModelThatCannotBeAskedFromItsResults) {
  const FindCase& c = GetParam();
  Simulator sim({"--timer", c.timer, "--lanes", "4", "--every", "0.7"});
  SilentPort other;
  ASSERT_FALSE(sim.Path().empty());
  const CliResult result = RunCli({"detect-timer", "--listen", "20", other.path, sim.Path()});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("run a car down the track now"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Found a " + std::string(c.model) + " on " + sim.Path() + "\n"),
            std::string::npos)
      << result.out;
}

INSTANTIATE_TEST_SUITE_P(ModelsThatCannotBeAsked, DetectByListening,
                         ::testing::Values(FindCase{"FastTrack P", "FastTrack P"},
                                           FindCase{"NewBold DT8000", "NewBold DT8000"}));

// One port is silent and the other does not exist. The command must still say nothing was found,
// exit with status 1, and name the port it could not open on stderr.
TEST(DetectTimerCommand, NothingFoundIsSaidAndExitsOne) {
  SilentPort port;
  const CliResult result = RunCli({"detect-timer", port.path, "/dev/velmora-no-such-port"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("No timer found."), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("cannot open /dev/velmora-no-such-port"), std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace velmora::testing
