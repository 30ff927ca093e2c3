// What the level tool tells a level maker about a level: bricks that can never be cleared,
// bricks outside the field or hidden at its edges, overlapping groups, the screen the level
// opens, the speed boost, a backdrop the game will not show, and how long play takes to clear it.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>

#include "platform/headless/headless.h"
#include "platform/software/software.h"
#include "shell/files/game_files.h"
#include "shell/state/game_state.h"
#include "tools/levels/brick_edges.h"
#include "tools/levels/level_tool.h"
#include "tools/player/scripted_player.h"
#include "tools/words/tool_words.h"

namespace {

// The paddle's row above the field's bottom and the room the ball needs above it to be met.
constexpr int PADDLE_ROOM = PADDLE_LIFT + 100;
// Caps the lists of both the overlap groups and the findings kept by kind; what goes past it is
// given as a number, so eight alike bricks are shown as five and "3 more".
constexpr int GROUP_CELLS_SHOWN = 5;

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string where(const LevelBrick& b) {
  return fill(_("brick in cell {1} (type {2} at {3}, {4})"),
              {std::to_string(b.cell), std::to_string(b.type), std::to_string(b.x), std::to_string(b.y)});
}

// The comparisons are strict, so bricks that merely touch do not overlap: at width 32, bricks at x
// 0 and x 32 fail on 32 < 0 + 32. Both are taken to have the level's one brick size.
bool overlap(const LevelBrick& a, const LevelBrick& b, int width, int height) {
  return a.x < b.x + width && b.x < a.x + width && a.y < b.y + height && b.y < a.y + height;
}

void check_screen(const LevelDescription& level, CheckReport& report) {
  // The -1 stands where a trim to keep would go, so a negative result tells a missing table entry
  // from a real trim of 0.
  const int trim = height_trim_for(level.field_width, level.brick_height, -1);
  if (trim < 0) {
    report.findings.push_back(fill(_("note: the height-trim table has no entry for a {1}-wide field with {2}-high "
                                     "bricks: the screen keeps the trim of the level before (0 as the first level)"),
                                   {std::to_string(level.field_width), std::to_string(level.brick_height)}));
  } else {
    report.findings.push_back(
        fill(_("screen: as the first level this opens {1} x {2} (height trim {3})"),
             {std::to_string(level.field_width), std::to_string(level.field_height - trim), std::to_string(trim)}));
  }
  if (level.brick_width != 32 || level.brick_height != 16)
    report.findings.push_back(fill(_("note: bricks are {1} x {2}; the pictures are 32 x 16 and the ball bounces as "
                                     "if bricks were 32 x 16"),
                                   {std::to_string(level.brick_width), std::to_string(level.brick_height)}));
}

// Finds the brick that stands for k's group, the one that is its own parent, and shortens the
// chain on the way by pointing bricks at their grandparents. With 3 -> 2 -> 1 -> 0, a call for 3
// sets parent[3] to 1, steps to 1, then to 0. It writes to `parent` but never changes which group
// a brick is in.
int group_root(std::vector<int>& parent, int k) {
  while (parent[k] != k) k = parent[k] = parent[parent[k]];
  return k;
}

// Bricks that overlap, directly or through others, form one group: one line each, however
// many bricks are stacked there.
void check_overlaps(const LevelDescription& level, CheckReport& report) {
  const int count = int(level.bricks.size());
  // Each brick starts as a group of its own. Comparing all pairs then joins groups by hanging j's
  // root under i's, so A over B and B over C make one group even when A and C do not meet. The
  // work grows with the square of the brick count.
  std::vector<int> parent(count);
  std::iota(parent.begin(), parent.end(), 0);
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (overlap(level.bricks[i], level.bricks[j], level.brick_width, level.brick_height))
        parent[group_root(parent, j)] = group_root(parent, i);
  // One slot per brick, filled under the root's index, so the slots of bricks that are not roots
  // stay empty. The root need not be the first brick of its group, but k rises, so group.front()
  // is the earliest in the file, the one the finding describes.
  std::vector<std::vector<int>> groups(count);
  for (int k = 0; k < count; ++k) groups[group_root(parent, k)].push_back(k);
  for (const std::vector<int>& group : groups) {
    // Drops both the empty slots and the bricks that overlap nothing.
    if (group.size() < 2) continue;
    std::string cells;
    for (std::size_t i = 0; i < group.size() && i < GROUP_CELLS_SHOWN; ++i)
      cells += (i > 0 ? ", " : "") + std::to_string(level.bricks[group[i]].cell);
    if (group.size() > GROUP_CELLS_SHOWN)
      cells += fill(_(" and {1} more"), {std::to_string(group.size() - GROUP_CELLS_SHOWN)});
    report.findings.push_back(fill(_("overlap: a group of {1} bricks from {2}, cells {3} (the later in the file is "
                                     "drawn on top, the earlier is hit first)"),
                                   {std::to_string(group.size()), where(level.bricks[group.front()]), cells}));
  }
}

// Findings about single bricks, kept by kind so that a crowd of alike bricks takes a few lines.
struct BrickFindings {
  // Runs in step with `details`: kinds[i] names the group whose bricks are in details[i], so the
  // two must grow together.
  std::vector<std::string> kinds;                 // in the order first met
  std::vector<std::vector<std::string>> details;  // per kind: "<where> <what>"

