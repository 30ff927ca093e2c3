// The editor's changes, judged by what the level tool's dump says of the file they make and by
// the game's own parser: cells, exact bricks and their cell records, erasing, undo and redo.
#include "tools/levels/editor/level_edits.h"

#include <gtest/gtest.h>

#include "tools/levels/level_tool.h"

namespace {

std::string dumped(const EditedLevel& edited) {
  const std::string bytes = write_level(edited.level);
  return dump_text(edited.level, bytes);
}

// The file the editor would save holds every brick, and the game plays it.
void expect_file_holds_all(const EditedLevel& edited) {
  const ParsedLevel parsed = parse_level(write_level(edited.level), "nivo1.zor", 0, true);
  EXPECT_EQ(parsed.refusal, "");
  ASSERT_EQ(parsed.level.bricks.size(), edited.level.bricks.size());
  for (std::size_t k = 0; k < edited.level.bricks.size(); ++k) {
    EXPECT_EQ(parsed.level.bricks[k].x, edited.level.bricks[k].x);
    EXPECT_EQ(parsed.level.bricks[k].y, edited.level.bricks[k].y);
    EXPECT_EQ(parsed.level.bricks[k].type, edited.level.bricks[k].type);
  }
}

const std::string HEADER = "# Pavolta level\nfield 800 600\nbricks 32 16\nbackdrop\norigin 4 0\n";

// The bricks in file order, "type x,y" each.
std::string bricks_of(const EditedLevel& edited) {
  std::string out;
  for (const LevelBrick& b : edited.level.bricks)
    out += (out.empty() ? "" : " ") + std::to_string(b.type) + " " + std::to_string(b.x) + "," + std::to_string(b.y);
  return out;
}

struct EditCase {
  const char* name;
  void (*edits)(EditedLevel&);
  std::string bricks;  // in file order
  std::string dump;    // after the header; "" where the dump's own choice of grid is not the point
};

class Edits : public testing::TestWithParam<EditCase> {};

TEST_P(Edits, GiveTheLevelTheFileHolds) {
  EditedLevel edited = empty_level(800, 600, 32, 16);
  GetParam().edits(edited);
  EXPECT_EQ(bricks_of(edited), GetParam().bricks);
  if (!GetParam().dump.empty()) {
    EXPECT_EQ(dumped(edited), HEADER + GetParam().dump);
  }
  expect_file_holds_all(edited);
  // Read back from its file, the level has the same grid and bricks.
  const EditedLevel again = edited_from(parse_level(write_level(edited.level), "nivo1.zor", 0, true).level);
  EXPECT_TRUE(same_level(again, edited));
}

std::string no_refusal;

const EditCase EDIT_CASES[] = {
    {"OneCell", [](EditedLevel& e) { paint_cell(e, 0, 0, 1); }, "1 4,0", "grid\n1\nend\n"},
    {"CellsOfEveryType",
     [](EditedLevel& e) {
       for (int type = 1; type <= 11; ++type) paint_cell(e, type - 1, 1, type);
     },
     "1 4,16 2 36,16 3 68,16 4 100,16 5 132,16 6 164,16 7 196,16 8 228,16 9 260,16 10 292,16 11 324,16",
     "grid\n.\n123456#89ab\nend\n"},
    {"RepaintedCellTakesTheNewType",
     [](EditedLevel& e) {
       paint_cell(e, 2, 0, 1);
       paint_cell(e, 2, 0, 7);
     },
     "7 68,0", "grid\n..#\nend\n"},
    {"ExactBrickAfterTheGrid",
     [](EditedLevel& e) {
       paint_cell(e, 0, 0, 2);
       place_exact(e, 300, 300, 3, no_refusal);
     },
     "2 4,0 3 304,300", "grid\n2\nend\nbrick 3 304 300\n"},
    {"ExactBricksKeepTheirOrderWhenACellTakesTheirRecord",
     [](EditedLevel& e) {
       place_exact(e, 10, 10, 4, no_refusal);
       place_exact(e, 20, 20, 5, no_refusal);
       // The last cell's record belongs to the second exact brick until this brick takes it.
       paint_cell(e, 24, 36, 1);
     },
     "4 14,10 5 24,20 1 772,576", ""},
    {"PaintingOverAnExactBrickOnTheCellReplacesIt",
     [](EditedLevel& e) {
       place_exact(e, 32, 16, 6, no_refusal);  // drawn exactly on cell (1, 1)
       paint_cell(e, 1, 1, 2);
     },
     "2 36,16", "grid\n.\n.2\nend\n"},
    {"ErasingTakesTheTopBrick",
     [](EditedLevel& e) {
       place_exact(e, 100, 100, 1, no_refusal);
       place_exact(e, 110, 105, 2, no_refusal);
       erase_at(e, 115, 110);  // inside both: the later one is drawn on top
     },
     "1 104,100", ""},
    {"ErasingACellBrick",
     [](EditedLevel& e) {
       paint_cell(e, 0, 0, 1);
       paint_cell(e, 1, 0, 1);
       erase_at(e, 0, 0);  // the brick of cell (0, 0) is drawn from x = 0
     },
     "1 36,0", "grid\n.1\nend\n"},
};

INSTANTIATE_TEST_SUITE_P(Editor, Edits, testing::ValuesIn(EDIT_CASES),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(Editor, SayWhenNothingChanged) {
  EditedLevel edited = empty_level(800, 600, 32, 16);
  EXPECT_TRUE(paint_cell(edited, 3, 3, 1));
  EXPECT_FALSE(paint_cell(edited, 3, 3, 1));
  EXPECT_FALSE(paint_cell(edited, 25, 0, 1)) << "column 25 is outside an 800-wide field's 25 columns";
  EXPECT_FALSE(paint_cell(edited, 0, 37, 1));
  EXPECT_FALSE(erase_at(edited, 500, 500));
  EXPECT_EQ(edited.level.bricks.size(), 1u);
}

TEST(Editor, FindsTheCellDrawnUnderAPixel) {
  const EditedLevel edited = empty_level(800, 600, 32, 16);
  struct Probe {
    int x, y;
    bool inside;
    int column, row;
  };
  for (const Probe& p :
       {Probe{0, 0, true, 0, 0}, Probe{31, 15, true, 0, 0}, Probe{32, 16, true, 1, 1}, Probe{799, 591, true, 24, 36},
        Probe{-1, 0, false, 0, 0}, Probe{800, 0, false, 0, 0}, Probe{0, 592, false, 0, 0}}) {
    int column = -7, row = -7;
    EXPECT_EQ(cell_under(edited, p.x, p.y, column, row), p.inside) << p.x << ", " << p.y;
    if (p.inside) {
      EXPECT_EQ(column * 100 + row, p.column * 100 + p.row) << p.x << ", " << p.y;
    }
  }
}

TEST(Editor, KeepsTheGridOfALevelReadFromAFile) {
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(compile_text("field 640 480\nbricks 32 16\norigin 16 32\ngrid\n11\nend\n", level, error)) << error;
  EditedLevel edited = edited_from(level);
  EXPECT_EQ(edited.origin_x, 16);
  EXPECT_EQ(edited.origin_y, 32);
  int column = 0, row = 0;
  ASSERT_TRUE(cell_under(edited, 12 + 64, 32 + 20, column, row));  // drawn 4 px left of the origin
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 1);
  paint_cell(edited, column, row, 3);
  EXPECT_EQ(dumped(edited),
            "# Pavolta level\nfield 640 480\nbricks 32 16\nbackdrop\norigin 16 32\ngrid\n11\n..3\nend\n");
}

TEST(Editor, RefusesAnExactBrickWhenNoCellIsLeft) {
  // A 64 x 32 field with 32 x 16 bricks has 4 cells: all taken, an exact brick has no record left.
  EditedLevel edited = empty_level(64, 32, 32, 16);
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 2; ++r) paint_cell(edited, c, r, 1);
  const EditedLevel full = edited;
  std::string refusal;
  EXPECT_FALSE(place_exact(edited, 5, 5, 2, refusal));
  EXPECT_FALSE(refusal.empty());
  EXPECT_TRUE(same_level(edited, full));
  EXPECT_FALSE(place_exact(edited, 40000, 5, 2, refusal)) << "x is an int16 in the file";
}

