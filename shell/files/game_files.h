// Where the game's files are: the folders found once at start-up, the level files and their
// backdrops, the level sets, the record of the highest level reached and the command line that
// chooses among them. It reads the disk through the platform's file service only and calls
// nothing of the game above it, so the loader and the title call down to it.
#pragma once

#include <string>

// ---- where the game's files are
// "nivo" + number + ".zor".
std::string level_file_name_for(int level_number);
// The game's settings files, kept in the settings folder; every one of them is named to the platform at start-up.
inline constexpr const char* SPEED_FILE_NAME = "vitesse.txt";    // the ball speed, one signed byte
inline constexpr const char* REPRISE_FILE_NAME = "reprise.txt";  // the highest level reached, a line of digits
inline constexpr const char* SOUND_FILE_NAME = "son.txt";        // the sound switch: "0" off, anything else on
// --version and --help print and end the program with status 0; --record FILE and --replay FILE
// start recording or replaying and return, or end it with status 1 when they cannot; anything
// else prints the usage to standard error and ends it with status 2; without arguments it returns.
void answer_command_line(int argument_count, char** arguments);
// Decides, once at start-up, which folder the levels come from and where the settings are kept.
void find_game_files();
// The full name to open for a settings file (e.g. "vitesse.txt"); its folder is created when
// missing. "" when there is nowhere to keep it, so that opening it fails.
std::string settings_file_path(const std::string& name);
// Where a level file (e.g. "nivo3.zor") is read from: the player's own folder first, then the
// game's; the bare name when the game plays the current folder.
std::string level_file_path(const std::string& name);
// A level of the player's that the loader refused (`refusal`, the box's text) and that the game
// has one of its own for: that one's full name, after saying once on standard error why the
// player's is passed over. "" when `path` is no level of the player's or the game has none.
std::string bundled_level_instead(const std::string& path, const std::string& name, const std::string& refusal);
// A level's backdrop picture: find_backdrop among the game's own backdrops; a refused name is said
// once on standard error and gives "", so nothing is read.
std::string backdrop_file_path(const std::string& level_path, const std::string& backdrop);
// Where a backdrop named by the level at level_path is read from: beside the level when it is
// there, else in bundled_folder when it is there, else beside the level (where it will be
// missing); "" for a name backdrop_name_refusal refuses. The game and the level tool both look it up here.
std::string find_backdrop(const std::string& level_path, const std::string& backdrop,
                          const std::string& bundled_folder);
// The folder of the levels and backdrops that come with a program living in `program`: that
// folder itself when it holds nivo1.zor (the build tree), else data_from_program taken from it;
// "" when the program's folder is unknown.
std::string bundled_folder_of(const std::string& program, const std::string& data_from_program);
// The installed game's folders for this player, ending in '/'; "" when unknown.
std::string installed_data_folder();
std::string player_settings_folder();
std::string player_levels_folder();

// ---- level sets
// The folder of level sets, below the game's own levels and the player's.
inline constexpr const char* SETS_FOLDER = "sets/";
// The sets that come with the game, each in its folder below the game's levels.
inline constexpr const char* SHIPPED_SETS[] = {"eclair"};
// The folder of the set a player names: a folder holding nivo1.zor, or the name of a set in the
// player's sets folder or among those shipped with the game; "" when there is none.
std::string find_level_set(const std::string& wanted);
// Plays the chosen set instead of the bundled levels, with a record of its own; start-up runs it
// right after find_game_files.
void choose_level_set();
// Prints the bundled levels and every set found, with names, authors and level counts.
void list_level_sets();

// ---- the level to continue from
// The name of the record of the highest level reached: reprise.txt, or the level set's own.
std::string reprise_file_name();
// Where the record of the highest level reached is kept.
std::string reprise_file_path();
// continue_record from that file (0 when missing, empty or not a plain number) and continue_level, the record when it
// is above 1 and its level file exists.
void read_continue_level();
// Raises the record to level_number when that is higher, writing the file only then.
void note_level_reached();
