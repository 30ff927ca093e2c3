// The picture painters of the generator, one family per file.
#pragma once

#include "tools/assetgen/canvas.h"

Image draw_brick(int number);    // 1-7, 19-22
Image draw_ball(int number);     // 1108-1111
Image draw_paddle(int number);   // 2012, 2013, 3025, 3026
Image draw_missile();            // 3014
Image draw_capsule(int number);  // 3015-3018, 3023, 3024
Image draw_atom(int frame);      // frames 1-15 (pictures 4027-4041)
Image draw_atom_hit(int stage);  // stages 1-5 (pictures 4043-4047)
Image draw_icon(int size);       // the desktop icon, size x size pixels

// Light and gloss of a sphere at the point (nx, ny) of its unit disc (y downwards), lit from
// the upper left.
Colour shade_sphere(float nx, float ny, Colour base, float shininess, float gloss);

// The ball disc: 20 pixels across, columns 6 to 25 and rows 5 to 24 of a 32 x 32 picture.
constexpr float BALL_CENTRE_X = 16.f, BALL_CENTRE_Y = 15.f, BALL_RADIUS = 10.f;
bool in_ball_disc(int x, int y);
Colour chrome(float nx, float ny, Colour lit);
