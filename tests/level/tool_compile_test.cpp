// The level tool's compiler: the README's own example, comments after values, the messages that
// name the line a level maker has to look at, and refusing every file the game would refuse, in
// the game's words.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "level/level.h"
#include "present/present.h"
#include "tests/level/fixtures.h"
#include "tests/support/harness.h"
#include "tools/levels/level_tool.h"

namespace {

// The first indented block under "## Making levels" in the README: the example level text.
std::string readme_example() {
  std::ifstream readme(README_FILE);
  std::string line, example;
  bool in_section = false, in_block = false;
  while (std::getline(readme, line)) {
    if (line.rfind("## ", 0) == 0) in_section = line == "## Making levels";
    if (!in_section) continue;
    const bool indented = line.rfind("    ", 0) == 0;
    if (indented) example += line.substr(4) + "\n";
    if (in_block && !indented) break;
    in_block = indented;
  }
  return example;
}

TEST(LevelText, TheReadmeExampleCompiles) {
  const std::string text = readme_example();
  ASSERT_NE(text.find("grid\n"), std::string::npos) << "no example found in the README";
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(compile_text(text, level, error)) << error << "\n" << text;
  EXPECT_EQ(level.field_width, 800);
  EXPECT_EQ(level.field_height, 600);
  EXPECT_EQ(level.backdrop, "fond1.jpg");
  ASSERT_FALSE(level.bricks.empty());
  EXPECT_EQ(level.bricks.front().x, 16 + 6 * 32);  // the grid's first brick, under "origin 16 32"
  EXPECT_EQ(level.bricks.front().y, 32);
  EXPECT_EQ(level.bricks.back().type, 3);  // the single brick after the grid
  EXPECT_EQ(level.bricks.back().x, 100);
  EXPECT_EQ(level.bricks.back().y, 300);
}

TEST(LevelText, CommentsAfterValuesAndCrOnlyLineEndsCompileAsPlainLines) {
  const std::string plain = "field 640 480\nbricks 32 16\nbackdrop fond.bmp\norigin 8 16\ngrid\n1#\nend\nbrick 2 5 6\n";
  const std::string commented =
      "field 640 480 # a window of 640 x 464\nbricks 32 16\t# pictures are 32 x 16\nbackdrop fond.bmp #\n"
      "origin 8 16 # top left\ngrid\n1#\nend # of the grid\nbrick 2 5 6 # alone\n";
  std::string cr_only = plain;
  for (char& c : cr_only)
    if (c == '\n') c = '\r';
  LevelDescription expected, level;
  std::string error;
  ASSERT_TRUE(compile_text(plain, expected, error)) << error;
  for (const std::string& text : {commented, cr_only}) {
    ASSERT_TRUE(compile_text(text, level, error)) << error << "\n" << text;
    EXPECT_EQ(write_level(level), write_level(expected)) << text;
  }
}

// A name that begins with '#' is written so that it does not read as a comment.
TEST(LevelText, ADumpedNameThatLooksLikeACommentCompilesBack) {
  const std::string bytes = level_bytes({64, 16, 32, 16, {{1, 4, 0, "#x"}}, "#fond.bmp"});
  const ParsedLevel parsed = parse_level(bytes, "nivo1.zor", 0, true);
  ASSERT_EQ(parsed.refusal, "");
  const std::string text = dump_text(parsed.level, bytes);
  LevelDescription again;
  std::string error;
  ASSERT_TRUE(compile_text(text, again, error)) << error << "\n" << text;
  EXPECT_EQ(write_level(again), bytes) << text;
}

struct MessageCase {
  const char* name;
  std::string text;
  std::string error;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

std::string rows_of_bricks(int full_rows, int last_row) {
  std::string grid;
  for (int row = 0; row < full_rows; ++row) grid += std::string(32, '1') + "\n";
  if (last_row > 0) grid += std::string(last_row, '1') + "\n";
  return grid;
}

std::vector<MessageCase> message_cases() {
  const std::string wide = "field 1024 768\ngrid\n";  // 32 columns, the grid starts on line 3
  return {
      // The 1002nd brick is the 10th of the grid's 32nd row, on line 34.
      {"more_than_1001_bricks_in_the_grid", wide + rows_of_bricks(32, 0) + "end\n", "line 34: more than 1001 bricks"},
      {"more_than_1001_bricks_by_a_single_brick",
       wide + rows_of_bricks(31, 8) + "end\nbrick 1 0 0\nbrick 1 0 0 # the 1002nd\n", "line 37: more than 1001 bricks"},
      {"too_many_cells", "# tiny bricks\nfield 4096 4096\nbricks 1 1\n",
       "line 3: the grid has too many cells for a level file (16777216)"},
      {"utf8_character_shown_whole", "grid\n..\xc3\xa9\nend\n", "line 2: unknown grid character '\xc3\xa9'"},
      {"utf8_three_bytes_shown_whole", "grid\n\xe2\x82\xac\nend\n", "line 2: unknown grid character '\xe2\x82\xac'"},
      {"cr_only_line_ends", "field 640 480\rbricks 32 16\rgrid\r.x\rend\r", "line 4: unknown grid character 'x'"},
      {"tab_in_a_grid_row", "grid\n11\t11\nend\n",
       "line 2: a tab in a grid row (each character is one cell: write '.' for an empty one)"},
      {"leading_blank_in_a_grid_row", "grid\n 11\nend\n",
       "line 2: a grid row starts with a blank (each character is one cell: write '.' for an empty one)"},
      {"blank_inside_a_grid_row", "grid\n1 1\nend\n",
       "line 2: a blank in a grid row (each character is one cell: write '.' for an empty one)"},
      // The game's reader ends a line at CR, LF or NUL: the file would not hold the name that was written.
      {"line_end_in_a_cell_text", "brick 1 0 0 text=a%0Ab\n",
       "line 1: a cell text cannot hold %00, %0A or %0D (its line in the file would end there)"},
      {"nul_in_a_backdrop_name", "backdrop fond%00.jpg\n",
       "line 1: a name cannot hold %00, %0A or %0D (its line in the file would end there)"},
      {"no_screen_row_in_the_games_words", "field 640 16\nbricks 32 16\ngrid\n1\nend\n",
       "line 2: le fichier nivo1.zor est refusé : le terrain (640 x 16) ne laisse aucune ligne d'écran !!"},
  };
}

class CompileMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(CompileMessageTest, NamesTheLineAndWhatIsWrong) {
  LevelDescription level;
  std::string error;
  EXPECT_FALSE(compile_text(GetParam().text, level, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(EachMistake, CompileMessageTest, testing::ValuesIn(message_cases()),
                         [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST(LevelText, ExactlyTheMostBricksAGameTakesCompile) {
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(compile_text("field 1024 768\ngrid\n" + rows_of_bricks(31, 8) + "end\nbrick 1 0 0\n", level, error))
      << error;
  EXPECT_EQ(level.bricks.size(), std::size_t(MAX_BRICKS));
}

// The tool and the game read every file with the same rules: what the game refuses, the tool
// refuses in the same words, and what the game plays, the tool reads brick for brick.
struct AgreementCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const AgreementCase& c, std::ostream* out) { *out << c.name; }

std::vector<AgreementCase> agreement_cases() {
  std::vector<BrickSpec> many(1002, {1, 0, 0});
  return {
      {"playable", level_bytes({800, 600, 32, 16, {{1, 16, 32}, {7, 48, 32}}, ""})},
      {"ends_early", header(64, 32, 32, 16) + crlf("b") + i8(3)},
      {"wrong_magic", "ZORVA \r\n" + level_bytes({}).substr(7)},
      {"bricks_of_width_0", header(800, 600, 0, 16)},
      {"field_too_wide", header(5000, 600, 32, 16)},
      {"no_screen_row", level_bytes({640, 16, 32, 16, {}, ""})},
      {"grid_larger_than_the_file", header(4096, 4096, 1, 1)},
      {"more_than_1001_bricks", level_bytes({1024, 768, 32, 16, many, ""})},
  };
}

class ToolAndGameTest : public GameTest, public testing::WithParamInterface<AgreementCase> {};

TEST_P(ToolAndGameTest, AgreeOnTheFile) {
  write_file("nivo1.zor", GetParam().bytes);
  register_assets();
  game.level_file_name = "nivo1.zor";
  game.window_open = 0;
  bool refused = false;
  try {
    load_level();
  } catch (const HeadlessExit&) {
    refused = true;
  }
  std::string bytes;
  const ParsedLevel tool = read_level_file("nivo1.zor", bytes);
  ASSERT_EQ(!tool.refusal.empty(), refused);
  if (refused) {
    ASSERT_EQ(bench().boxes.size(), 1u);
    EXPECT_EQ(tool.refusal, bench().boxes[0].text);
    return;
  }
  ASSERT_EQ(int(tool.level.bricks.size()), game.brick_count);
  for (int k = 0; k < game.brick_count; ++k) {
    EXPECT_EQ(tool.level.bricks[k].type, game.brick_type[k]);
    EXPECT_EQ(tool.level.bricks[k].x, game.brick_x[k]);
    EXPECT_EQ(tool.level.bricks[k].y, game.brick_y[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(EachFile, ToolAndGameTest, testing::ValuesIn(agreement_cases()),
                         [](const testing::TestParamInfo<AgreementCase>& info) { return info.param.name; });

}  // namespace
