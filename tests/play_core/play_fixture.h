// The fixture family of the play tests: pointer and button scripting, staging the ball, the
// sounds of one pass, sprites painted with plain shapes of the real pictures' sizes, small solid
// pictures and a look at the back buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "tests/support/harness.h"

// Puts the pointer at this x (held inside the screen by the platform) at the next mouse reading.
void point_at(int x);

// Every random draw answers `value` (0, 1 or 2 keep atoms idle and release no capsule).
void answer_every_draw(int value);

// How many of the draws recorded from `first` on asked platform_random_number(n).
int draws_of(int n, std::size_t first);

// Presses the left button until the ball is in play, then lets it go; ends after the launch frame.
void launch_ball();

// Places the ball so that this pass's move, without boost, brings its top-left to (x, y).
void stage_ball_after_move(int x, int y, int dx, int dy);

// Runs one pass and returns the sounds it played.
std::vector<int> pass_sounds();
// Where the record of sounds stands now, for sounds_since().
std::size_t sounds_mark();

// A field with breakable bricks far from the play used by most tests.
LevelSpec level_with_bricks(const std::vector<BrickSpec>& bricks);

// The ball sprites get a 20 x 20 block where the real disc lies (sprite columns 7-26, rows 6-25).
void paint_ball_shapes();
// Both paddle sprites: non-black in their top 8 rows (plain) or in all 16 rows (armed).
void paint_paddle_shapes(bool armed);
// The atom sprite: a 16 x 16 block round its centre, where the real nucleus is.
void paint_atom_shape();
// The capsule and missile sprites: solid inside a one-pixel black frame.
void paint_capsule_shape();
void paint_missile_shape();
// Every brick sprite of the level: solid inside a one-pixel black frame.
void paint_brick_shapes();

// A solid BMP registered under `number`; returns its handle.
int register_solid_picture(int number, int width, int height, uint32_t colour);
// A pixel of a sprite (0 outside it).
uint32_t sprite_pixel(int sprite, int x, int y);
// Some pixel of the back buffer in this rectangle is not black.
bool screen_has_colour_in(int x, int y, int width, int height);
