// Level files and the brick field: the loader, and the drawing of the backdrop and the bricks.
#pragma once

#include <string>

// Reads the file named by level_file_name into the game state, one painted sprite per brick; ends the program on a
// missing or refused file.
void load_level();
// Picture 2000 at (0, 0) when the level names a backdrop.
void draw_backdrop();
// Every brick sprite, opaque, BRICK_DRAW_SHIFT pixels left of its collision position, later index on top.
void draw_bricks();
