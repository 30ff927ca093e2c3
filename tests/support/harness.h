// Running the real game on the headless twin: a fresh game in a temporary folder, start-up,
// passes of the main loop, and small writers for the files the game reads.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/state/game_state.h"

constexpr int STILL_RUNNING = -1;

// Runs start-up; STILL_RUNNING when it handed over to the main loop, else the exit status.
int run_start_up();
// Runs passes of the main loop; STILL_RUNNING, or the exit status once the program ended.
int run_passes(int count);

struct BrickSpec {
  int type, x, y;
  std::string cell_text = "b";  // any text but "__" makes a brick
};

struct LevelSpec {
  int field_width = 800, field_height = 600;
  int brick_width = 32, brick_height = 16;
  std::vector<BrickSpec> bricks;  // placed in the first cells, in order; the rest are empty
  std::string backdrop;
};

// The .zor image of a level, written by the game's level writer.
std::string level_bytes(const LevelSpec& level);
void write_file(const std::string& name, const std::string& bytes);
std::string read_file(const std::string& name);

// For a child process only (a death test's): plays on as a player whom permissions bind. A
// process running as root becomes the unprivileged "nobody"; any other stays who it is.
void play_as_an_ordinary_player();
// The same, once the folders and files below `root` are opened to everybody and `unreadable` is
// closed to all.
void become_a_player_who_cannot_read(const std::string& root, const std::string& unreadable);

// A phrase as a test name: "far right, big paddle" becomes FarRightBigPaddle.
std::string test_name_of(const std::string& phrase);

// Names each case of a parameterised test by its `name` field, so ctest lists read
// EachCase/SomeTest.Rule/FarRightBigPaddle.
struct NameOfCase {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return test_name_of(info.param.name);
  }
};

// Each test runs in a fresh temporary folder with a fresh game record and platform.
// While it lives, no file of this process grows past `bytes`, as on a disk with no block left.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    previous_signal_ = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending us
    rlimit limited = before_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, previous_signal_);
  }

 private:
  rlimit before_{};
  void (*previous_signal_)(int) = SIG_DFL;
};

class GameTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes nivo1.zor (and optionally more levels), runs start-up and presses Space on the title screen,
  // so the test starts at the first play frame with the ball resting.
  void start_playing(const std::vector<LevelSpec>& levels);
  std::string folder;
  std::string previous_folder;
};

// The places of an installed game below the test folder: PREFIX/games holds the program,
// PREFIX/share/games/pavolta the bundled levels, home/ the player's folders, start/ the empty
// folder the game is started from, which is the current folder.
class InstalledGameTest : public GameTest {
 protected:
  void SetUp() override;
  // Writes a file, making the folders it lies in.
  void put(const std::string& path, const std::string& bytes);
  // Ends the level played and begins the next one, as clearing it does; STILL_RUNNING, or the
  // exit status when the game ended there.
  int advance_level();
  std::string root;      // the test folder
  std::string program;   // PREFIX/games
  std::string data;      // the bundled levels, ending in '/'
  std::string home;      // the player's home, ending in '/'
  std::string players;   // the player's own levels, ending in '/'
  std::string settings;  // the player's settings, ending in '/'
  std::string start;     // the folder the game is started from, ending in '/'
};

// A level of that width, 480 pixels high, without bricks.
LevelSpec level_of_width(int width);
