// The level editor's changes to a level. Bricks keep the cell records the level file needs: a
// brick of the grid holds its own cell, and bricks placed at a pixel take the last free cells in
// the order they were placed, as the text form's "brick" lines do, so they are drawn on top.
#include "tools/levels/editor/level_edits.h"

#include <algorithm>
#include <set>

#include "tools/levels/level_tool.h"

namespace {

constexpr int FILE_COORDINATE_LOW = -32768, FILE_COORDINATE_HIGH = 32767;  // x and y are int16 in the file

bool on_own_cell(const EditedLevel& edited, const LevelBrick& b) {
  const int columns = grid_columns_of(edited.level);
  if (columns <= 0) return false;
  return b.x == edited.origin_x + (b.cell % columns) * edited.level.brick_width &&
         b.y == edited.origin_y + (b.cell / columns) * edited.level.brick_height;
}

void sort_by_cell(LevelDescription& level) {
  std::stable_sort(level.bricks.begin(), level.bricks.end(),
                   [](const LevelBrick& a, const LevelBrick& b) { return a.cell < b.cell; });
}

// Bricks off their own cell, in file order, with `extra` after them, take the last cells the
// grid's bricks leave free. False when there are not enough.
bool lay_loose_bricks(EditedLevel& edited, std::vector<LevelBrick> extra) {
  LevelDescription& level = edited.level;
  std::vector<LevelBrick> grid_bricks, loose;
  std::set<int64_t> taken;
  for (const LevelBrick& b : level.bricks) {
    if (on_own_cell(edited, b)) {
      grid_bricks.push_back(b);
      taken.insert(b.cell);
    } else {
      loose.push_back(b);
    }
  }
  loose.insert(loose.end(), extra.begin(), extra.end());
  std::vector<int64_t> free_cells;
  for (int64_t cell = grid_cells_of(level) - 1; cell >= 0 && free_cells.size() < loose.size(); --cell)
    if (!taken.count(cell)) free_cells.push_back(cell);
  if (free_cells.size() < loose.size()) return false;
  std::reverse(free_cells.begin(), free_cells.end());
  for (std::size_t i = 0; i < loose.size(); ++i) loose[i].cell = int(free_cells[i]);
  level.bricks = grid_bricks;
  level.bricks.insert(level.bricks.end(), loose.begin(), loose.end());
  sort_by_cell(level);
  return true;
}

bool fits_file(int x, int y) {
  return x >= FILE_COORDINATE_LOW && x <= FILE_COORDINATE_HIGH && y >= FILE_COORDINATE_LOW && y <= FILE_COORDINATE_HIGH;
}

}  // namespace

EditedLevel empty_level(int field_width, int field_height, int brick_width, int brick_height) {
  EditedLevel edited;
  edited.level.field_width = field_width;
  edited.level.field_height = field_height;
  edited.level.brick_width = brick_width;
  edited.level.brick_height = brick_height;
  return edited;
}

EditedLevel edited_from(const LevelDescription& level) {
  EditedLevel edited;
  edited.level = level;
  // The grid the editor gives a new level, unless more bricks sit on the cells of another that
  // starts inside the field (bricks placed at a pixel hold the last cells, which would put the
  // grid of their records far above and left of the field).
  const std::pair<int, int> likely = likely_origin(level);
  const auto on_cells = [&](int x, int y) {
    EditedLevel trial;
    trial.level.field_width = level.field_width;
    trial.level.brick_width = level.brick_width;
    trial.level.brick_height = level.brick_height;
    trial.origin_x = x;
    trial.origin_y = y;
    int count = 0;
    for (const LevelBrick& b : level.bricks) count += on_own_cell(trial, b) ? 1 : 0;
    return count;
  };
  if (likely.first >= 0 && likely.second >= 0 && likely.first < level.field_width &&
      likely.second < level.field_height &&
      on_cells(likely.first, likely.second) > on_cells(edited.origin_x, edited.origin_y)) {
    edited.origin_x = likely.first;
    edited.origin_y = likely.second;
  }
  return edited;
}

