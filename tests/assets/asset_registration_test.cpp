// Registering the built-in pictures and sounds on the headless twin: every catalogue number
// answers with a picture of its size and no other number does, the sounds go in their order, and
// the handles the game keeps are pictures of the size the play rules draw, none kept twice.
#include <algorithm>

#include "assets/builtin_assets.h"
#include "assets/catalogue.h"
#include "level/level_format.h"
#include "present/present.h"
#include "tests/support/harness.h"

namespace {

using AssetRegistration = GameTest;

bool in_catalogue(int number) {
  for (const PictureSpec& spec : PICTURE_SPECS)
    if (spec.number == number) return true;
  return false;
}

TEST_F(AssetRegistration, EveryCatalogueNumberAnswersWithAPictureOfItsSizeAndNoOtherNumberDoes) {
  for (const PictureSpec& spec : PICTURE_SPECS) EXPECT_EQ(picture(spec.number), 0) << "before registration";
  register_assets();
  std::vector<int> handles;
  for (const PictureSpec& spec : PICTURE_SPECS) {
    SCOPED_TRACE("picture " + std::to_string(spec.number));
    ASSERT_GT(picture(spec.number), 0);
    handles.push_back(picture(spec.number));
    const Surface* s = picture_surface(picture(spec.number));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, spec.width);
    EXPECT_EQ(s->height, spec.height);
  }
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end()) << "two numbers share a picture";
  // The neighbours of every number, and the backdrop's, hold nothing until a level brings one.
  for (const PictureSpec& spec : PICTURE_SPECS)
    for (int near : {spec.number - 1, spec.number + 1})
      if (!in_catalogue(near)) {
        EXPECT_EQ(picture(near), 0) << "picture " << near;
      }
  EXPECT_EQ(picture(BACKDROP_IMAGE), 0);
}

TEST_F(AssetRegistration, RegistersSoundsOneToSeventeenInOrder) {
  register_assets();
  std::vector<int> expected;
  for (int n = 1; n <= 17; ++n) expected.push_back(n);
  EXPECT_EQ(bench().registered_sounds, expected);
}

TEST_F(AssetRegistration, KeepsTheNeverUsedPictureAndSoundsToo) {
  register_assets();
  EXPECT_GT(game.spare_ball_picture, 0);
  const std::vector<int>& sounds = bench().registered_sounds;
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 7), sounds.end());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 8), sounds.end());
}

// The rule that paints a brick by its type: 1..7 with pictures 1..7, 8..11 with 19..22.
TEST_F(AssetRegistration, BrickTypesMapToTheirPictures) {
  register_assets();
  const int picture_of_type[12] = {0, 1, 2, 3, 4, 5, 6, 7, 19, 20, 21, 22};
  for (int type = 1; type <= 11; ++type)
    EXPECT_EQ(game.brick_picture[type], picture(picture_of_type[type])) << "type " << type;
}

// A handle the game keeps, and the size the play rules draw and test that picture at.
struct KeptPicture {
  std::string what;
  int32_t handle;
  int width, height;
};

std::vector<KeptPicture> kept_pictures() {
  std::vector<KeptPicture> kept = {
      {"ball", game.ball_picture, BALL_SIZE, BALL_SIZE},
      {"piercing ball", game.piercing_ball_picture, BALL_SIZE, BALL_SIZE},
      {"title ball", game.title_ball_picture, BALL_SIZE, BALL_SIZE},
      {"spare ball", game.spare_ball_picture, BALL_SIZE, BALL_SIZE},
      {"small paddle", game.small_paddle_picture, SMALL_PADDLE_WIDTH, 16},
      {"big paddle", game.big_paddle_picture, BIG_PADDLE_WIDTH, 16},
      {"small armed paddle", game.small_armed_paddle_picture, SMALL_PADDLE_WIDTH, 16},
      {"big armed paddle", game.big_armed_paddle_picture, BIG_PADDLE_WIDTH, 16},
      {"missile", game.missile_picture, 16, 16},
  };
  for (int type = 1; type <= BRICK_TYPE_COUNT; ++type)
    kept.push_back({"brick type " + std::to_string(type), game.brick_picture[type], 32, 16});
  for (int kind = CAPSULE_BLEU; kind <= CAPSULE_VIOLET; ++kind)
    kept.push_back({"capsule kind " + std::to_string(kind), game.capsule_picture[kind], 32, 32});
  for (int frame = 1; frame <= ATOM_FRAME_COUNT; ++frame)
    kept.push_back({"atom frame " + std::to_string(frame), game.atom_picture[frame], 32, 32});
  for (int stage = 1; stage <= ATOM_HIT_STAGE_COUNT; ++stage)
    kept.push_back({"atom hit " + std::to_string(stage), game.atom_hit_picture[stage], 64, 64});
  return kept;
}

TEST_F(AssetRegistration, EveryKeptHandleIsAPictureOfItsSizeAndNoneIsKeptTwice) {
  register_assets();
  const std::vector<KeptPicture> kept = kept_pictures();
  EXPECT_EQ(kept.size(), std::size_t(PICTURE_SPEC_COUNT)) << "every built-in picture has its keeper";
  std::vector<int32_t> handles;
  for (const KeptPicture& k : kept) {
    SCOPED_TRACE(k.what);
    ASSERT_GT(k.handle, 0);
    handles.push_back(k.handle);
    const Surface* s = picture_surface(k.handle);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, k.width);
    EXPECT_EQ(s->height, k.height);
  }
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end()) << "one picture kept twice";
}

TEST_F(AssetRegistration, StartUpPaintsTheBallAndPaddleSpritesFromThem) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  // The ball disc lands one pixel in from where the picture has it; the paddle's bar fills its top half.
  const Surface* ball = sprite_surface(SPRITE_BALL);
  ASSERT_NE(ball, nullptr);
  EXPECT_NE(ball->pixels[std::size_t(16) * 32 + 17], 0u);
  EXPECT_EQ(ball->pixels[std::size_t(5) * 32 + 6], 0u);
  const Surface* paddle = sprite_surface(SPRITE_SMALL_PADDLE);
  ASSERT_NE(paddle, nullptr);
  EXPECT_NE(paddle->pixels[std::size_t(4) * SMALL_PADDLE_WIDTH + 24], 0u);
  EXPECT_EQ(paddle->pixels[std::size_t(12) * SMALL_PADDLE_WIDTH + 24], 0u);
}

}  // namespace
