// Where the game finds its files. Started from a folder of levels it plays that folder; started
// from elsewhere it plays the levels beside the program, or, once installed, the data folder that
// lies beside the program's folder, with the player's own levels and settings in their home.
#include "shell/files/game_files.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/files/file_names.h"
#include "shell/state/game_state.h"

// From the installed program's folder to the installed levels, e.g. "../share/games/pavolta".
#ifndef PAVOLTA_DATA_FROM_PROGRAM
#define PAVOLTA_DATA_FROM_PROGRAM "../share/games/pavolta"
#endif

namespace {

const char* const FIRST_LEVEL = "nivo1.zor";
const char* const APPLICATION_FOLDER = "pavolta/";

bool file_present(const std::string& path) { return file_exists(path.c_str()) == 1; }

// "a/./b/../c" as "a/c", so the names the player reads in a box are the ones he would type.
// The program's folder comes with every link resolved, so dropping ".." this way is exact.
std::string tidy_path(const std::string& path) {
  std::string tidy;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      const std::size_t last = tidy.rfind('/');
      if (last != std::string::npos && tidy.substr(last + 1) != "..")
        tidy.erase(last);
      else
        tidy += "/..";
    } else if (!part.empty() && part != ".") {
      tidy += "/" + part;
    }
    start = end + 1;
  }
  if (path.empty() || path[0] != '/') tidy.erase(0, 1);  // a relative path stays relative
  return tidy.empty() ? "/" : tidy;
}

std::string as_folder(const std::string& path) { return path.empty() || path.back() == '/' ? path : path + "/"; }

// "/home/..." or, as Windows names them, "C:/Users/...": the same answer on every system, so a
// game recorded on one asks the same questions when replayed on the other.
bool absolute_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return true;
  const bool drive = path.size() > 2 && path[1] == ':' && ((path[0] | 32) >= 'a' && (path[0] | 32) <= 'z');
  return drive && (path[2] == '/' || path[2] == '\\');
}

