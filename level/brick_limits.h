// The brick field's fixed numbers, shared by the level format, the game's state record and the
// level tool: constants only, so that anything may include it.
#pragma once

constexpr int INDESTRUCTIBLE_TYPE = 7;  // the only brick the ball cannot remove
constexpr int BRICK_TYPE_COUNT = 11;    // types 1..11 have pictures
constexpr int MAX_BRICKS = 1001;        // brick sprites 0..1000; the stars start at 1001
constexpr int BRICK_DRAW_SHIFT = 4;     // bricks are drawn this far left of where they collide
constexpr int SPEED_BOOST_BRICKS = 50;  // more bricks than this switch the faster ball on
// The back buffer and every sprite stop at 4096 pixels a side; that still holds the widest
// desktop a player is likely to have (3840 wide), and keeps the screen under 64 MiB.
constexpr int MAX_FIELD_SIDE = 4096;
