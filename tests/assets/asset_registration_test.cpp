// Registering the built-in pictures and sounds on the headless twin: every number answers, the
// sounds go in their order, and the handles the game keeps point at the right pictures.
#include <algorithm>

#include "assets/builtin_assets.h"
#include "present/present.h"
#include "tests/support/harness.h"

namespace {

using AssetRegistration = GameTest;

const int PICTURE_ORDER[46] = {1,    2,    3,    4,    5,    6,    7,    19,   20,   21,   22,   1108,
                               1109, 1110, 1111, 2012, 2013, 3014, 3015, 3016, 3017, 3018, 3023, 3024,
                               3025, 3026, 4027, 4028, 4029, 4030, 4031, 4032, 4033, 4034, 4035, 4036,
                               4037, 4038, 4039, 4040, 4041, 4043, 4044, 4045, 4046, 4047};

TEST_F(AssetRegistration, RegistersThePicturesInOrderAndEveryNumberAnswers) {
  for (int n : PICTURE_ORDER) EXPECT_EQ(picture(n), 0) << "picture " << n << " before registration";
  register_assets();
  ASSERT_EQ(BUILTIN_PICTURE_COUNT, 46);
  for (int i = 0; i < 46; ++i) {
    EXPECT_EQ(BUILTIN_PICTURES[i].number, PICTURE_ORDER[i]) << "registration " << i;
    EXPECT_GT(picture(PICTURE_ORDER[i]), 0) << "picture " << PICTURE_ORDER[i];
  }
  EXPECT_EQ(picture(4042), 0);
  EXPECT_EQ(picture(1112), 0);
}

TEST_F(AssetRegistration, RegistersSoundsOneToSeventeenInOrder) {
  register_assets();
  std::vector<int> expected;
  for (int n = 1; n <= 17; ++n) expected.push_back(n);
  EXPECT_EQ(bench().registered_sounds, expected);
}

TEST_F(AssetRegistration, KeepsTheNeverUsedPictureAndSoundsToo) {
  register_assets();
  EXPECT_GT(picture(1110), 0);
  EXPECT_EQ(game.spare_ball_picture, picture(1110));
  const std::vector<int>& sounds = bench().registered_sounds;
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 7), sounds.end());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 8), sounds.end());
}

TEST_F(AssetRegistration, BrickTypesMapToTheirPictures) {
  register_assets();
  const int picture_of_type[12] = {0, 1, 2, 3, 4, 5, 6, 7, 19, 20, 21, 22};
  for (int type = 1; type <= 11; ++type) {
    EXPECT_EQ(game.brick_picture[type], picture(picture_of_type[type])) << "type " << type;
    const Surface* s = picture_surface(game.brick_picture[type]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 32);
    EXPECT_EQ(s->height, 16);
  }
}

TEST_F(AssetRegistration, MovingObjectsKeepTheirPictures) {
  register_assets();
  EXPECT_EQ(game.ball_picture, picture(1111));
  EXPECT_EQ(game.piercing_ball_picture, picture(1108));
  EXPECT_EQ(game.title_ball_picture, picture(1109));
  EXPECT_EQ(game.small_paddle_picture, picture(2012));
  EXPECT_EQ(game.big_paddle_picture, picture(2013));
  EXPECT_EQ(game.small_armed_paddle_picture, picture(3025));
  EXPECT_EQ(game.big_armed_paddle_picture, picture(3026));
  EXPECT_EQ(game.missile_picture, picture(3014));
  const int capsule_numbers[7] = {0, 3015, 3016, 3017, 3018, 3023, 3024};
  for (int kind = 1; kind <= 6; ++kind) EXPECT_EQ(game.capsule_picture[kind], picture(capsule_numbers[kind]));
  for (int frame = 1; frame <= 15; ++frame) EXPECT_EQ(game.atom_picture[frame], picture(4026 + frame));
  for (int stage = 1; stage <= 5; ++stage) EXPECT_EQ(game.atom_hit_picture[stage], picture(4042 + stage));
}

TEST_F(AssetRegistration, StartUpPaintsTheBallAndPaddleSpritesFromThem) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  // The ball disc lands one pixel in from where the picture has it; the paddle's bar fills its top half.
  const Surface* ball = sprite_surface(21800);
  ASSERT_NE(ball, nullptr);
  EXPECT_NE(ball->pixels[std::size_t(16) * 32 + 17], 0u);
  EXPECT_EQ(ball->pixels[std::size_t(5) * 32 + 6], 0u);
  const Surface* paddle = sprite_surface(21803);
  ASSERT_NE(paddle, nullptr);
  EXPECT_NE(paddle->pixels[std::size_t(4) * 48 + 24], 0u);
  EXPECT_EQ(paddle->pixels[std::size_t(12) * 48 + 24], 0u);
}

}  // namespace
