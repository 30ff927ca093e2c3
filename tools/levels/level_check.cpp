// What the level tool tells a level maker about a level: bricks that can never be cleared,
// bricks outside the field or hidden at its edges, overlaps, the screen the level opens, the
// speed boost, and a backdrop that is not there.
#include <algorithm>
#include <filesystem>

#include "tools/levels/level_tool.h"

namespace {

constexpr int DRAW_SHIFT = 4;
constexpr int PADDLE_ROOM = 150;  // the paddle sits 50 px above the field's bottom; the ball needs room above it
constexpr int SPEED_BOOST_BRICKS = 50;

std::string where(const ZorBrick& b) {
  return "brick in cell " + std::to_string(b.cell) + " (type " + std::to_string(b.type) + " at " + std::to_string(b.x) +
         ", " + std::to_string(b.y) + ")";
}

bool overlap(const ZorBrick& a, const ZorBrick& b, int width, int height) {
  return a.x < b.x + width && b.x < a.x + width && a.y < b.y + height && b.y < a.y + height;
}

void check_screen(const ZorLevel& level, CheckReport& report) {
  const int trim = height_trim_for(level.field_width, level.brick_height, -1);
  if (trim < 0) {
    report.findings.push_back("note: the height-trim table has no entry for a " + std::to_string(level.field_width) +
                              "-wide field with " + std::to_string(level.brick_height) +
                              "-high bricks: the screen keeps the trim of the level before (0 as the first level)");
  } else {
    report.findings.push_back("screen: as the first level this opens " + std::to_string(level.field_width) + " x " +
                              std::to_string(level.field_height - trim) + " (height trim " + std::to_string(trim) +
                              ")");
  }
  if (level.brick_width != 32 || level.brick_height != 16)
    report.findings.push_back("note: bricks are " + std::to_string(level.brick_width) + " x " +
                              std::to_string(level.brick_height) +
                              "; the pictures are 32 x 16 and the ball bounces as if bricks were 32 x 16");
}

void check_bricks(const ZorLevel& level, CheckReport& report) {
  const int trim = std::max(0, height_trim_for(level.field_width, level.brick_height, 0));
  const int screen_height = level.field_height - trim;
  int breakable = 0;
  for (const ZorBrick& b : level.bricks) {
    if (b.type < 1 || b.type > 11) {
      report.findings.push_back("cannot be cleared: " + where(b) +
                                " has no picture, so the ball and the missiles never touch it");
      report.cannot_be_cleared = true;
    }
    if (b.type != 7) ++breakable;
    if (b.x < 0 || b.y < 0 || b.x + level.brick_width > level.field_width ||
        b.y + level.brick_height > level.field_height)
      report.findings.push_back("outside the field: " + where(b));
    else if (b.x - DRAW_SHIFT < 0 || b.x - DRAW_SHIFT + level.brick_width > level.field_width ||
             b.y + level.brick_height > screen_height)
      report.findings.push_back("partly hidden: " + where(b) + " is cut off at the screen's edge (drawn 4 px left)");
    if (b.y + level.brick_height > level.field_height - PADDLE_ROOM && b.y < level.field_height)
      report.findings.push_back("in the paddle's room: " + where(b) + " lies in the bottom " +
                                std::to_string(PADDLE_ROOM) + " px");
  }
  for (std::size_t i = 0; i < level.bricks.size(); ++i)
    for (std::size_t j = i + 1; j < level.bricks.size(); ++j)
      if (overlap(level.bricks[i], level.bricks[j], level.brick_width, level.brick_height))
        report.findings.push_back("overlap: " + where(level.bricks[i]) + " and " + where(level.bricks[j]) +
                                  " (the second is drawn on top, the first is hit first)");
  report.findings.push_back("bricks: " + std::to_string(level.bricks.size()) + ", " + std::to_string(breakable) +
                            " to clear, " + std::to_string(level.bricks.size() - breakable) + " of type 7");
  if (breakable == 0)
    report.findings.push_back("note: nothing to clear: the level ends as soon as the ball is launched");
  if (level.bricks.size() > std::size_t(SPEED_BOOST_BRICKS))
    report.findings.push_back("speed: more than 50 bricks switches the faster ball on for the rest of the run");
}

}  // namespace

CheckReport check_level(const ZorLevel& level, const std::string& level_folder) {
  CheckReport report;
  check_screen(level, report);
  check_bricks(level, report);
  if (level.backdrop.empty()) {
    report.findings.push_back("backdrop: none (stars on black)");
  } else {
    std::filesystem::path path(level.backdrop);
    if (path.is_relative()) path = std::filesystem::path(level_folder) / path;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
      report.findings.push_back("missing backdrop: " + level.backdrop +
                                " is not beside the level (the game shows none)");
  }
  return report;
}
