// The level tool's pieces: the readable text form a level maker writes (compiled into ".zor",
// and dumped back from one), the checks and the PNG renderer. Level files are read and written
// by the game's own parser and writer (level/level_format.h), so what the tool says the game does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "level/level_format.h"
#include "shell/files/file_names.h"
#include "tools/files/whole_file.h"

// ---- reading level files

// The game's parser over the file's bytes, as the first level of a run (the load that opens the
// screen); a file the game cannot open gets the game's words for that too.
ParsedLevel read_level_file(const std::string& path, std::string& bytes);

// ---- the text form

// Parses a level description; false with "line N: ..." on the first mistake, or with the game's
// own refusal of the file it would make (named file_name there).
bool compile_text(const std::string& text, LevelDescription& level, std::string& error,
                  const std::string& file_name = "nivo1.zor");
// A description that compiles back to original_bytes whenever a description can say it.
std::string dump_text(const LevelDescription& level, const std::string& original_bytes);

// Where the grid's top-left cell lies: the origin under which most plain bricks sit on their own
// cell, (0, 0) when none does.
std::pair<int, int> likely_origin(const LevelDescription& level);

// ---- checks

struct CheckReport {
  std::vector<std::string> findings;  // one line each, for a level maker
  bool cannot_be_cleared = false;
};

// The quick findings: everything worth knowing about a level without playing it; the backdrop
// is looked up as the game looks it up for a level at level_path (beside it, then in
// bundled_folder) and decoded as the game decodes it.
CheckReport check_level(const LevelDescription& level, const std::string& level_path,
                        const std::string& bundled_folder = "");

constexpr int CHECK_FRAME_LIMIT = 200000;  // about 55 minutes of play at 60 frames a second
constexpr int CHECK_STALL_LIMIT = 30000;   // frames without a brick going: the ball is caught in a loop

// Where a long check says how far it has got: one line, rewritten in place (for a terminal), once
// the play has taken `after_ms`, each line starting with `label`.
struct CheckProgress {
  std::FILE* out = nullptr;  // none: nothing is said
  std::string label;
  int after_ms = 1000;
};

// Plays the level alone on the headless twin with the scripted player that keeps the paddle under
// the ball; reports the frames it took, or that it was not cleared (cannot_be_cleared then). No
// frame is drawn: nobody looks at them, and play does not depend on them.
void check_by_playing(const LevelDescription& level, CheckReport& report, int frame_limit = CHECK_FRAME_LIMIT,
                      int stall_limit = CHECK_STALL_LIMIT, const CheckProgress& progress = {});

// Writes the level as nivo1.zor into a new temporary folder, lets prepare add to that folder, and
// runs `run` there on a fresh headless twin and game record; the folder is removed afterwards.
// false, with what went wrong in trouble, when no such folder could be had.
bool in_scratch_game(const LevelDescription& level, std::string& trouble,
                     const std::function<void(const std::filesystem::path& scratch)>& prepare,
                     const std::function<void()>& run);

// The levels and backdrops that come with the game, found from the tool's own folder as the game
// finds them from its own.
std::string tool_bundled_folder();

// ---- pictures

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row-major
};

// The first frame of play, composed by the game itself on the headless twin: the backdrop found
// as the game finds it, stars, bricks, atoms, the paddle under the centred pointer and the ball
// resting on it (the headless twin draws no text). An empty picture, with trouble said, when the
// game could not be run.
RgbImage render_level(const LevelDescription& level, const std::string& level_path, const std::string& bundled_folder,
                      std::string& trouble);
// An 8-bit RGB PNG, written by the asset generator's PNG writer.
std::string encode_png(const RgbImage& image);

// A regular file's bytes; ok is false for a file that cannot be read, one larger than the game ever
// reads (FILE_READ_LIMIT), and anything else of that name (a FIFO, folder or device is never opened).
std::string read_whole_file(const std::string& path, bool& ok);
// Files are written with write_whole_file (tools/files/whole_file.h): whole, or the old one left as it was.

// ---- level sets

// A level set is one folder: nivo1.zor ... nivoN.zor, their sources and backdrops, and set.txt.
constexpr const char* SET_DESCRIPTION_FILE = "set.txt";
constexpr std::size_t MAX_SET_MEMBERS = 1000;
constexpr std::size_t MAX_SET_FILE_BYTES = std::size_t(64) << 20;  // a 4096 x 4096 BMP backdrop fits
constexpr std::size_t MAX_SET_BYTES = std::size_t(256) << 20;

struct SetMember {
  std::string name;   // a bare file name inside the set's folder
  std::string bytes;  // the file's contents
};

// A bare name that stays inside the folder: no '/', '\', ':', control byte, leading '.', or "..".
bool set_member_name_allowed(const std::string& name);
// What a set may hold, the same for pack and unpack, so that pack never makes an archive unpack
// refuses: "" when `count` files are not too many, else the refusal.
std::string set_count_refusal(std::size_t count);
// "" for a member of that name and size, `total` bytes coming before it (raised by its size);
// else the refusal (a name that leaves the folder, a file or a set too large).
std::string set_member_refusal(const std::string& name, std::size_t size, std::size_t& total);
// The set's files in a folder: set.txt, every nivoN.zor (each read by the game's parser) with its
// nivoN.txt source, and the backdrops the levels name that lie beside them; false with the reason.
bool collect_set(const std::string& folder, std::vector<SetMember>& members, std::string& error);
// A ZIP archive of the members, deflated where that saves room, the same bytes for the same set.
std::string pack_set(const std::vector<SetMember>& members);
// The members of a ZIP archive; false with the reason for a damaged archive, one too large, or a
// name that would leave the folder.
bool unpack_set(const std::string& archive, std::vector<SetMember>& members, std::string& error);
// "" when every level among the members is one the game plays and nivo1.zor is there; else why not.
std::string check_set_levels(const std::vector<SetMember>& members);

// ---- links
// A backdrop name a link may carry: a bare name of a picture among the game's own (bundled_folder
// and its level sets' folders).
bool is_game_backdrop(const std::string& backdrop, const std::string& bundled_folder);
