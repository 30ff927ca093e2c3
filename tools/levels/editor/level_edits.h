// What the level editor does to a level, apart from any window: bricks painted into the grid's
// cells, bricks placed at an exact pixel, bricks erased, and the undo and redo history. A level
// edited here is always one the level file can hold, cell records and all.
#pragma once

#include <string>
#include <vector>

#include "level/level_format.h"

struct EditedLevel {
  LevelDescription level;
  int origin_x = BRICK_DRAW_SHIFT, origin_y = 0;  // where the brick of the grid's top-left cell lies
};

// A level without bricks whose grid starts BRICK_DRAW_SHIFT px right of the screen's corner, so
// that the grid's cells show whole bricks.
EditedLevel empty_level(int field_width, int field_height, int brick_width, int brick_height);
// A level read from a file, its grid where most of its bricks already sit (as the text form has it).
EditedLevel edited_from(const LevelDescription& level);

// The grid cell drawn under a screen pixel; false outside the grid.
bool cell_under(const EditedLevel& edited, int screen_x, int screen_y, int& column, int& row);
// The brick drawn on top at a screen pixel (bricks are drawn BRICK_DRAW_SHIFT px left), -1 for none.
int brick_under(const LevelDescription& level, int screen_x, int screen_y);

// A brick of this type in the cell, replacing what lay exactly there; false when nothing changed.
bool paint_cell(EditedLevel& edited, int column, int row, int type);
// A brick drawn with its top-left corner at the screen pixel, stored after the grid's bricks as a
// "brick" line of the text form is; false with a reason when the file has no cell left for it.
bool place_exact(EditedLevel& edited, int screen_x, int screen_y, int type, std::string& refusal);
// Takes away the brick drawn on top at the pixel; false when there is none.
bool erase_at(EditedLevel& edited, int screen_x, int screen_y);

bool same_level(const EditedLevel& a, const EditedLevel& b);

struct EditHistory {
  std::vector<EditedLevel> undo_steps;  // the level before each change, the latest last
  std::vector<EditedLevel> redo_steps;  // levels undone, the latest undone last
};

// Called once a change is made: `before` can be undone to; what was undone can no longer be redone.
void remember_change(EditHistory& history, const EditedLevel& before);
// Step back or forward; false when there is no step.
bool undo(EditHistory& history, EditedLevel& edited);
bool redo(EditHistory& history, EditedLevel& edited);
