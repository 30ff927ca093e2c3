// Shared helpers of the play tests: pointer and button scripting, staging the ball, and reading
// the sounds of one pass.
#pragma once

#include <vector>

#include "platform/platform.h"
#include "tests/support/harness.h"

// Puts the pointer at this x (held inside the screen by the platform) at the next mouse reading.
void point_at(int x);

// Every random draw answers `value` (0, 1 or 2 keep atoms idle and release no capsule).
void answer_every_draw(int value);

// How many of the draws recorded from `first` on asked random_number(n).
int draws_of(int n, std::size_t first);

// Presses the left button until the ball is in play, then lets it go; ends after the launch frame.
void launch_ball();

// Places the ball so that this pass's move, without boost, brings its top-left to (x, y).
void stage_ball_after_move(int x, int y, int dx, int dy);

// Runs one pass and returns the sounds it played.
std::vector<int> pass_sounds();

// A field with breakable bricks far from the play used by most tests.
LevelSpec level_with_bricks(const std::vector<BrickSpec>& bricks);