  void add(const std::string& kind, const std::string& detail) {
    const auto found = std::find(kinds.begin(), kinds.end(), kind);
    if (found == kinds.end()) {
      kinds.push_back(kind);
      details.emplace_back();
    }
    // The kind is looked up again because push_back may have moved the vector's storage and left
    // `found` dangling. The search cannot fail here, since a new kind has just been added.
    details[std::size_t(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin())].push_back(detail);
  }

  // Seven bricks of one kind give five lines and a sixth saying "and 2 more bricks alike"; exactly
  // five give no closing line.
  void report_to(CheckReport& report) const {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      for (std::size_t j = 0; j < details[i].size() && j < GROUP_CELLS_SHOWN; ++j)
        report.findings.push_back(fill(_("{1}: {2}"), {kinds[i], details[i][j]}));
      if (details[i].size() > GROUP_CELLS_SHOWN)
        report.findings.push_back(fill(_("{1}: and {2} more bricks alike"),
                                       {kinds[i], std::to_string(details[i].size() - GROUP_CELLS_SHOWN)}));
    }
  }
};

void check_bricks(const LevelDescription& level, CheckReport& report) {
  int breakable = 0;
  BrickFindings findings;
  for (const LevelBrick& b : level.bricks) {
    if (brick_picture_number(b.type) == 0) {
      findings.add(_("cannot be cleared"),
                   fill(_("{1} has no picture, so the ball and the missiles never touch it"), {where(b)}));
      report.cannot_be_cleared = true;
    }
    // Counted by type alone, so a brick without a picture is among those to clear as well, and a
    // level holding just such bricks does not get the "nothing to clear" note below.
    if (b.type != INDESTRUCTIBLE_TYPE) ++breakable;
    // A brick found outside the field is not also listed as partly hidden. The paddle test after
    // it stands apart, so one brick can be listed under several kinds.
    if (brick_outside_field(level, b))
      findings.add(_("outside the field"), where(b));
    else if (brick_partly_hidden(level, b))
      findings.add(_("partly hidden"), fill(_("{1} is cut off at the screen's edge (drawn {2} px left)"),
                                            {where(b), std::to_string(BRICK_DRAW_SHIFT)}));
    // True when the brick's bottom edge goes below the top of the paddle's room while its top edge
    // is still above the field's bottom. A brick that ends exactly at the room's top passes, and
    // one wholly under the field is not counted here.
    if (b.y + level.brick_height > level.field_height - PADDLE_ROOM && b.y < level.field_height)
      findings.add(_("in the paddle's room"),
                   fill(_("{1} lies in the bottom {2} px"), {where(b), std::to_string(PADDLE_ROOM)}));
  }
  findings.report_to(report);
  check_overlaps(level, report);
  report.findings.push_back(fill(_("bricks: {1}, {2} to clear, {3} of type 7"),
                                 {std::to_string(level.bricks.size()), std::to_string(breakable),
                                  std::to_string(level.bricks.size() - breakable)}));
  // A level with no bricks at all comes here too, not just one made of indestructible bricks.
  if (breakable == 0)
    report.findings.push_back(_("note: nothing to clear: the level ends as soon as the ball is launched"));
  if (level.bricks.size() > std::size_t(SPEED_BOOST_BRICKS))
    report.findings.push_back(fill(_("speed: more than {1} bricks switches the faster ball on for the rest of the run"),
                                   {std::to_string(SPEED_BOOST_BRICKS)}));
}

