// Drawing a level to a PNG picture: the game itself runs the level on the headless twin, in a
// folder of its own, up to its first frame of play, and that frame is the picture: the backdrop
// as the game finds it, stars, bricks, atoms, and the ball resting on the paddle.
#include <stdlib.h>

#include <filesystem>
#include <functional>

#include "platform/headless/headless.h"
#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "platform/software/software.h"
#include "shell/files/game_files.h"
#include "shell/main_loop.h"
#include "shell/state/game_state.h"
#include "tools/levels/level_tool.h"
#include "tools/player/scripted_player.h"
#include "tools/words/tool_words.h"

bool in_scratch_game(const LevelDescription& level, std::string& trouble,
                     const std::function<void(const std::filesystem::path& scratch)>& prepare,
                     const std::function<void()>& run) {
  namespace fs = std::filesystem;
  // A folder of its own, made afresh: the game writes its speed file beside the level.
  std::error_code error;
  const std::string pattern = make_scratch_folder("pavolta-check");
  const fs::path previous = fs::current_path(error);
  if (error || pattern.empty()) {
    trouble = _("no temporary folder could be made");
    return false;
  }
  const fs::path scratch = pattern;
  write_whole_file((scratch / "nivo1.zor").string(), write_level(level));
  if (prepare) prepare(scratch);
  fs::current_path(scratch, error);
  if (error) {
    fs::remove_all(scratch, error);
    trouble = _("the temporary folder could not be entered");
    return false;
  }
  headless_reset();
  reset_game_state();
  run();
  headless_reset();
  fs::current_path(previous, error);
  fs::remove_all(scratch, error);
  return true;
}

RgbImage render_level(const LevelDescription& level, const std::string& level_path, const std::string& bundled_folder,
                      std::string& trouble) {
  namespace fs = std::filesystem;
  LevelDescription played = level;
  std::error_code error;
  const fs::path backdrop = fs::absolute(find_backdrop(level_path, level.backdrop, bundled_folder), error);
  // A link in the game's folder stands for the backdrop, whatever bytes its name holds.
  const bool has_backdrop = !level.backdrop.empty() && !error;
  played.backdrop = has_backdrop ? "fond" : "";
  RgbImage image;
  bool shown = false;
  const bool ran = in_scratch_game(
      played, trouble,
      [&](const fs::path& scratch) {
        std::error_code failed;
        if (!has_backdrop) return;
        fs::create_symlink(backdrop, scratch / "fond", failed);
        // Where no link may be made (Windows, without the right to make one), a copy stands in.
        if (failed) fs::copy_file(backdrop, scratch / "fond", failed);
      },
      [&] {
        if (!start_game_from_title()) return;
        // The game's window starts with the pointer at its centre, and the paddle follows it.
        input_front().pointer_x = platform_screen_width() / 2;
        input_front().pointer_y = platform_screen_height() / 2;
        const int flips = bench().flips;
        try {
          run_pass();
        } catch (const HeadlessExit&) {
          return;
        }
        if (bench().flips == flips) return;
        const Surface& frame = shown_frame();
        image = RgbImage{frame.width, frame.height, frame.pixels};
        shown = true;
      });
  if (ran && !shown) trouble = _("the game did not show a frame of play");
  return image;
}
