// pavolta-levels: the level maker's tool. compile turns a text description into a ".zor" level,
// dump turns any level back into text, check says what a player would run into and plays the
// level to see that it can be cleared, render draws the level to a PNG picture, and link and
// unlink put a level into an address of the game's page and take it out again.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "platform/platform.h"
#include "platform/software/level_link.h"
#include "platform/software/software.h"
#include "tools/levels/level_tool.h"
#include "tools/words/tool_words.h"

namespace {

// The usage: on standard output with status 0 when asked for, on standard error with status 2
// after a mistake.
int usage(bool asked = false) {
  std::fputs(_("usage: pavolta-levels compile SOURCE.txt OUT.zor\n"
               "       pavolta-levels dump LEVEL.zor\n"
               "       pavolta-levels check LEVEL.zor\n"
               "       pavolta-levels render LEVEL.zor OUT.png\n"
               "       pavolta-levels pack FOLDER SET.zip\n"
               "       pavolta-levels unpack SET.zip FOLDER\n"
               "       pavolta-levels link LEVEL.zor [--site ADDRESS]\n"
               "       pavolta-levels unlink LINK FOLDER\n"
               "       pavolta-levels edit LEVEL.zor|LEVEL.txt\n"
               "       pavolta-levels --help\n"),
             asked ? stdout : stderr);
  return asked ? 0 : 2;
}

// An output that could not be put in place; the file of that name, if any, is as it was.
int not_written(const std::string& out, int failure) {
  std::fprintf(stderr, _("%s: cannot be written: %s\n"), out.c_str(), std::strerror(failure));
  return 1;
}

bool load(const std::string& path, LevelDescription& level, std::string& bytes, std::string& error) {
  const ParsedLevel parsed = read_level_file(path, bytes);
  level = parsed.level;
  error = parsed.refusal;
  return error.empty();
}

int compile(const std::string& source, const std::string& out) {
  bool ok = false;
  const std::string text = read_whole_file(source, ok);
  LevelDescription level;
  std::string error;
  int failure = 0;
  if (!ok) error = _("cannot be read");
  if (!ok || !compile_text(text, level, error, std::filesystem::path(out).filename().string())) {
    std::fprintf(stderr, "%s: %s\n", printable_text(source).c_str(), printable_text(error).c_str());
    return 1;
  }
  if (!write_whole_file(out, write_level(level), &failure)) return not_written(out, failure);
  return 0;
}

int dump(const std::string& path) {
  LevelDescription level;
  std::string bytes, error;
  if (!load(path, level, bytes, error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::cout << dump_text(level, bytes);
  return 0;
}

int check(const std::string& path) {
  LevelDescription level;
  std::string bytes, error;
  if (!load(path, level, bytes, error) || !(error = backdrop_name_refusal(level.backdrop)).empty()) {
    std::cout << fill(_("{1}: refused: {2}"), {printable_text(path), error}) << "\n";
    return 1;
  }
  CheckReport report = check_level(level, path, tool_bundled_folder());
  for (const std::string& line : report.findings) std::cout << printable_text(path) << ": " << line << "\n";
  // Playing takes up to a few seconds; the quick findings are out first, and a level they already
  // show cannot be cleared is not played.
  if (report.cannot_be_cleared) return 1;
  std::cout.flush();
  const std::size_t quick = report.findings.size();
  // A large level can take seconds: a terminal is told how far the play has got.
  CheckProgress progress;
  if (isatty(STDOUT_FILENO)) progress = {stdout, path + ": ", 1000};
  check_by_playing(level, report, CHECK_FRAME_LIMIT, CHECK_STALL_LIMIT, progress);
  for (std::size_t i = quick; i < report.findings.size(); ++i)
    std::cout << printable_text(path) << ": " << report.findings[i] << "\n";
  return report.cannot_be_cleared ? 1 : 0;
}

int render(const std::string& path, const std::string& out) {
  LevelDescription level;
  std::string bytes, error;
  if (!load(path, level, bytes, error) || !(error = backdrop_name_refusal(level.backdrop)).empty()) {
    std::fprintf(stderr, "%s: %s\n", printable_text(path).c_str(), error.c_str());
    return 1;
  }
  std::string trouble;
  const RgbImage image = render_level(level, path, tool_bundled_folder(), trouble);
  if (image.pixels.empty()) {
    std::fprintf(stderr, _("%s: not drawn: %s\n"), path.c_str(), trouble.c_str());
    return 1;
  }
  int failure = 0;
  if (!write_whole_file(out, encode_png(image), &failure)) return not_written(out, failure);
  return 0;
}

int pack(const std::string& folder, const std::string& out) {
  std::vector<SetMember> members;
  std::string error;
  if (!collect_set(folder, members, error)) {
    std::fprintf(stderr, "%s: %s\n", printable_text(folder).c_str(), printable_text(error).c_str());
    return 1;
  }
  int failure = 0;
  if (!write_whole_file(out, pack_set(members), &failure)) return not_written(out, failure);
  return 0;
}

// A member's bytes into a file of the folder being filled; false when they are not all on the
// disk (a full disk shows at the close).
bool write_member(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// A new, empty folder of its own beside `place`, made as any folder is (the set's folder is this one
// renamed); "" when none can be made.
std::string new_folder_beside(const std::filesystem::path& place) {
  std::random_device chance;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".pavolta-unpack-%08x", unsigned(chance()));
    std::error_code failure;
    const std::filesystem::path folder = place.parent_path() / name;
    if (std::filesystem::create_directory(folder, failure) && !failure) return folder.string();
  }
  return "";
}

// Every member is checked before the first file is written, so a refused archive leaves
// everything as it was; the members then go into a new folder beside the set's, which becomes the
// set's folder only once every one is written: whatever fails midway (a full disk, a name the disk
// will not take), the set is there whole or not at all.
int unpack(const std::string& archive_path, const std::string& folder) {
  namespace fs = std::filesystem;
  bool ok = false;
  const std::string archive = read_whole_file(archive_path, ok);
  std::vector<SetMember> members;
  std::string error = ok ? "" : _("cannot be read");
  if (ok && unpack_set(archive, members, error)) error = check_set_levels(members);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", printable_text(archive_path).c_str(), printable_text(error).c_str());
    return 1;
  }
  std::error_code failure;
  const fs::path target = fs::absolute(fs::path(folder).lexically_normal(), failure);
  const fs::path place = target.has_filename() ? target : target.parent_path();
  // A set goes into a folder of its own: another's files are never mixed in or replaced.
  if (fs::exists(fs::symlink_status(place, failure)) &&
      !(fs::is_directory(place, failure) && fs::is_empty(place, failure))) {
    std::fprintf(stderr, _("%s: already exists and is not an empty folder (a set is unpacked into a new folder)\n"),
                 printable_text(folder).c_str());
    return 1;
  }
  // The folders above it that are missing are made, and taken away again if the set cannot be.
  fs::path made = place.parent_path();
  while (!made.parent_path().empty() && made != made.parent_path() && !fs::exists(made.parent_path(), failure))
    made = made.parent_path();
  const bool parents_missing = !fs::exists(place.parent_path(), failure);
  fs::create_directories(place.parent_path(), failure);
  const std::string scratch = new_folder_beside(place);
  bool whole = !failure && !scratch.empty();
  for (std::size_t i = 0; whole && i < members.size(); ++i)
    whole = write_member(scratch + "/" + members[i].name, members[i].bytes);
  if (whole) {
    fs::rename(scratch, place, failure);
    whole = !failure;
  }
  if (whole) return 0;
  fs::remove_all(scratch, failure);
  if (parents_missing) fs::remove_all(made, failure);
  std::fprintf(stderr, _("%s: cannot be written\n"), printable_text(folder).c_str());
  return 1;
}

// A link carries the level file alone: a backdrop of the level's own would have to travel with it,
// and a picture does not fit in an address.
int link_level(const std::string& path, const std::string& site) {
  LevelDescription level;
  std::string bytes, error;
  if (!load(path, level, bytes, error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  if (!level.backdrop.empty() && !is_game_backdrop(level.backdrop, tool_bundled_folder())) {
    std::fprintf(stderr,
                 _("%s: the backdrop %s is not one of the game's: a picture does not fit in a link "
                   "(make the level without a backdrop, or with one of the game's)\n"),
                 printable_text(path).c_str(), printable_text(level.backdrop).c_str());
    return 1;
  }
  const std::string name = std::filesystem::path(path).stem().string();
  std::printf("%s\n", make_level_link(site, name, bytes).c_str());
  return 0;
}

// The level a link carries, checked as the game's loader checks a first level, written as
// nivo1.zor with its text beside it.
int unlink_level(const std::string& link_text, const std::string& folder) {
  std::string bytes, name, refusal;
  if (!read_level_link(link_text, bytes, name, refusal)) {
    std::fprintf(stderr, "pavolta-levels: %s\n", refusal.c_str());
    return 1;
  }
  const ParsedLevel parsed = parse_level(bytes, "nivo1.zor", 0, true);
  if (!parsed.refusal.empty()) {
    std::fprintf(stderr, "pavolta-levels: %s\n", printable_text(parsed.refusal).c_str());
    return 1;
  }
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  const std::string zor = folder + "/nivo1.zor", text = folder + "/nivo1.txt";
  if (!write_whole_file(zor, bytes) || !write_whole_file(text, dump_text(parsed.level, bytes))) {
    std::fprintf(stderr, _("%s: cannot be written\n"), folder.c_str());
    return 1;
  }
  if (!name.empty()) std::printf("%s\n", name.c_str());
  return 0;
}

#ifndef TOOL_TO_EDITOR
#define TOOL_TO_EDITOR "."
#endif

// The editor is a program of its own, on the game's window platform; the tool hands over to it.
int edit(char* level) {
  const std::string folder = live_program_folder();
  for (const std::string& editor :
       {folder + "/pavolta-level-editor", folder + "/" TOOL_TO_EDITOR "/pavolta-level-editor"}) {
    const std::string program = folder.empty() ? "" : runnable_program(editor);
    if (!program.empty()) hand_over_to_program(program, {level});
  }
  std::fputs(_("pavolta-levels: the level editor (pavolta-level-editor) is not installed beside the tool\n"), stderr);
  return 1;
}

}  // namespace

#ifndef PAVOLTA_LOCALE_FROM_PROGRAM
#define PAVOLTA_LOCALE_FROM_PROGRAM "../share/locale"
#endif

int main(int argc, char** argv) {
  tool_words_begin(PAVOLTA_LOCALE_FROM_PROGRAM);
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return usage(true);
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command == "compile" && argc == 4) return compile(argv[2], argv[3]);
  if (command == "dump" && argc == 3) return dump(argv[2]);
  if (command == "check" && argc == 3) return check(argv[2]);
  if (command == "render" && argc == 4) return render(argv[2], argv[3]);
  if (command == "pack" && argc == 4) return pack(argv[2], argv[3]);
  if (command == "unpack" && argc == 4) return unpack(argv[2], argv[3]);
  if (command == "link" && argc == 3) return link_level(argv[2], LEVEL_LINK_SITE);
  if (command == "link" && argc == 5 && std::strcmp(argv[3], "--site") == 0) return link_level(argv[2], argv[4]);
  if (command == "unlink" && argc == 4) return unlink_level(argv[2], argv[3]);
  if (command == "edit" && argc == 3) return edit(argv[2]);
  return usage();
}