// The backdrop is looked up as the game looks it up and goes through the game's own decoder, so
// a file the game cannot show is named.
void check_backdrop(const LevelDescription& level, const std::string& level_path, const std::string& bundled_folder,
                    CheckReport& report) {
  // The tests below go from cheapest to dearest and each failure returns, so a level gets a single
  // backdrop finding. None of them sets cannot_be_cleared.
  if (level.backdrop.empty()) {
    report.findings.push_back(_("backdrop: none (stars on black)"));
    return;
  }
  const std::string refusal = backdrop_name_refusal(level.backdrop);
  if (!refusal.empty()) {
    report.findings.push_back(fill(_("refused backdrop: {1}"), {refusal}));
    return;
  }
  const std::string path = find_backdrop(level_path, level.backdrop, bundled_folder);
  const std::string shown_name = printable_text(level.backdrop);
  // Given to the filesystem calls so that they report trouble here instead of throwing; a path
  // that cannot be examined then counts as missing.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    report.findings.push_back(
        fill(_("missing backdrop: {1} is neither beside the level nor among the game's own (the game shows none)"),
             {shown_name}));
    return;
  }
  // Something of that name exists but is not a file, a folder for instance, so it is refused
  // before the decoder is given it.
  if (!std::filesystem::is_regular_file(path, error)) {
    report.findings.push_back(fill(_("refused backdrop: {1}"), {backdrop_kind_refusal(level.backdrop)}));
    return;
  }
  Surface picture;
  if (!decode_picture_file(path, picture)) {
    report.findings.push_back(fill(_("unreadable backdrop: the game cannot decode {1} and shows none (a BMP or JPEG "
                                     "of at most 4096 pixels a side is shown)"),
                                   {printable_text(path)}));
    return;
  }
  // The same search without the bundled folder: if it gives the same path, the picture was found
  // without the game's own folder and its plain name is enough.
  const bool beside = path == find_backdrop(level_path, level.backdrop, "");
  report.findings.push_back(fill(_("backdrop: {1}, {2} drawn from the top-left corner"),
                                 {beside ? shown_name : fill(_("{1} (the game's own)"), {printable_text(path)}),
                                  size_text(picture.width, picture.height)}));
}

}  // namespace

// Judges the level from its description without playing it. The report can then be handed to
// check_by_playing, which adds to it.
CheckReport check_level(const LevelDescription& level, const std::string& level_path,
                        const std::string& bundled_folder) {
  CheckReport report;
  check_screen(level, report);
  check_bricks(level, report);
  check_backdrop(level, level_path, bundled_folder, report);
  return report;
}

