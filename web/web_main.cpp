// The browser game's entry point: the desktop game's, and in a replay the report the desktop's
// replay tool prints for it (per level the frames shown, the balls lost and the last frame's
// digest; every Nth frame's digest when asked; the boxes, the sounds, how the replay ended),
// published to the page after every pass and at the end, so that the page's checks can compare
// it with the tool's line for line. Also the unpacking of a level set the player drops on the page, the
// check of a dropped level and the level of a link.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "level/level.h"
#include "level/level_format.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/software/level_link.h"
#include "platform/web/web.h"
#include "shell/state/game_state.h"
#include "shell/files/game_files.h"
#include "shell/main_loop.h"
#include "tools/levels/level_tool.h"

namespace {

struct LevelFigures {
  int number = 0;  // 0: the title screen
  std::string file;
  int frames = 0;
  int balls_lost = 0;
  uint64_t final_digest = 0;
};

std::vector<LevelFigures> figures;
std::vector<uint64_t> every_nth_digest;
long long frames_shown = 0;

// clang-format off
EM_JS(void, page_take_figures, (const char* text), { Module.pavoltaFigures = UTF8ToString(text); });
// ?replay=ADDRESS&frames=N, as the tool's --frames N: also every Nth frame's digest.
EM_JS(int, page_digest_every, (), {
  var every = Number(Module.pavoltaDigestEvery);
  return every > 0 && every <= 100000000 ? Math.floor(every) : 0;
});
// clang-format on

std::string hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", (unsigned long long)value);
  return text;
}

LevelFigures& current_level(bool title) {
  const int number = title ? 0 : game.level_number;
  if (figures.empty() || figures.back().number != number) {
    figures.push_back(LevelFigures{});
    figures.back().number = number;
    figures.back().file = title ? "" : game.level_file_name;
  }
  return figures.back();
}

// The report as the desktop's replay tool prints it; how the replay ended only once it has.
std::string report_text(bool ended) {
  std::string text;
  for (const LevelFigures& level : figures) {
    if (level.number == 0)
      text += "title: " + std::to_string(level.frames) + " frames";
    else
      text += "level " + std::to_string(level.number) + " (" + level.file + "): " + std::to_string(level.frames) +
              " frames, " + std::to_string(level.balls_lost) + (level.balls_lost == 1 ? " ball lost" : " balls lost");
    text += ", final frame " + hex(level.final_digest) + "\n";
  }
  const long long every = page_digest_every();
  for (std::size_t i = 0; i < every_nth_digest.size(); ++i)
    text += "frame " + std::to_string((long long)(i + 1) * every) + ": " + hex(every_nth_digest[i]) + "\n";
  if (!ended) return text;
  const WebReplayNotes& notes = web_replay_notes();
  for (const std::string& box : notes.boxes) text += "box: " + box + "\n";
  text += "sounds: " + std::to_string(notes.sounds) + " played, digest " + hex(notes.sounds_digest) + "\n";
  const ReplayEnd& end = replay_end();
  text += "end: ";
  text += end.refused ? "stopped" : end.ran_out ? "end of the recording" : "the game ended";
  text += " after " + std::to_string(frames_shown) + " frames";
  if (!end.message.empty()) {
    std::string message;
    for (char c : end.message) message += c == '\n' ? std::string("\\n") : std::string(1, c);
    text += " (" + message + ")";
  }
  return text + "\n";
}

void publish_figures() { page_take_figures(report_text(false).c_str()); }
// The game ends its program, whichever way: the whole report.
void publish_report() { page_take_figures(report_text(true).c_str()); }