TEST(Editor, UndoesAndRedoesWithoutLimit) {
  EditedLevel edited = empty_level(800, 600, 32, 16);
  EditHistory history;
  const EditedLevel empty = edited;
  constexpr int STEPS = 900;
  for (int i = 0; i < STEPS; ++i) {
    const EditedLevel before = edited;
    ASSERT_TRUE(paint_cell(edited, i % 25, i / 25, 1 + i % 11));
    remember_change(history, before);
  }
  const EditedLevel full = edited;
  for (int i = 0; i < STEPS; ++i) ASSERT_TRUE(undo(history, edited));
  EXPECT_FALSE(undo(history, edited));
  EXPECT_TRUE(same_level(edited, empty));
  for (int i = 0; i < STEPS; ++i) ASSERT_TRUE(redo(history, edited));
  EXPECT_FALSE(redo(history, edited));
  EXPECT_TRUE(same_level(edited, full));

  // A change after an undo: what was undone can no longer be redone.
  ASSERT_TRUE(undo(history, edited));
  const EditedLevel before = edited;
  ASSERT_TRUE(erase_at(edited, 0, 0));
  remember_change(history, before);
  EXPECT_FALSE(redo(history, edited));
  ASSERT_TRUE(undo(history, edited));
  EXPECT_TRUE(same_level(edited, before));
}

}  // namespace
