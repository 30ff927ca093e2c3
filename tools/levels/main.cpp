// pavolta-levels: the level maker's tool. compile turns a text description into a ".zor" level,
// dump turns any level back into text, check says what a player would run into and plays the
// level to see that it can be cleared, and render draws the level to a PNG picture.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "tools/levels/level_tool.h"

namespace {

// The usage: on standard output with status 0 when asked for, on standard error with status 2
// after a mistake.
int usage(bool asked = false) {
  std::fprintf(asked ? stdout : stderr,
               "usage: pavolta-levels compile SOURCE.txt OUT.zor\n"
               "       pavolta-levels dump LEVEL.zor\n"
               "       pavolta-levels check LEVEL.zor\n"
               "       pavolta-levels render LEVEL.zor OUT.png\n"
               "       pavolta-levels pack FOLDER SET.zip\n"
               "       pavolta-levels unpack SET.zip FOLDER\n"
               "       pavolta-levels edit LEVEL.zor|LEVEL.txt\n"
               "       pavolta-levels --help\n");
  return asked ? 0 : 2;
}

// An output that could not be put in place; the file of that name, if any, is as it was.
int not_written(const std::string& out, int failure) {
  std::fprintf(stderr, "%s: cannot be written: %s\n", out.c_str(), std::strerror(failure));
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
  if (!ok) error = "cannot be read";
  if (!ok || !compile_text(text, level, error, std::filesystem::path(out).filename().string())) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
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
  if (!load(path, level, bytes, error)) {
    std::cout << path << ": refused: " << error << "\n";
    return 1;
  }
  CheckReport report = check_level(level, path, tool_bundled_folder());
  for (const std::string& line : report.findings) std::cout << path << ": " << line << "\n";
  // Playing takes up to a few seconds; the quick findings are out first, and a level they already
  // show cannot be cleared is not played.
  if (report.cannot_be_cleared) return 1;
  std::cout.flush();
  const std::size_t quick = report.findings.size();
  // A large level can take seconds: a terminal is told how far the play has got.
  CheckProgress progress;
  if (isatty(STDOUT_FILENO)) progress = {stdout, path + ": ", 1000};
  check_by_playing(level, report, CHECK_FRAME_LIMIT, CHECK_STALL_LIMIT, progress);
  for (std::size_t i = quick; i < report.findings.size(); ++i) std::cout << path << ": " << report.findings[i] << "\n";
  return report.cannot_be_cleared ? 1 : 0;
}

int render(const std::string& path, const std::string& out) {
  LevelDescription level;
  std::string bytes, error;
  if (!load(path, level, bytes, error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::string trouble;
  const RgbImage image = render_level(level, path, tool_bundled_folder(), trouble);
  if (image.pixels.empty()) {
    std::fprintf(stderr, "%s: not drawn: %s\n", path.c_str(), trouble.c_str());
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
    std::fprintf(stderr, "%s: %s\n", folder.c_str(), error.c_str());
    return 1;
  }
  int failure = 0;
  if (!write_whole_file(out, pack_set(members), &failure)) return not_written(out, failure);
  return 0;
}

// Every member is checked before the first file is written, so a refused archive leaves the
// folder as it was; each file then goes in under a temporary name and is renamed into place.
int unpack(const std::string& archive_path, const std::string& folder) {
  bool ok = false;
  const std::string archive = read_whole_file(archive_path, ok);
  std::vector<SetMember> members;
  std::string error = ok ? "" : "cannot be read";
  if (ok && unpack_set(archive, members, error)) error = check_set_levels(members);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", archive_path.c_str(), error.c_str());
    return 1;
  }
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  for (const SetMember& member : members) {
    const std::string path = folder + "/" + member.name, scratch = path + ".unpacking";
    if (!write_whole_file(scratch, member.bytes) || (std::filesystem::rename(scratch, path, failure), failure)) {
      std::filesystem::remove(scratch, failure);
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

#ifndef TOOL_TO_EDITOR
#define TOOL_TO_EDITOR "."
#endif

// The editor is a program of its own, on the game's window platform; the tool hands over to it.
int edit(char* level) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = self.parent_path();
  for (const std::filesystem::path& editor :
       {folder / "pavolta-level-editor", folder / TOOL_TO_EDITOR / "pavolta-level-editor"}) {
    if (!std::filesystem::is_regular_file(editor, error)) continue;
    const std::string program = editor.string();
    char* arguments[] = {const_cast<char*>(program.c_str()), level, nullptr};
    execv(program.c_str(), arguments);
  }
  std::fprintf(stderr, "pavolta-levels: the level editor (pavolta-level-editor) is not installed beside the tool\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return usage(true);
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command == "compile" && argc == 4) return compile(argv[2], argv[3]);
  if (command == "dump" && argc == 3) return dump(argv[2]);
  if (command == "check" && argc == 3) return check(argv[2]);
  if (command == "render" && argc == 4) return render(argv[2], argv[3]);
  if (command == "pack" && argc == 4) return pack(argv[2], argv[3]);
  if (command == "unpack" && argc == 4) return unpack(argv[2], argv[3]);
  if (command == "edit" && argc == 3) return edit(argv[2]);
  return usage();
}