// A pass that shows no frame and stays on its level has lost the ball and starts the level again.
[[noreturn]] void replay_with_figures() {
  std::atexit(publish_report);
  const int every = page_digest_every();
  start_up();
  for (;;) {
    // The replay viewer's turn (none while the page checks the replay or holds its frame).
    platform_between_passes();
    const bool title = game.loop_entry == TITLE_LOOP || game.title_shown == 0;
    const long long frames_before = replay_end().frames;
    const int level_before = game.level_number;
    run_pass();
    if (replay_end().frames != frames_before) {
      LevelFigures& level = current_level(title);
      level.frames += 1;
      level.final_digest = web_last_frame_digest();
      frames_shown += 1;
      if (every > 0 && frames_shown % every == 0) every_nth_digest.push_back(level.final_digest);
    } else if (!title && game.level_number == level_before) {
      current_level(false).balls_lost += 1;
    }
    publish_figures();
  }
}

// A file of the page's own folders written whole, checked through its close. What must be whole or
// absent (a set) is written into a folder of its own first and renamed into place.
bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace

// A level set dropped on the page (a ZIP archive made by pavolta-levels pack), checked as the level
// tool's unpack checks it, and written whole into `folder` or not at all. "" once it is there,
// else why it was refused.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_unpack_set(const char* archive_file, const char* folder) {
  static std::string refusal;
  bool read = false;
  const std::string archive = read_whole_file(archive_file, read);
  std::vector<SetMember> members;
  refusal = read ? "" : "cannot be read";
  if (read && unpack_set(archive, members, refusal)) refusal = check_set_levels(members);
  if (!refusal.empty()) return refusal.c_str();
  const std::string scratch = std::string(folder) + ".unpacking";
  std::error_code failure;
  std::filesystem::remove_all(scratch, failure);
  std::filesystem::create_directories(scratch, failure);
  for (const SetMember& member : members)
    if (!write_file(scratch + "/" + member.name, member.bytes)) refusal = member.name + " cannot be written";
  if (refusal.empty()) {
    std::filesystem::remove_all(folder, failure);
    std::filesystem::rename(scratch, folder, failure);
    if (failure) refusal = "cannot be kept";
  }
  std::filesystem::remove_all(scratch, failure);
  return refusal.c_str();
}

// A level sent in a link (the page's address with its "#niveau=" fragment): taken out by the
// game's own reader of links into `folder` as nivo1.zor, to be played there as a set of one level.
// "" once it is there, else why the link holds no level. A level the game's loader refuses is put
// there too: the game then says why in its own box, as for any level file.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_open_level_link(const char* link, const char* folder) {
  static std::string refusal;
  std::string bytes, name;
  if (!read_level_link(link ? link : "", bytes, name, refusal)) return refusal.c_str();
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  refusal = write_file(std::string(folder) + "/nivo1.zor", bytes) ? "" : "le niveau du lien ne peut etre ecrit";
  return refusal.c_str();
}

// The name a level's link gives it ("" when none), for the page to show.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_level_link_name(const char* link) {
  static std::string name;
  std::string bytes, refusal;
  read_level_link(link ? link : "", bytes, name, refusal);
  return name.c_str();
}

// The folder the game plays its levels from, ending in '/', for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_data_folder() { return game.data_folder.c_str(); }

// The pointer's height as the game last read it, which the free paddle follows, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int web_pointer_y() { return mouse_y(); }

// The page asks before it keeps a dropped level: the loader's refusal of the file at `path`,
// named `name` as the game names it in its box, or "" when the game would play it. As a first
// level opens the screen, nivo1.zor is also checked as one that does.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pavolta_level_refusal(const char* path, const char* name) {
  static std::string refusal;
  std::ifstream file(path ? path : "", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string level_name = name ? name : "";
  refusal = parse_level(bytes, level_name, 0, false).refusal;
  if (refusal.empty() && level_name == level_file_name_for(1)) refusal = parse_level(bytes, level_name, 0, true).refusal;
  return refusal.c_str();
}

int main(int argument_count, char** arguments) {
  answer_command_line(argument_count, arguments);
  if (recording_mode() == RECORDING_REPLAY) replay_with_figures();
  run_game();
}