// The desktop's per-user base folder: the variable when it holds an absolute path, else the home
// folder's default; "" when neither is known.
std::string user_folder(const char* variable, const char* below_home) {
  const std::string value = environment_value(variable);
  if (absolute_path(value)) return as_folder(value);
  const std::string home = environment_value("HOME");
  if (!absolute_path(home)) return "";
  return as_folder(home) + below_home;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

std::string bundled_folder_of(const std::string& program, const std::string& data_from_program) {
  if (program.empty()) return "";
  const std::string beside_program = as_folder(program);
  if (file_present(beside_program + FIRST_LEVEL)) return beside_program;  // the build tree
  return as_folder(tidy_path(beside_program + data_from_program));
}

std::string installed_data_folder() {
  const std::string program = program_folder();
  if (program.empty()) return "";
  return as_folder(tidy_path(as_folder(program) + PAVOLTA_DATA_FROM_PROGRAM));
}

std::string player_settings_folder() {
  const std::string base = user_folder("XDG_CONFIG_HOME", ".config/");
  return base.empty() ? "" : base + APPLICATION_FOLDER;
}

std::string player_levels_folder() {
  const std::string base = user_folder("XDG_DATA_HOME", ".local/share/");
  return base.empty() ? "" : base + APPLICATION_FOLDER;
}

namespace {

void find_bundled_files() {
  game.data_folder = "";
  game.player_level_folder = "";
  game.unreadable_levels_told.clear();
  game.refused_backdrops_told.clear();
  game.settings_folder = "";
  game.files_installed = 0;
  game.bundled_folder = "";               // asked for only by a level without its own backdrop
  if (file_present(FIRST_LEVEL)) return;  // a folder of levels: played as it is

  const std::string program = program_folder();
  if (program.empty()) return;
  const std::string beside_program = as_folder(program);
  if (file_present(beside_program + FIRST_LEVEL)) {
    // The build tree: as if started from the program's own folder.
    game.data_folder = beside_program;
    game.settings_folder = beside_program;
    return;
  }
  const std::string installed = installed_data_folder();
  const std::string players = player_levels_folder();
  if (!file_present(installed + FIRST_LEVEL) && (players.empty() || !file_present(players + FIRST_LEVEL))) return;
  game.data_folder = installed;
  game.player_level_folder = players;
  game.settings_folder = player_settings_folder();
  game.files_installed = 1;
}

}  // namespace

void find_game_files() { find_bundled_files(); }

std::string settings_file_path(const std::string& name) {
  if (game.files_installed == 0) return game.settings_folder + name;
  // Without a home folder there is nowhere to keep a setting: the open fails and says so.
  if (game.settings_folder.empty() || !make_folder(game.settings_folder.c_str())) return "";
  return game.settings_folder + name;
}

std::string level_file_path(const std::string& name) {
  if (name.empty() || name[0] == '/') return name;
  if (game.player_level_folder.empty()) return game.data_folder + name;
  const std::string players = game.player_level_folder + name;
  const int there = file_exists(players.c_str());
  if (there == 1) return players;
  // A level of the player's that he may not read is passed over for the game's own, and he is
  // told once, on standard error, why his level is not the one played.
  std::vector<std::string>& told = game.unreadable_levels_told;
  if (there == FILE_UNREADABLE && std::find(told.begin(), told.end(), players) == told.end()) {
    told.push_back(players);
    std::fprintf(stderr, "pavolta : %s ne peut pas être lu, il est laissé de côté\n", players.c_str());
  }
  return game.data_folder + name;
}

std::string bundled_level_instead(const std::string& path, const std::string& name, const std::string& refusal) {
  if (game.player_level_folder.empty() || path != game.player_level_folder + name) return "";
  const std::string bundled = game.data_folder + name;
  if (file_exists(bundled.c_str()) != 1) return "";
  std::vector<std::string>& told = game.unreadable_levels_told;
  if (std::find(told.begin(), told.end(), path) == told.end()) {
    told.push_back(path);
    std::string reason;
    for (char c : refusal) reason += c == '\n' ? ' ' : c;  // one line, as the terminal shows it
    std::fprintf(stderr, "pavolta : %s est refusé, le niveau du jeu est joué à sa place (%s)\n", path.c_str(),
                 reason.c_str());
  }
  return bundled;
}

std::string find_backdrop(const std::string& level_path, const std::string& backdrop,
                          const std::string& bundled_folder) {
  if (backdrop.empty() || !backdrop_name_refusal(backdrop).empty()) return "";
  // Beside the level: the bare name when the level lies in the current folder.
  const std::string beside_level = folder_of(level_path) + backdrop;
  if (file_present(beside_level) || bundled_folder.empty()) return beside_level;
  // A level of the player's, or a copy of a bundled one, may use a bundled backdrop without copying it,
  // or one of the sets that come with the game (a level sent in a link names those too).
  const std::string bundled = bundled_folder + backdrop;
  if (file_present(bundled)) return bundled;
  for (const char* set : SHIPPED_SETS) {
    const std::string in_set = bundled_folder + SETS_FOLDER + set + "/" + backdrop;
    if (file_present(in_set)) return in_set;
  }
  return beside_level;
}

namespace {

// A backdrop the game will not show: the player is told why once, and nothing is read.
std::string left_aside(const std::string& backdrop, const std::string& refusal) {
  std::vector<std::string>& told = game.refused_backdrops_told;
  if (std::find(told.begin(), told.end(), backdrop) == told.end()) {
    told.push_back(backdrop);
    std::fprintf(stderr, "pavolta : %s\n", refusal.c_str());
  }
  return "";
}

}  // namespace

std::string backdrop_file_path(const std::string& level_path, const std::string& backdrop) {
  // A name that leads out of the level's folder is never looked at, so a set from someone else
  // cannot show, or have a recorded game carry, any other file of the player's.
  const std::string refusal = backdrop_name_refusal(backdrop);
  if (!refusal.empty()) return left_aside(backdrop, refusal);
  const std::string beside_level = find_backdrop(level_path, backdrop, "");
  if (backdrop.empty()) return beside_level;
  const int there = file_exists(beside_level.c_str());
  if (there == 1) return beside_level;
  // A device or a FIFO is not even opened; a folder of that name is no picture either.
  if (there == FILE_NOT_REGULAR) return left_aside(beside_level, backdrop_kind_refusal(backdrop));
  // Where the game's own backdrops are is asked only now, so a game whose levels have their
  // backdrops beside them asks the file system nothing more (and a recorded game holds no more).
  if (game.bundled_folder.empty()) game.bundled_folder = bundled_folder_of(program_folder(), PAVOLTA_DATA_FROM_PROGRAM);
  return find_backdrop(level_path, backdrop, game.bundled_folder);
}

std::string level_file_name_for(int level_number) { return "nivo" + std::to_string(level_number) + ".zor"; }
