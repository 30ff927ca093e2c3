// Level sets: a folder holding nivo1.zor ... nivoN.zor, their backdrops and an optional set.txt
// (its name, its author and one line about it). The bundled levels are one set; `--levels`
// plays another from any folder, and the record of the highest level reached is kept for each
// set on its own, so that switching sets loses no one's progress.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/files/file_names.h"
#include "shell/files/game_files.h"
#include "shell/state/game_state.h"

namespace {

const char* const SET_DESCRIPTION = "set.txt";
constexpr std::size_t SET_TEXT_LIMIT = 200;  // bytes of a set.txt line shown in the list
constexpr std::size_t RECORD_NAME_LIMIT = 40;

std::string as_folder(const std::string& path) { return path.empty() || path.back() == '/' ? path : path + "/"; }

bool holds_first_level(const std::string& folder) {
  return file_exists((as_folder(folder) + level_file_name_for(1)).c_str()) == 1;
}

// The folders other sets are found in: the player's own, then those shipped beside the bundled levels.
std::vector<std::string> set_roots() {
  std::vector<std::string> roots;
  const std::string players = player_levels_folder();
  if (!players.empty()) roots.push_back(players + SETS_FOLDER);
  roots.push_back(game.data_folder + SETS_FOLDER);
  return roots;
}

int level_count(const std::string& folder) {
  int count = 0;
  while (file_exists((as_folder(folder) + level_file_name_for(count + 1)).c_str()) == 1) ++count;
  return count;
}

// A line of set.txt as it may go to a terminal: no control bytes or broken characters (a
// downloaded set could hide terminal commands in them), cut at a whole character.
std::string printable(std::string line) {
  if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  if (line.size() <= SET_TEXT_LIMIT) return printable_text(line);
  std::size_t cut = SET_TEXT_LIMIT;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return printable_text(line.substr(0, cut)) + "…";
}

std::vector<std::string> set_description(const std::string& folder) {
  std::vector<std::string> lines;
  const int file = file_open_read((as_folder(folder) + SET_DESCRIPTION).c_str());
  if (file == 0) return lines;
  for (int i = 0; i < 3; ++i) lines.push_back(printable(file_read_line(file)));
  file_close(file);
  return lines;
}

std::string folder_name(const std::string& folder) {
  std::string name = folder;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// FNV-1a over the first level's bytes: two sets in folders of the same name keep their own record.
uint32_t first_level_digest(const std::string& folder) {
  uint32_t digest = 2166136261u;
  const int file = file_open_read((as_folder(folder) + level_file_name_for(1)).c_str());
  if (file == 0) return digest;
  for (long long left = file_length(file); left > 0; --left) {
    digest ^= static_cast<uint8_t>(file_read_int8(file));
    digest *= 16777619u;
  }
  file_close(file);
  return digest;
}

void print_set(const std::string& title, const std::string& author, const std::string& about, int levels,
               const std::string& command, const std::string& folder) {
  // Set folders are named by whoever made the set: they are shown as set.txt is.
  std::printf("  « %s »", title.c_str());
  if (!author.empty()) std::printf(", par %s", author.c_str());
  std::printf(", %d niveau%s : %s\n", levels, levels > 1 ? "x" : "", printable_text(command).c_str());
  if (!about.empty()) std::printf("      %s\n", about.c_str());
  std::printf("      %s\n", folder.empty() ? "./" : printable_text(folder).c_str());
}

void print_found_set(const std::string& name, const std::string& folder) {
  std::vector<std::string> about = set_description(folder);
  about.resize(3);
  print_set(about[0].empty() ? printable_text(name) : about[0], about[1], about[2], level_count(folder),
            "pavolta --levels " + name, as_folder(folder));
}

}  // namespace

std::string find_level_set(const std::string& wanted) {
  if (wanted.empty()) return "";
  if (holds_first_level(wanted)) return as_folder(wanted);
  if (wanted.find('/') != std::string::npos || wanted == "." || wanted == "..") return "";
  for (const std::string& root : set_roots())
    if (holds_first_level(root + wanted)) return root + wanted + "/";
  return "";
}

void choose_level_set() {
  // The bundled levels named as a set are still the bundled set, with the player's own levels;
  // decided before the choice is kept, as a recording keeps no folder as the player's machine names it.
  if (game.level_set_folder == as_folder(game.data_folder)) game.level_set_folder = "";
  // A recorded game keeps the set it was played with, so that its replay, here or anywhere, plays that set too.
  game.level_set_folder = platform_command_choice(game.level_set_folder);
  if (game.level_set_folder.empty()) return;
  if (game.level_set_folder == as_folder(game.data_folder)) return;  // a recording of an earlier version
  char digest[9];
  std::snprintf(digest, sizeof digest, "%08x", unsigned(first_level_digest(game.level_set_folder)));
  std::string name;
  for (const char c : folder_name(game.level_set_folder).substr(0, RECORD_NAME_LIMIT)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    name += plain ? c : '_';
  }
  game.level_set_record = "reprise-" + name + "-" + digest + ".txt";
  game.data_folder = game.level_set_folder;
  game.player_level_folder = "";
}

void list_level_sets() {
  find_game_files();
  std::printf("Jeux de niveaux :\n");
  print_set("Pavolta", "", "les niveaux du jeu", level_count(game.data_folder), "pavolta", game.data_folder);
  for (const std::string& root : set_roots())
    for (const std::string& name : folders_inside(root.c_str()))
      if (holds_first_level(root + name)) print_found_set(name, root + name);
  std::printf(
      "Pour jouer un jeu : pavolta --levels NOM (ou le dossier de ses niveaux).\n"
      "Vos jeux se rangent dans %s%s, un dossier chacun.\n",
      player_levels_folder().empty() ? "(inconnu)/" : player_levels_folder().c_str(), SETS_FOLDER);
  std::fflush(stdout);
}