// Plays the level with the real game code and adds the result to `report`. It changes the
// process's current folder and the global game state, so nothing else may rely on either while it
// runs, and a game under way would be lost. When play cannot be set up, a "not played" line is
// added and cannot_be_cleared keeps its value.
void check_by_playing(const LevelDescription& level, CheckReport& report, int frame_limit, int stall_limit,
                      const CheckProgress& progress) {
  namespace fs = std::filesystem;
  // A folder of its own, made afresh: the game writes its speed file beside the level.
  std::error_code error;
  const std::string pattern = make_scratch_folder("pavolta-check");
  // Kept before the folder is changed, so that the caller's relative paths work again afterwards.
  const fs::path previous = fs::current_path(error);
  if (error || pattern.empty()) {
    report.findings.push_back(_("not played: no temporary folder could be made"));
    return;
  }
  const fs::path scratch = pattern;
  // The backdrop changes nothing in play, only what each frame costs to draw.
  LevelDescription played = level;
  played.backdrop.clear();
  write_whole_file((scratch / "nivo1.zor").string(), write_level(played));
  fs::current_path(scratch, error);
  if (error) {
    fs::remove_all(scratch, error);
    report.findings.push_back(_("not played: the temporary folder could not be entered"));
    return;
  }
  headless_reset();
  reset_game_state();
  set_compose_mode(COMPOSE_NOTHING);
  PlayOutcome outcome;
  const bool started = start_game_from_title();
  // Taken after the game has started, so loading does not count towards progress.after_ms.
  const auto start = std::chrono::steady_clock::now();
  bool progress_shown = false;
  auto last_said = start;
  // Handed to play_levels to be called during play. It stays silent without an output or before
  // after_ms has passed, so short runs print nothing. Minutes are rounded up at 3600 frames each:
  // 3600 frames give 1, 3601 give 2.
  const auto say_how_far = [&](const PlayOutcome& so_far) {
    const auto now = std::chrono::steady_clock::now();
    if (!progress.out || now - start < std::chrono::milliseconds(progress.after_ms)) return;
    if (progress_shown && now - last_said < std::chrono::milliseconds(200)) return;  // a line a reader can follow
    last_said = now;
    const std::string said = fill(_("playing: {1} frames (about {2} min of play), {3} breakable bricks left"),
                                  {std::to_string(so_far.frames), std::to_string((so_far.frames + 3599) / 3600),
                                   std::to_string(game.remaining_bricks - game.indestructible_count)});
    // Returns to the line's start and clears what is left after the text, so a shorter message
    // leaves no tail of a longer one. Without a newline the stream may hold the text back, hence
    // the flush.
    std::fprintf(progress.out, "\r%s%s\033[K", progress.label.c_str(), said.c_str());
    std::fflush(progress.out);
    progress_shown = true;
  };
  if (started) outcome = play_levels(1, frame_limit, stall_limit, say_how_far);
  if (progress_shown) {
    std::fputs("\r\033[K", progress.out);  // the findings take the progress line's place
    std::fflush(progress.out);
  }
  // Read before the reset, while the counts are still those play ended with.
  const int left = game.remaining_bricks - game.indestructible_count;
  headless_reset();
  // The scratch folder is left before it is removed, as some systems refuse to delete a process's
  // current folder.
  fs::current_path(previous, error);
  fs::remove_all(scratch, error);
  // Seconds are rounded up at 60 frames each, so 61 frames give 2. A cleared run does not take
  // back a cannot_be_cleared that check_bricks has set.
  if (started && outcome.ended) {
    report.findings.push_back(fill(_("play: cleared in {1} frames (about {2} s), {3} balls lost, by a paddle that "
                                     "stays under the ball"),
                                   {std::to_string(outcome.frames), std::to_string((outcome.frames + 59) / 60),
                                    std::to_string(outcome.balls_lost)}));
    return;
  }
  const std::string why = outcome.stalled
                              ? fill(_("no brick went in the last {1} frames"), {std::to_string(stall_limit)})
                              : fill(_("the bound is {1} frames"), {std::to_string(frame_limit)});
  report.findings.push_back(fill(_("not cleared: after {1} frames of a paddle that stays under the ball, breakable "
                                   "bricks left: {2} ({3})"),
                                 {std::to_string(outcome.frames), std::to_string(left), why}));
  // Also set when play merely reached frame_limit, so the verdict depends on the limits given: a
  // slow level may pass with a higher one.
  report.cannot_be_cleared = true;
}
