// The picture painters of the generator, one family per file.
#pragma once

#include "tools/assetgen/canvas.h"

// Each takes the picture's number in the catalogue (assets/catalogue.h), the atoms their frame or stage.
Image draw_brick(int number);
Image draw_ball(int number);
Image draw_paddle(int number);
Image draw_missile();
Image draw_capsule(int number);
Image draw_atom(int frame);      // frames 1 to ATOM_FRAME_COUNT
Image draw_atom_hit(int stage);  // stages 1 to ATOM_HIT_STAGE_COUNT
Image draw_icon(int size);       // the desktop icon, size x size pixels

// Light and gloss of a sphere at the point (nx, ny) of its unit disc (y downwards), lit from
// the upper left.
Colour shade_sphere(float nx, float ny, Colour base, float shininess, float gloss);

// The ball disc: 20 pixels across, columns 6 to 25 and rows 5 to 24 of a 32 x 32 picture.
constexpr float BALL_CENTRE_X = 16.f, BALL_CENTRE_Y = 15.f, BALL_RADIUS = 10.f;
bool in_ball_disc(int x, int y);
Colour chrome(float nx, float ny, Colour lit);
