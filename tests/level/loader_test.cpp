// The level loader: how each kind of file is read into the game state and the brick sprites,
// and every file it refuses, with the message the player sees.
#include <array>

#include "level/level.h"
#include "present/present.h"
#include "shell/files/game_files.h"
#include "tests/level/fixtures.h"
#include "tests/support/harness.h"

namespace {

// Runs load_level on files written by the test and turns the two ways it can end into one number.
// The tests then read the game state, the sprites and what the test bench recorded of windows and
// message boxes.
class LoaderTest : public GameTest {
 protected:
  // The assets are registered after the base class has set up. A test that resets the game halfway
  // has to register them again, as the screen row test below does.
  void SetUp() override {
    GameTest::SetUp();
    register_assets();
  }

  // Loads nivo1.zor as the first load of a run; the exit status, or STILL_RUNNING.
  int load(const std::string& bytes, int window_open = 0) {
    write_file("nivo1.zor", bytes);
    return load_named("nivo1.zor", window_open);
  }
  // Loads a file that is already in place, or one that is missing on purpose. A window_open of 0
  // stands for the first load of a run, 1 for a later one that finds the screen open.
  int load_named(const std::string& name, int window_open) {
    game.level_file_name = name;
    game.window_open = window_open;
    try {
      // Where the game would end, the headless build throws HeadlessExit, so the status can be
      // read here and the test goes on. STILL_RUNNING is returned only when load_level came back
      // by itself.
      load_level();
    } catch (const HeadlessExit& exit) {
      return exit.status;
    }
    return STILL_RUNNING;
  }
};

// Sprite k holds exactly the top-left of its type's picture, or is black for a type without one.
void expect_brick_sprite(int k, int type) {
  // The ASSERTs leave this function and not the test that calls it, so a caller's loop goes on to
  // the next brick after a failure.
  const Surface* sprite = sprite_surface(k);
  ASSERT_NE(sprite, nullptr) << "brick " << k;
  ASSERT_EQ(sprite->width, game.brick_width);
  ASSERT_EQ(sprite->height, game.brick_height);
  // Types 1 to 11 have a picture. For others, such as the 0, -3, 12 and 64 in the load cases, the
  // pointer stays null and the whole sprite must be black.
  const Surface* picture = type >= 1 && type <= 11 ? picture_surface(brick_picture_number(type)) : nullptr;
  for (int y = 0; y < sprite->height; ++y)
    for (int x = 0; x < sprite->width; ++x) {
      // Black unless the picture covers this pixel. A brick larger than its picture keeps a black
      // margin on the right and below; a smaller one shows only the picture's top-left corner,
      // without scaling.
      uint32_t expected = 0;
      if (picture && x < picture->width && y < picture->height) expected = picture->pixels[y * picture->width + x];
      ASSERT_EQ(sprite->pixels[y * sprite->width + x], expected) << "brick " << k << " at " << x << "," << y;
    }
}

// A well-formed level from the game's writer: the bricks in the first cells, every other cell empty.
std::string level_of(int field_width, int field_height, int brick_width, int brick_height,
                     const std::vector<BrickSpec>& bricks = {}) {
  // The empty last argument is the backdrop's name: these levels have none.
  return level_bytes({field_width, field_height, brick_width, brick_height, bricks, ""});
}

// One file and the state it must leave behind. Fields a case leaves out keep their defaults: no
// bricks, no backdrop and a previous trim of 0.
struct LoadCase {
  const char* name;
  std::string bytes;
  int field_width, field_height, brick_width, brick_height;  // as loaded
  // The columns and rows are whole divisions of the field by the brick: 800 / 48 gives 16 columns
  // and 600 / 16 gives 37 rows, the remainder being dropped.
  int height_trim, grid_columns, grid_rows;
  std::vector<std::array<int, 3>> bricks = {};  // type, x, y in file order
  std::string backdrop = "";
  // Set in the game before the load. A case that expects this same value back shows that the
  // loader left the trim alone; one that starts from 5 and expects 0 shows that a trim of 0 is
  // really written.
  int previous_trim = 0;  // the level before's height trim
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

// The trim cases follow the field's width and the brick's height. For a width of 640 the trim
// equals brick heights of 8, 16 and 32; for 800 and 1024 the same heights give 0, 8 and 24. A
// width of 700 or a brick height of 20 has no entry, and the trim of the level before stays. The
// cases built by hand from header and brick are there for bytes that the game's writer would not
// produce.
std::vector<LoadCase> load_cases() {
  // The empty line that closes a file, where the backdrop's name would be.
  const std::string end = crlf("");
  return {
      {.name = "crlf_level",
       .bytes = level_of(800, 600, 32, 16, {{1, 16, 32}, {7, 48, 32}, {11, 80, -48}}),
       .field_width = 800,
       .field_height = 600,
       .brick_width = 32,
       .brick_height = 16,
       .height_trim = 8,
       .grid_columns = 25,
       .grid_rows = 37,
       .bricks = {{1, 16, 32}, {7, 48, 32}, {11, 80, -48}}},
      {.name = "magic_lone_lf",
       .bytes = header(64, 32, 32, 16, "ZORVA\n") + brick(2, 4, 0) + empty_cells(3) + end,
       .field_width = 64,
       .field_height = 32,
       .brick_width = 32,
       .brick_height = 16,
       .height_trim = 0,
       .grid_columns = 2,
       .grid_rows = 2,
       .bricks = {{2, 4, 0}}},
      {.name = "magic_lone_cr",
       .bytes = header(64, 32, 32, 16, "ZORVA\r") + brick(8, 4, 0) + empty_cells(3) + end,
       .field_width = 64,
       .field_height = 32,
       .brick_width = 32,
       .brick_height = 16,
       .height_trim = 0,
       .grid_columns = 2,
       .grid_rows = 2,
       .bricks = {{8, 4, 0}}},
      {.name = "magic_nul",
       .bytes = header(64, 32, 32, 16, std::string("ZORVA", 5) + '\0') + empty_cells(3) + brick(9, 1, 2) + end,
       .field_width = 64,
       .field_height = 32,
       .brick_width = 32,
       .brick_height = 16,
       .height_trim = 0,
       .grid_columns = 2,
       .grid_rows = 2,
       .bricks = {{9, 1, 2}}},
      {.name = "odd_cell_texts_are_bricks",
       .bytes = level_of(96, 16, 32, 16, {{3, 0, 0, ""}, {4, 32, 0, "_"}, {5, 64, 0, "___"}}),
       .field_width = 96,
       .field_height = 16,
       .brick_width = 32,
       .brick_height = 16,
       .height_trim = 0,
       .grid_columns = 3,
       .grid_rows = 1,
       .bricks = {{3, 0, 0}, {4, 32, 0}, {5, 64, 0}}},
      {.name = "columns_truncate",
       .bytes = level_of(800, 600, 48, 16),
       .field_width = 800,
       .field_height = 600,
       .brick_width = 48,
       .brick_height = 16,
       .height_trim = 8,
       .grid_columns = 16,
       .grid_rows = 37},
      {.name = "trim_640_by_16",
       .bytes = level_of(640, 480, 32, 16),
       .field_width = 640,
       .field_height = 480,
       .brick_width = 32,
       .brick_height = 16,
       .height_trim = 16,
       .grid_columns = 20,
       .grid_rows = 30},
      {.name = "trim_640_by_8",
       .bytes = level_of(640, 64, 32, 8),
       .field_width = 640,
       .field_height = 64,
       .brick_width = 32,
       .brick_height = 8,
       .height_trim = 8,
       .grid_columns = 20,
       .grid_rows = 8},
      {.name = "trim_640_by_32",
       .bytes = level_of(640, 64, 32, 32),
       .field_width = 640,
       .field_height = 64,
       .brick_width = 32,
       .brick_height = 32,
       .height_trim = 32,
       .grid_columns = 20,
       .grid_rows = 2},
      {.name = "trim_800_by_8",
       .bytes = level_of(800, 64, 32, 8),
       .field_width = 800,
       .field_height = 64,
       .brick_width = 32,
       .brick_height = 8,
       .height_trim = 0,
       .grid_columns = 25,
       .grid_rows = 8,
       .previous_trim = 5},
      {.name = "trim_800_by_32",
       .bytes = level_of(800, 64, 32, 32),
       .field_width = 800,
       .field_height = 64,
       .brick_width = 32,
       .brick_height = 32,
       .height_trim = 24,
       .grid_columns = 25,
       .grid_rows = 2},
      {.name = "trim_1024_by_8",
       .bytes = level_of(1024, 64, 32, 8),
       .field_width = 1024,
       .field_height = 64,
       .brick_width = 32,
       .brick_height = 8,
       .height_trim = 0,
       .grid_columns = 32,
       .grid_rows = 8,
       .previous_trim = 5},
      {.name = "trim_1024_by_16",
       .bytes = level_of(1024, 64, 32, 16),
       .field_width = 1024,
       .field_height = 64,
       .brick_width = 32,
       .brick_height = 16,
       .height_trim = 8,
       .grid_columns = 32,
       .grid_rows = 4},
      {.name = "trim_1024_by_32",
       .bytes = level_of(1024, 64, 32, 32),
       .field_width = 1024,
       .field_height = 64,
       .brick_width = 32,
       .brick_height = 32,
       .height_trim = 24,
       .grid_columns = 32,
       .grid_rows = 2},
      {.name = "width_outside_table_keeps_trim",
       .bytes = level_of(700, 600, 100, 100),
       .field_width = 700,
       .field_height = 600,
       .brick_width = 100,
       .brick_height = 100,
       .height_trim = 5,
       .grid_columns = 7,
       .grid_rows = 6,
       .previous_trim = 5},
      {.name = "brick_height_outside_table_keeps_trim",
       .bytes = level_of(800, 60, 32, 20),
       .field_width = 800,
       .field_height = 60,
       .brick_width = 32,
       .brick_height = 20,
       .height_trim = 13,
       .grid_columns = 25,
       .grid_rows = 3,
       .previous_trim = 13},
      // The x field is cut after its first byte: it reads 0, and the cells after it are type-0 bricks at (0, 0).
      {.name = "truncated",
       .bytes = header(64, 32, 32, 16) + crlf("b") + i8(3) + i8(0x40),
       .field_width = 64,
       .field_height = 32,
       .brick_width = 32,
       .brick_height = 16,
       .height_trim = 0,
       .grid_columns = 2,
       .grid_rows = 2,
       .bricks = {{3, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      // A lone CR swallows the type byte 10; every field after it shifts by one byte.
      {.name = "lone_cr_then_10",
       .bytes = header(32, 16, 32, 16) + "b\r" + i8(10) + i16(64) + i16(32) + i16(0) + i16(0) + crlf("fond.bmp"),
       .field_width = 32,
       .field_height = 16,
       .brick_width = 32,
       .brick_height = 16,
       .height_trim = 0,
       .grid_columns = 1,
       .grid_rows = 1,
       .bricks = {{64, 8192, 0}},
       .backdrop = "ond.bmp"},
      {.name = "small_bricks_show_the_pictures_corner",
       .bytes = level_of(64, 16, 16, 8, {{6, 0, 0}}),
       .field_width = 64,
       .field_height = 16,
       .brick_width = 16,
       .brick_height = 8,
       .height_trim = 0,
       .grid_columns = 4,
       .grid_rows = 2,
       .bricks = {{6, 0, 0}}},
      {.name = "large_bricks_keep_black_margins",
       .bytes = level_of(80, 40, 40, 20, {{10, 0, 0}, {-3, 40, 0}, {12, 0, 20}}),
       .field_width = 80,
       .field_height = 40,
       .brick_width = 40,
       .brick_height = 20,
       .height_trim = 0,
       .grid_columns = 2,
       .grid_rows = 2,
       .bricks = {{10, 0, 0}, {-3, 40, 0}, {12, 0, 20}}},
  };
}

class LoadCaseTest : public LoaderTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCaseTest, FillsTheGameStateAndPaintsOneSpritePerBrick) {
  const LoadCase& c = GetParam();
  // Must come before the load, which may keep this value.
  game.height_trim = c.previous_trim;
  ASSERT_EQ(load(c.bytes), STILL_RUNNING);
  EXPECT_TRUE(bench().boxes.empty());
  EXPECT_EQ(game.field_width, c.field_width);
  EXPECT_EQ(game.field_height, c.field_height);
  EXPECT_EQ(game.brick_width, c.brick_width);
  EXPECT_EQ(game.brick_height, c.brick_height);
  EXPECT_EQ(game.height_trim, c.height_trim);
  EXPECT_EQ(game.grid_columns, c.grid_columns);
  EXPECT_EQ(game.grid_rows, c.grid_rows);
  EXPECT_EQ(game.grid_cells, c.grid_columns * c.grid_rows);
  // An ASSERT, since the next lines read the first entry. Exactly one operation also means that
  // the load did not open the window twice.
  ASSERT_EQ(bench().window_ops.size(), 1u);
  EXPECT_EQ(bench().window_ops[0].kind, WINDOW_OPEN);
  EXPECT_EQ(bench().window_ops[0].a, c.field_width);
  // The window is lower than the field by the trim: a field of 800 x 600 with a trim of 8 opens at
  // 800 x 592.
  EXPECT_EQ(bench().window_ops[0].b, c.field_height - c.height_trim);
  // Has to stop the test on a wrong count: the loop below indexes the expected bricks with the
  // game's own count.
  ASSERT_EQ(game.brick_count, int(c.bricks.size()));
  int steel = 0;
  for (int k = 0; k < game.brick_count; ++k) {
    // In lone_cr_then_10 the type byte 10 is taken as the line feed after the CR. The type is then
    // read from the low byte of 64, and x from the bytes 00 and 20 hexadecimal, low byte first,
    // which makes 8192. At the end the f of fond.bmp goes to a number and the backdrop is left as
    // ond.bmp.
    EXPECT_EQ(game.brick_type[k], c.bricks[k][0]) << "brick " << k;
    EXPECT_EQ(game.brick_x[k], c.bricks[k][1]) << "brick " << k;
    EXPECT_EQ(game.brick_y[k], c.bricks[k][2]) << "brick " << k;
    expect_brick_sprite(k, c.bricks[k][0]);
    steel += c.bricks[k][0] == INDESTRUCTIBLE_TYPE;
  }
  // The index just past the last brick has no sprite: empty cells get none.
  EXPECT_FALSE(sprite_exists(game.brick_count));
  // Compared with a count made from the expected types, so a file with no such brick must give 0.
  EXPECT_EQ(game.indestructible_count, steel);
  // The arrays are sized by the grid's cells, capped at MAX_BRICKS, with two spare entries, and
  // not by the number of bricks. A grid of 2 x 2 gives 4 + 2 = 6 entries even when it holds one
  // brick.
  ASSERT_EQ(game.brick_x.size(), std::size_t(std::min(game.grid_cells, MAX_BRICKS) + 2));
  // Entries past the last brick must be zero. The OR of the three values is 0 only if all three
  // are.
  for (std::size_t k = game.brick_count; k < game.brick_x.size(); ++k)
    EXPECT_EQ(game.brick_x[k] | game.brick_y[k] | game.brick_type[k], 0);
  EXPECT_EQ(game.backdrop_file_name, c.backdrop);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadCaseTest, testing::ValuesIn(load_cases()),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// One file that must not load, and the exact text of the box the player sees.
struct RefusalCase {
  const char* name;
  std::string bytes;
  // Tells a missing file from an empty one. Both cases have empty bytes, but the messages differ.
  bool no_file = false;  // nivo1.zor is not there at all
  std::string text;      // of the "ERREUR" box
  // Each case below keeps the default: a refusal has to come before the window opens.
  bool window_opened = false;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// A field of 1024 x 768 with bricks of 32 x 16 has 32 x 48 = 1536 cells, so 1001 or 1002 bricks
// fit in the grid and only the limit on bricks can decide. They all lie at the same place, which
// the loader accepts.
std::string many_bricks(int count) { return level_of(1024, 768, 32, 16, std::vector<BrickSpec>(count, {1, 0, 0})); }

// Opens the messages that give a reason in figures. The name is fixed, so it serves only for files
// loaded as nivo1.zor.
const std::string REFUSED = "le fichier nivo1.zor est refusé : ";

// Some files have more than one fault, and the message expected shows which check comes first.
// With the magic alone all sizes read 0, and the brick's size is reported before the field's. A
// header announcing 1536 cells with nothing after it is refused for the grid that does not fit in
// 17 bytes, not for its number of bricks. For the field's size, 4096 passes and 4097 does not. A
// field of 640 x 16 has a trim of 16, which leaves 16 - 16 = 0 rows.
std::vector<RefusalCase> refusal_cases() {
  // A good level to spoil. Its first seven bytes are ZORVA, CR and LF; the cases that use
  // substr(7) put another magic in front of the rest, so nothing else is wrong with the file.
  const std::string level = level_of(800, 600, 32, 16);
  return {
      {.name = "missing_file", .bytes = "", .no_file = true, .text = "c'etait le dernier nivo !!"},
      {.name = "lower_case_magic",
       .bytes = "zorva\r\n" + level.substr(7),
       .text = "ce fichier n'est pas une map cree avec tablarium !!"},
      {.name = "magic_with_trailing_blank",
       .bytes = "ZORVA \r\n" + level.substr(7),
       .text = "ce fichier n'est pas une map cree avec tablarium !!"},
      {.name = "empty_file", .bytes = "", .text = "ce fichier n'est pas une map cree avec tablarium !!"},
      {.name = "magic_only",
       .bytes = "ZORVA\r\n",
       .text = REFUSED + "la taille des briques (0 x 0) n'est pas valable !!"},
      {.name = "brick_width_0",
       .bytes = header(800, 600, 0, 16) + empty_cells(10),
       .text = REFUSED + "la taille des briques (0 x 16) n'est pas valable !!"},
      {.name = "brick_height_negative",
       .bytes = header(800, 600, 32, -5) + empty_cells(10),
       .text = REFUSED + "la taille des briques (32 x -5) n'est pas valable !!"},
      {.name = "field_width_0",
       .bytes = header(0, 600, 32, 16) + empty_cells(10),
       .text = REFUSED + "la taille du terrain (0 x 600) n'est pas valable !!"},
      {.name = "field_width_negative",
       .bytes = header(-800, 600, 32, 16) + empty_cells(10),
       .text = REFUSED + "la taille du terrain (-800 x 600) n'est pas valable !!"},
      {.name = "field_height_0",
       .bytes = header(800, 0, 32, 16) + empty_cells(10),
       .text = REFUSED + "la taille du terrain (800 x 0) n'est pas valable !!"},
      {.name = "field_too_wide",
       .bytes = header(5000, 600, 32, 16) + empty_cells(10),
       .text = REFUSED + "la taille du terrain (5000 x 600) n'est pas valable !!"},
      {.name = "field_too_high",
       .bytes = header(800, 4097, 32, 16) + empty_cells(10),
       .text = REFUSED + "la taille du terrain (800 x 4097) n'est pas valable !!"},
      {.name = "field_huge",
       .bytes = header(2147483647, 2147483647, 1, 1),
       .text = REFUSED + "la taille du terrain (2147483647 x 2147483647) n'est pas valable !!"},
      {.name = "no_screen_row_left",
       .bytes = header(640, 16, 32, 16) + empty_cells(20),
       .text = REFUSED + "le terrain (640 x 16) ne laisse aucune ligne d'écran !!"},
      {.name = "grid_larger_than_file",
       .bytes = header(4096, 4096, 1, 1),
       .text = REFUSED + "la grille de 16777216 cases ne tient pas dans ses 17 octets !!"},
      {.name = "truncated_grid_of_too_many_bricks",
       .bytes = header(1024, 768, 32, 16),
       .text = REFUSED + "la grille de 1536 cases ne tient pas dans ses 17 octets !!"},
      // Refused before the window opens: the whole file is read before anything is made from it.
      {.name = "more_than_1001_bricks",
       .bytes = many_bricks(1002),
       .text = REFUSED + "il contient plus de 1001 briques !!"},
  };
}

class RefusalTest : public LoaderTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ShowsAnErreurBoxAndEndsWithStatus0) {
  const RefusalCase& c = GetParam();
  // For the missing file nothing is written, not even an empty file.
  const int status = c.no_file ? load_named("nivo1.zor", 0) : load(c.bytes);
  // A refusal ends the game with status 0, like a normal end, so the box is what tells the two
  // apart.
  EXPECT_EQ(status, 0);
  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_EQ(bench().boxes[0].title, "ERREUR");
  EXPECT_EQ(bench().boxes[0].text, c.text);
  EXPECT_EQ(!bench().window_ops.empty(), c.window_opened);
  // No sprite may exist at the index MAX_BRICKS, even after a file with too many bricks.
  EXPECT_FALSE(sprite_exists(MAX_BRICKS));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusalTest, testing::ValuesIn(refusal_cases()),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Only the load that opens the screen needs a screen row: a later level keeps the first screen.
TEST_F(LoaderTest, AFieldWithoutAScreenRowIsRefusedOnlyWhenItWouldOpenTheScreen) {
  // This load opens the screen and leaves a trim of 16, which the second level then inherits.
  ASSERT_EQ(load(level_of(640, 480, 32, 16)), STILL_RUNNING);
  ASSERT_EQ(game.height_trim, 16);
  // A field 10 rows high under a trim of 16 would leave 10 - 16 = -6 rows. It loads all the same,
  // because window_open is 1 and the screen is not opened again.
  write_file("nivo2.zor", level_of(700, 10, 32, 5, {{3, 64, 0}}));
  ASSERT_EQ(load_named("nivo2.zor", 1), STILL_RUNNING);
  EXPECT_TRUE(bench().boxes.empty());
  EXPECT_EQ(game.field_width, 700);
  EXPECT_EQ(game.field_height, 10);
  EXPECT_EQ(game.height_trim, 16);  // no entry for a 700-wide field: the trim stays
  EXPECT_EQ(game.brick_count, 1);
  EXPECT_EQ(bench().window_ops.size(), 1u);

  // The same file as the first level of a run leaves no row of its 10 - 16 and is refused.
  reset_game_state();
  // The bench is cleared too, so the box counted below is from the second run alone. The assets
  // then have to be registered again for the load that follows.
  headless_reset();
  register_assets();
  // Put back by hand after the reset: a 700-wide field sets no trim of its own, so the refusal
  // depends on this value.
  game.height_trim = 16;
  EXPECT_EQ(load_named("nivo2.zor", 0), 0);
  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_EQ(bench().boxes[0].text,
            "le fichier nivo2.zor est refusé : le terrain (700 x 10) ne laisse aucune ligne d'écran !!");
}

// The largest count that loads, one below the 1002 refused above. Sprites are numbered from 0, so
// the last one is 1000.
TEST_F(LoaderTest, ALevelOfExactly1001BricksLoads) {
  ASSERT_EQ(load(many_bricks(1001)), STILL_RUNNING);
  EXPECT_EQ(game.brick_count, 1001);
  EXPECT_TRUE(sprite_exists(1000));
  EXPECT_FALSE(sprite_exists(1001));
  EXPECT_TRUE(bench().boxes.empty());
}

TEST_F(LoaderTest, OnlyTheFirstLoadOpensTheWindowAndAReloadBringsEveryBrickBack) {
  const std::string bytes = level_of(800, 600, 32, 16, {{1, 100, 40}, {7, 140, 40}});
  ASSERT_EQ(load(bytes, 0), STILL_RUNNING);
  game.brick_x[0] = game.brick_y[0] = 650;  // parked by a hit
  // Changed on purpose: the value of 8 expected at the end can then only come from the reload
  // working it out again.
  game.height_trim = 0;
  // The file is the same, but window_open is now 1, so the number of window operations must stay
  // at one.
  ASSERT_EQ(load(bytes, 1), STILL_RUNNING);
  EXPECT_EQ(bench().window_ops.size(), 1u);
  EXPECT_EQ(game.brick_x[0], 100);
  EXPECT_EQ(game.brick_y[0], 40);
  EXPECT_EQ(game.indestructible_count, 1);  // counted afresh, not added to the last load's
  EXPECT_EQ(game.height_trim, 8);
}

// Loading paints sprites for the new level's bricks and does not remove the older ones above them.
// Code that goes through the bricks must therefore stop at brick_count and not look for the first
// missing sprite.
TEST_F(LoaderTest, ASmallerLevelLeavesTheSpritesAboveItsBricksAlone) {
  ASSERT_EQ(load(level_of(96, 16, 32, 16, {{1, 0, 0}, {2, 32, 0}, {3, 64, 0}})), STILL_RUNNING);
  write_file("nivo2.zor", level_of(96, 16, 32, 16, {{4, 0, 0}}));
  ASSERT_EQ(load_named("nivo2.zor", 1), STILL_RUNNING);
  EXPECT_EQ(game.brick_count, 1);
  expect_brick_sprite(0, 4);
  expect_brick_sprite(2, 3);  // the old third brick's sprite, outside every loop now
}

TEST_F(LoaderTest, AdvancingPastTheLastLevelSaysSoAndEnds) {
  ASSERT_EQ(load(level_of(800, 600, 32, 16)), STILL_RUNNING);
  // The second level was never written, so the missing file is what tells the game that the last
  // level is done. The screen is already open here, unlike in the missing_file case.
  EXPECT_EQ(load_named(level_file_name_for(2), 1), 0);
  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_EQ(bench().boxes[0].title, "ERREUR");
  EXPECT_EQ(bench().boxes[0].text, "c'etait le dernier nivo !!");
  // The number goes into the name as it is, with two digits from 10 on.
  EXPECT_EQ(level_file_name_for(12), "nivo12.zor");
}

}  // namespace
