// The level format's writer and parser on their own: what the writer puts in a file is what the
// parser gives back, and the writer's file is the one the format describes, byte for byte.
#include <gtest/gtest.h>

#include "level/level_format.h"
#include "tests/level/fixtures.h"

namespace {

TEST(LevelFormat, TheWriterSpellsOutTheFormatsOwnExample) {
  // An 800 x 600 field of 32 x 16 bricks: 25 columns, 37 rows, 925 cell records.
  LevelDescription level;
  level.bricks = {{1, "b", 7, 64, 32, 0, 0}};
  level.backdrop = "fond.jpg";
  const std::string bytes = write_level(level);
  const std::string expected = "ZORVA\r\n" + i32(800) + i32(600) + i8(32) + i8(16) + crlf("__") + crlf("b") + i8(7) +
                               i16(64) + i16(32) + i16(0) + i16(0) + empty_cells(923) + crlf("fond.jpg");
  EXPECT_EQ(bytes, expected);
}

TEST(LevelFormat, WhatTheWriterWritesTheParserGivesBack) {
  LevelDescription level{96, 48, 32, 16, 0, {}, "un fond.bmp"};
  level.bricks = {{0, "", -3, -32768, 32767, 1, -2}, {4, "x y", 7, 40, 16, 0, 0}, {8, "b", 12, 64, 32, 5, 6}};
  const ParsedLevel parsed = parse_level(write_level(level), "nivo1.zor", 0, true);
  ASSERT_EQ(parsed.refusal, "");
  EXPECT_EQ(parsed.level.field_width, 96);
  EXPECT_EQ(parsed.level.field_height, 48);
  EXPECT_EQ(parsed.level.backdrop, "un fond.bmp");
  ASSERT_EQ(parsed.level.bricks.size(), level.bricks.size());
  for (std::size_t k = 0; k < level.bricks.size(); ++k) {
    const LevelBrick &wrote = level.bricks[k], &read = parsed.level.bricks[k];
    EXPECT_EQ(read.cell, wrote.cell) << k;
    EXPECT_EQ(read.cell_text, wrote.cell_text) << k;
    EXPECT_EQ(read.type, wrote.type) << k;
    EXPECT_EQ(read.x, wrote.x) << k;
    EXPECT_EQ(read.y, wrote.y) << k;
    EXPECT_EQ(read.reserved_a, wrote.reserved_a) << k;
    EXPECT_EQ(read.reserved_b, wrote.reserved_b) << k;
  }
}

TEST(LevelFormat, TheWriterLeavesOutBricksOutsideTheGridOrOutOfOrder) {
  LevelDescription level{64, 16, 32, 16, 0, {}, ""};  // two cells
  level.bricks = {{1, "b", 1, 0, 0, 0, 0}, {0, "b", 2, 0, 0, 0, 0}, {2, "b", 3, 0, 0, 0, 0}};
  const ParsedLevel parsed = parse_level(write_level(level), "nivo1.zor", 0, true);
  ASSERT_EQ(parsed.refusal, "");
  ASSERT_EQ(parsed.level.bricks.size(), 1u);
  EXPECT_EQ(parsed.level.bricks[0].cell, 1);
  EXPECT_EQ(parsed.level.bricks[0].type, 1);
}

TEST(LevelFormat, TheNoScreenRowRefusalNeedsTheLoadThatOpensTheScreen) {
  const std::string bytes = write_level({640, 16, 32, 16, 0, {}, ""});
  EXPECT_EQ(parse_level(bytes, "nivo3.zor", 0, true).refusal,
            "le fichier nivo3.zor est refusé : le terrain (640 x 16) ne laisse aucune ligne d'écran !!");
  EXPECT_EQ(parse_level(bytes, "nivo3.zor", 0, false).refusal, "");
  // A width without a table entry keeps the trim before: 20 rows under a trim of 24 leave none.
  const std::string narrow = write_level({700, 20, 32, 16, 0, {}, ""});
  EXPECT_EQ(parse_level(narrow, "nivo1.zor", 0, true).refusal, "");
  EXPECT_NE(parse_level(narrow, "nivo1.zor", 24, true).refusal, "");
  EXPECT_EQ(parse_level(narrow, "nivo1.zor", 24, true).level.height_trim, 24);
}

}  // namespace
