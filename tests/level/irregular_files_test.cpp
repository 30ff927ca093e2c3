// Names that are not regular files: a FIFO, a folder, devices and a socket as the level file, as
// the backdrop, as the speed file, as the level tool's backdrop and as its source. Each is
// refused at once; the game runs in a child process with a time bound, so a reader that blocks
// fails instead of hanging.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "level/level.h"
#include "platform/platform.h"
#include "shell/settings.h"
#include "tests/level/fixtures.h"
#include "tests/support/harness.h"

namespace {

enum SpecialKind { KIND_FIFO, KIND_FOLDER, KIND_ENDLESS_DEVICE, KIND_EMPTY_DEVICE, KIND_SOCKET };

struct SpecialCase {
  const char* name;
  SpecialKind kind;
};

const SpecialCase SPECIAL_CASES[] = {
    {"Fifo", KIND_FIFO},
    {"Folder", KIND_FOLDER},
    {"EndlessDevice", KIND_ENDLESS_DEVICE},
    {"EmptyDevice", KIND_EMPTY_DEVICE},
    {"Socket", KIND_SOCKET},
};

void PrintTo(const SpecialCase& special, std::ostream* out) { *out << special.name; }

// Makes `name` in the current folder a file of this kind; the devices are links to the system's.
void make_special(const std::string& name, SpecialKind kind) {
  switch (kind) {
    case KIND_FIFO:
      ASSERT_EQ(mkfifo(name.c_str(), 0644), 0) << std::strerror(errno);
      break;
    case KIND_FOLDER:
      ASSERT_EQ(mkdir(name.c_str(), 0755), 0) << std::strerror(errno);
      break;
    case KIND_ENDLESS_DEVICE:
      ASSERT_EQ(symlink("/dev/zero", name.c_str()), 0) << std::strerror(errno);
      break;
    case KIND_EMPTY_DEVICE:
      ASSERT_EQ(symlink("/dev/null", name.c_str()), 0) << std::strerror(errno);
      break;
    case KIND_SOCKET: {
      const int socket_descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(socket_descriptor, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
      ASSERT_EQ(bind(socket_descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
          << std::strerror(errno);
      close(socket_descriptor);  // the socket's name stays in the folder
      break;
    }
  }
}

constexpr int BOUND_SECONDS = 15;
const char* const OUTCOME_FILE = "outcome.txt";

// Runs `body` in a child process; its outcome is the text it returns, or "hung" when it has not
// ended within the bound (the child is then killed).
std::string outcome_within_bound(const std::function<std::string()>& body) {
  std::remove(OUTCOME_FILE);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    std::string outcome;
    try {
      outcome = body();
    } catch (const HeadlessExit& exit) {
      outcome = "exit " + std::to_string(exit.status);
    } catch (...) {
      outcome = "unexpected exception";
    }
    write_file(OUTCOME_FILE, outcome);
    _exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(BOUND_SECONDS);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return "hung";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return read_file(OUTCOME_FILE);
}

std::string boxes_seen() {
  std::string seen;
  for (const BoxRecord& box : bench().boxes) seen += " [" + box.title + ": " + box.text + "]";
  return seen;
}

class SpecialFileTest : public GameTest, public testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialFileTest, AsTheFirstLevelFileEndsTheGameAsAfterTheLastLevel) {
  make_special("nivo1.zor", GetParam().kind);
  const std::string outcome = outcome_within_bound([] {
    const int status = run_start_up();
    return "exit " + std::to_string(status) + boxes_seen();
  });
  EXPECT_EQ(outcome, "exit 0 [ERREUR: c'etait le dernier nivo !!]");
}

TEST_P(SpecialFileTest, AsTheBackdropGivesNoBackdropAndNoMessage) {
  make_special("odd", GetParam().kind);
  write_file("nivo1.zor", header(64, 32, 32, 16) + empty_cells(4) + crlf("odd"));
  const std::string outcome = outcome_within_bound([] {
    game.level_file_name = "nivo1.zor";
    load_level();
    return std::string(picture_surface(BACKDROP_IMAGE) ? "backdrop" : "no backdrop") + boxes_seen();
  });
  EXPECT_EQ(outcome, "no backdrop");
}

TEST_P(SpecialFileTest, AsTheSpeedFileCannotBeOpened) {
  make_special("vitesse.txt", GetParam().kind);
  const std::string outcome = outcome_within_bound([] {
    game.frame_delay = 33;
    read_frame_delay();
    return "delay " + std::to_string(game.frame_delay) + boxes_seen();
  });
  EXPECT_EQ(outcome, "delay 0 [ AIE !!: Le fichier Vitesse ne peut etre ouvert\n ]");
}

TEST_P(SpecialFileTest, AsTheBackdropOfARenderedLevelIsLeftOut) {
  make_special("odd", GetParam().kind);
  write_file("level.txt", "field 640 480\nbricks 32 16\nbackdrop odd\ngrid\n.1\nend\n");
  const std::string tool = std::string(GAME_FOLDER) + "/pavolta-levels";
  ASSERT_EQ(std::system((tool + " compile level.txt level.zor > out.txt").c_str()), 0);
  // timeout ends a tool that blocks, with status 124.
  const int status = std::system(
      ("timeout " + std::to_string(BOUND_SECONDS) + " " + tool + " render level.zor level.png > out.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << read_file("out.txt");
  EXPECT_EQ(read_file("level.png").substr(0, 4), "\x89PNG");
}

TEST_P(SpecialFileTest, AsTheSourceOfACompiledLevelCannotBeRead) {
  make_special("level.txt", GetParam().kind);
  const std::string tool = std::string(GAME_FOLDER) + "/pavolta-levels";
  // The memory bound ends a tool that reads an endless device into memory, as the time bound ends
  // one that waits on a FIFO (a sanitized tool cannot start under it: the time bound is left).
#if defined(PAVOLTA_SANITIZED)
  const std::string memory_bound = "";
#else
  const std::string memory_bound = "ulimit -v 2000000; ";
#endif
  const int status = std::system(("sh -c '" + memory_bound + "exec timeout " + std::to_string(BOUND_SECONDS) + " " +
                                  tool + " compile level.txt level.zor' > out.txt 2>&1")
                                     .c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << read_file("out.txt");
  EXPECT_EQ(read_file("out.txt"), "level.txt: impossible à lire\n");
}

INSTANTIATE_TEST_SUITE_P(EachKind, SpecialFileTest, testing::ValuesIn(SPECIAL_CASES),
                         [](const testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The tool's peak memory, in KiB, and its exit status, for one command.
struct ToolRun {
  long peak_kib = 0;
  int status = -1;
};

ToolRun run_tool_measured(const std::vector<std::string>& words) {
  ToolRun run;
  const std::string tool = std::string(GAME_FOLDER) + "/pavolta-levels";
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(tool.c_str()));
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child > 0 && wait4(child, &status, 0, &usage) == child) {
    run.peak_kib = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

// A level followed by gigabytes of nothing (a sparse file, cheap on any disk): the game reads no
// more than its limit of it, and so does the tool, whatever it is asked to do with it.
TEST(HugeLevelFile, TheToolReadsNoMoreOfItThanTheGame) {
  char pattern[] = "/tmp/pavolta-huge-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string path = folder + "/nivo1.zor";
  write_file(path, read_file(std::string(GAME_FOLDER) + "/nivo1.zor"));
  std::filesystem::resize_file(path, std::uintmax_t(4) << 30);
  for (const char* command : {"dump", "check"}) {
    SCOPED_TRACE(command);
    const ToolRun run = run_tool_measured({command, path});
    EXPECT_EQ(run.status, 0) << "the level the game plays from that file";
#if !defined(PAVOLTA_SANITIZED)  // a sanitizer keeps freed blocks aside: its peak says nothing of the tool
    EXPECT_LT(run.peak_kib, long(2 * FILE_READ_LIMIT / 1024)) << "KiB at the peak";
#endif
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
