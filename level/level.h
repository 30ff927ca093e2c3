// Level files and the brick field: the loader, and the drawing of the backdrop and the bricks.
#pragma once

#include <string>

void load_level();
// Reads the file named by level_file_name into the game state, one painted sprite per brick; ends the program on a
// missing or refused file.
std::string level_file_name_for(int level_number);
// "nivo" + number + ".zor".
void draw_backdrop();
// Picture 2000 at (0, 0) when the level names a backdrop.
void draw_bricks();
// Every brick sprite, opaque, BRICK_DRAW_SHIFT pixels left of its collision position, later index on top.
