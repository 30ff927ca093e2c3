// The test harness over the headless twin.
#include "tests/support/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "level/level_format.h"
#include "shell/main_loop.h"

// Lets tests drive the game inside their own process and look at the result. The headless platform
// throws HeadlessExit where the program would end, and the run functions turn that into a returned
// status, with STILL_RUNNING (-1) kept apart from a normal exit of 0. The fixtures give each test
// its own current folder, so the relative file names used by the tests and the game meet there.
// Files must be written before start-up runs, and start_playing carries on from there to the first
// play frame.
int run_start_up() {
  try {
    start_up();
  } catch (const HeadlessExit& exit) {
    return exit.status;
  }
  return STILL_RUNNING;
}

// An exit ends the loop at once, so the passes left in count are not run.
int run_passes(int count) {
  try {
    for (int i = 0; i < count; ++i) run_pass();
  } catch (const HeadlessExit& exit) {
    return exit.status;
  }
  return STILL_RUNNING;
}

std::string level_bytes(const LevelSpec& spec) {
  LevelDescription level;
  level.field_width = spec.field_width;
  level.field_height = spec.field_height;
  level.brick_width = spec.brick_width;
  level.brick_height = spec.brick_height;
  level.backdrop = spec.backdrop;
  // A brick's index becomes its cell number: three bricks fill cells 0, 1 and 2, and no entry is
  // made for the others.
  for (std::size_t cell = 0; cell < spec.bricks.size(); ++cell) {
    LevelBrick brick;
    brick.cell = int(cell);
    brick.cell_text = spec.bricks[cell].cell_text;
    brick.type = spec.bricks[cell].type;
    brick.x = spec.bricks[cell].x;
    brick.y = spec.bricks[cell].y;
    level.bricks.push_back(brick);
  }
  return write_level(level);
}

// Other characters are dropped and start a new word; a digit ends the wait for a capital, so "3rd
// ball" gives 3rdBall. Capitals inside a word stay, so HighByte is unchanged. Phrases that differ
// only in punctuation give the same name, and GoogleTest wants names unique within a suite.
std::string test_name_of(const std::string& phrase) {
  std::string name;
  bool word_start = true;
  for (char ch : phrase) {
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    const bool digit = ch >= '0' && ch <= '9';
    if (ch == '\'') continue;  // "brick's" stays one word
    if (!letter && !digit) {
      word_start = true;
      continue;
    }
    name.push_back(letter && word_start && ch >= 'a' ? char(ch - 'a' + 'A') : ch);
    word_start = false;
  }
  return name;
}

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream file(name, std::ios::binary);
  file << bytes;
}

// Gives an empty string when the file cannot be opened, so a caller that must tell missing from
// empty has to check separately.
std::string read_file(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void GameTest::SetUp() {
  // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X's.
  char pattern[] = "/tmp/pavolta-test-XXXXXX";
  folder = mkdtemp(pattern);
  previous_folder = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  headless_reset();
  reset_game_state();
}

void GameTest::TearDown() {
  // Leaves the folder before deleting it, so the process is not left in a directory that is gone.
  std::filesystem::current_path(previous_folder);
  std::filesystem::remove_all(folder);
}

void GameTest::start_playing(const std::vector<LevelSpec>& levels) {
  for (std::size_t i = 0; i < levels.size(); ++i)
    write_file("nivo" + std::to_string(i + 1) + ".zor", level_bytes(levels[i]));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // the first pass branches to the title screen
  bench().keys_held = {KEY_SPACE};
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // Space: level 1 is loaded again
  // Released so that the test's own first pass does not see Space still held.
  bench().keys_held = {};
  ASSERT_EQ(game.loop_entry, LOOP_HEAD);
}

void play_as_an_ordinary_player() {
  // The group goes first: once the user is no longer root, the process may not change it. Status 3
  // makes a death test that expects 0 fail if the switch does not work.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(3);
}

void become_a_player_who_cannot_read(const std::string& root, const std::string& unreadable) {
  namespace fs = std::filesystem;
  fs::permissions(root, fs::perms::all);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : fs::perms(0644));
  // Closed after the loop, which would otherwise open it again, and before the change of user,
  // since only the owner or root may change permissions.
  fs::permissions(unreadable, fs::perms::none);
  play_as_an_ordinary_player();
}

void InstalledGameTest::SetUp() {
  // The base creates the temporary folder and resets the game, and every path below is built on
  // it.
  GameTest::SetUp();
  namespace fs = std::filesystem;
  root = folder;
  for (const char* place : {"prefix/games", "prefix/share/games/pavolta", "home", "start"})
    fs::create_directories(root + "/" + place);
  program = root + "/prefix/games";
  data = root + "/prefix/share/games/pavolta/";
  home = root + "/home/";
  // This folder and the settings folder are only named here, not created; put makes them when a
  // test needs a file there.
  players = home + ".local/share/pavolta/";
  settings = home + ".config/pavolta/";
  start = root + "/start/";
  bench().program_folder = program;
  bench().environment["HOME"] = root + "/home";
  fs::current_path(start);
}

void InstalledGameTest::put(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  write_file(path, bytes);
}

int InstalledGameTest::advance_level() {
  // begin_level takes no argument, so the move to the next level is requested through the game
  // record beforehand.
  game.restart_code = RESTART_NEXT_LEVEL;
  try {
    begin_level();
  } catch (const HeadlessExit& exit) {
    return exit.status;
  }
  return STILL_RUNNING;
}

LevelSpec level_of_width(int width) {
  LevelSpec level;
  level.field_width = width;
  level.field_height = 480;
  return level;
}
