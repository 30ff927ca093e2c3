// Where a brick stands against the field's edges, said the same way by the check and the
// editor's outlines: outside the field where the ball meets it, or cut off where it is drawn.
#pragma once

#include <algorithm>

#include "level/level_format.h"

inline bool brick_outside_field(const LevelDescription& level, const LevelBrick& b) {
  return b.x < 0 || b.y < 0 || b.x + level.brick_width > level.field_width ||
         b.y + level.brick_height > level.field_height;
}

inline bool brick_partly_hidden(const LevelDescription& level, const LevelBrick& b) {
  const int screen_height = level.field_height - std::max(0, height_trim_for(level.field_width, level.brick_height, 0));
  return !brick_outside_field(level, b) &&
         (b.x - BRICK_DRAW_SHIFT < 0 || b.x - BRICK_DRAW_SHIFT + level.brick_width > level.field_width ||
          b.y + level.brick_height > screen_height);
}