bool cell_under(const EditedLevel& edited, int screen_x, int screen_y, int& column, int& row) {
  const LevelDescription& level = edited.level;
  if (level.brick_width <= 0 || level.brick_height <= 0) return false;
  const int left = edited.origin_x - BRICK_DRAW_SHIFT;
  if (screen_x < left || screen_y < edited.origin_y) return false;
  column = (screen_x - left) / level.brick_width;
  row = (screen_y - edited.origin_y) / level.brick_height;
  return column < grid_columns_of(level) && row < grid_rows_of(level);
}

int brick_under(const LevelDescription& level, int screen_x, int screen_y) {
  for (int k = int(level.bricks.size()) - 1; k >= 0; --k) {
    const LevelBrick& b = level.bricks[k];
    const int left = b.x - BRICK_DRAW_SHIFT;
    if (screen_x >= left && screen_x < left + level.brick_width && screen_y >= b.y &&
        screen_y < b.y + level.brick_height)
      return k;
  }
  return -1;
}

bool paint_cell(EditedLevel& edited, int column, int row, int type) {
  LevelDescription& level = edited.level;
  const int columns = grid_columns_of(level);
  if (column < 0 || row < 0 || column >= columns || row >= grid_rows_of(level)) return false;
  LevelBrick brick;
  brick.cell = row * columns + column;
  brick.type = type;
  brick.x = edited.origin_x + column * level.brick_width;
  brick.y = edited.origin_y + row * level.brick_height;
  if (!fits_file(brick.x, brick.y)) return false;
  for (const LevelBrick& b : level.bricks)
    if (b.cell == brick.cell && b.x == brick.x && b.y == brick.y && b.type == type && b.cell_text == brick.cell_text &&
        b.reserved_a == 0 && b.reserved_b == 0)
      return false;  // already there
  const EditedLevel before = edited;
  // What lay exactly on this cell goes, whatever its record says.
  std::erase_if(level.bricks, [&](const LevelBrick& b) { return b.x == brick.x && b.y == brick.y; });
  bool record_taken = false;
  for (const LevelBrick& b : level.bricks) record_taken = record_taken || b.cell == brick.cell;
  level.bricks.push_back(brick);
  sort_by_cell(level);
  // A brick placed elsewhere that held this cell's record moves to another free cell.
  if (record_taken && !lay_loose_bricks(edited, {})) {
    edited = before;
    return false;
  }
  return true;
}

bool place_exact(EditedLevel& edited, int screen_x, int screen_y, int type, std::string& refusal) {
  LevelBrick brick;
  brick.type = type;
  brick.x = screen_x + BRICK_DRAW_SHIFT;
  brick.y = screen_y;
  if (!fits_file(brick.x, brick.y)) {
    refusal = "hors de ce qu'un fichier de niveau peut tenir";
    return false;
  }
  const EditedLevel before = edited;
  if (!lay_loose_bricks(edited, {brick})) {
    edited = before;
    refusal = "plus aucune case libre pour une brique placée au pixel";
    return false;
  }
  return true;
}

bool erase_at(EditedLevel& edited, int screen_x, int screen_y) {
  const int k = brick_under(edited.level, screen_x, screen_y);
  if (k < 0) return false;
  edited.level.bricks.erase(edited.level.bricks.begin() + k);
  return true;
}

bool same_level(const EditedLevel& a, const EditedLevel& b) {
  return a.origin_x == b.origin_x && a.origin_y == b.origin_y && a.level.field_width == b.level.field_width &&
         a.level.field_height == b.level.field_height && a.level.brick_width == b.level.brick_width &&
         a.level.brick_height == b.level.brick_height && a.level.backdrop == b.level.backdrop &&
         write_level(a.level) == write_level(b.level);
}

void remember_change(EditHistory& history, const EditedLevel& before) {
  history.undo_steps.push_back(before);
  history.redo_steps.clear();
}

bool undo(EditHistory& history, EditedLevel& edited) {
  if (history.undo_steps.empty()) return false;
  history.redo_steps.push_back(edited);
  edited = history.undo_steps.back();
  history.undo_steps.pop_back();
  return true;
}

bool redo(EditHistory& history, EditedLevel& edited) {
  if (history.redo_steps.empty()) return false;
  history.undo_steps.push_back(edited);
  edited = history.redo_steps.back();
  history.redo_steps.pop_back();
  return true;
}
