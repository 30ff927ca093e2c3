// Fixtures for the power-up tests: sprites painted with plain shapes of the sizes the real
// pictures have, small solid test pictures, and a look at the back buffer.
#pragma once

#include <cstdint>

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

int register_solid_picture(int number, int width, int height, uint32_t colour);
// A solid BMP registered under `number`; returns its handle.
uint32_t sprite_pixel(int sprite, int x, int y);
// A pixel of a sprite (0 outside it).
bool screen_has_colour_in(int x, int y, int width, int height);
// Some pixel of the back buffer in this rectangle is not black.
