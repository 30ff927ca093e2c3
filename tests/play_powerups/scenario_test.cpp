// Power-ups in whole play frames with the real pictures: a capsule released by a ball hit and
// caught by the paddle, the violet catch arming missiles that fire and strike a brick, and a ball
// flying through an atom until the fifth contact throws it back.
#include <algorithm>

#include "platform/platform.h"
#include "tests/play_core/play_fixture.h"

namespace {

constexpr int RELEASING_BRICK = 0;  // type 1 at (400, 460), on the staged ball's path
constexpr int TARGET_BRICK = 1;     // type 1 at (410, 100), above the paddle's centre

class PowerUpScenarioTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    start_playing({level_with_bricks({{1, 400, 460}, {1, 410, 100}, {1, 700, 40}})});
    point_at(392);
    bench().queued_random.assign(100, 0);
    launch_ball();
    bench().queued_random.clear();
  }
  // Every later draw answers `raw`; the few before it are given.
  void draws(std::vector<int> first, int raw) {
    bench().queued_random.assign(first.begin(), first.end());
    bench().queued_random.insert(bench().queued_random.end(), 4000, raw);
  }
  static bool has(const std::vector<int>& sounds, int sound) {
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
  }
  // The ball's move of the next pass brings it onto the releasing brick, going up and right.
  void stage_ball_onto_brick() {
    game.ball_dx = 1;
    game.ball_dy = -2;
    game.ball_x = 399;
    game.ball_y = 454;
  }
};

TEST_F(PowerUpScenarioTest, ABallHitReleasesACapsuleThatThePaddleCatchesFrameAfterFrame) {
  stage_ball_onto_brick();
  // Six idle atoms roll 1, the release roll is 4, the kind roll 1 (bleu); then nothing enters.
  draws({0, 0, 0, 0, 0, 0, 3, 0}, 0);
  const std::vector<int> hit = pass_sounds();
  ASSERT_TRUE(has(hit, 3)) << "the brick was hit";
  EXPECT_EQ(game.capsule_kind, CAPSULE_BLEU);
  EXPECT_EQ(game.capsule_x, 400);
  EXPECT_EQ(game.capsule_y, 465) << "released at the brick, then the capsule step of the same frame";

  int first_caught = 0;
  for (int frame = 1; frame <= 30 && first_caught == 0; ++frame) {
    EXPECT_FALSE(has(pass_sounds(), 6));
    EXPECT_EQ(game.capsule_y, 465 + 5 * frame);
    if (game.capsule_caught) first_caught = frame;
  }
  ASSERT_GT(first_caught, 0) << "the capsule fell onto the paddle";
  EXPECT_EQ(game.big_paddle_bounces, 0) << "the catch applies in the next frame";

  int catches = 0;
  for (int frame = 0; frame < 40 && game.capsule_kind != CAPSULE_NONE; ++frame) {
    const bool pending = game.capsule_caught != 0;
    game.big_paddle_bounces = 7;
    const std::vector<int> sounds = pass_sounds();
    EXPECT_EQ(has(sounds, 6), pending);
    EXPECT_EQ(game.big_paddle_bounces, pending ? 10 : 7);
    catches += pending;
  }
  EXPECT_GE(catches, 2) << "caught again while it overlaps the paddle";
  EXPECT_EQ(game.capsule_kind, CAPSULE_NONE);
  EXPECT_GT(game.capsule_y, 650);
  EXPECT_EQ(game.capsule_caught, 0);
}

TEST_F(PowerUpScenarioTest, AVioletCatchArmsTheMissilesThatFireFromThePaddlesCentre) {
  stage_ball_onto_brick();
  draws({0, 0, 0, 0, 0, 0, 3, 5}, 0);
  pass_sounds();
  ASSERT_EQ(game.capsule_kind, CAPSULE_VIOLET);
  for (int frame = 0; frame < 60 && game.capsule_kind != CAPSULE_NONE; ++frame) {
    const bool pending = game.capsule_caught != 0;
    const std::vector<int> sounds = pass_sounds();
    EXPECT_EQ(has(sounds, 4), pending);
  }
  ASSERT_EQ(game.missiles_left, 20);
  EXPECT_EQ(game.missile_in_flight, 0);
  EXPECT_EQ(game.missile_x, 392 + 24);
  EXPECT_EQ(game.missile_y, 550);

  bench().button = 1;
  pass_sounds();
  bench().button = 0;
  EXPECT_EQ(game.missile_in_flight, 1);
  EXPECT_EQ(game.missile_y, 530);
  int last_y = 530;
  bool struck = false;
  for (int frame = 0; frame < 30 && !struck; ++frame) {
    const std::vector<int> sounds = pass_sounds();
    if (game.missile_in_flight == 1) {
      EXPECT_EQ(game.missile_y, last_y - 20);
      last_y = game.missile_y;
      continue;
    }
    struck = true;
    EXPECT_EQ(sounds, (std::vector<int>{3, 14}));
    EXPECT_LE(last_y, 115) << "touched the brick's rows";
  }
  ASSERT_TRUE(struck);
  EXPECT_NE(game.brick_y[TARGET_BRICK], 100) << "the missile removed the brick";
  EXPECT_EQ(game.missiles_left, 19);
  EXPECT_EQ(game.remaining_bricks, 1);
}

TEST_F(PowerUpScenarioTest, AMissileFollowsThePaddleMovedInTheSameFrame) {
  game.missiles_left = 20;
  game.missile_y = 550;
  draws({}, 2);
  bench().button = 1;
  pass_sounds();
  bench().button = 0;
  bench().pending_dx = 80;
  pass_sounds();
  EXPECT_EQ(game.paddle_draw_x, 472);
  EXPECT_EQ(game.missile_x, 472 + 24);
  EXPECT_EQ(game.missile_y, 510);
}

TEST_F(PowerUpScenarioTest, AMissileInFlightWhenTheBallIsLostLeavesAtTheNextVioletCatchWithoutAPress) {
  game.missiles_left = 20;
  game.missile_in_flight = 1;
  game.missile_y = 300;
  game.ball_dx = 1;
  game.ball_dy = 2;
  game.ball_x = 100;
  game.ball_y = 589;  // past the bottom limit after this pass's move
  draws({}, 2);
  const std::vector<int> lost = pass_sounds();
  ASSERT_TRUE(has(lost, 2)) << "the ball was lost";
  EXPECT_EQ(game.missiles_left, 0);
  EXPECT_EQ(game.missile_in_flight, 1);
  EXPECT_EQ(game.missile_y, 300) << "abandoned with the rest of the frame";

  pass_sounds();  // resting: nothing flies
  EXPECT_EQ(game.missile_y, 300);
  launch_ball();
  EXPECT_EQ(game.missile_y, 300) << "the press fires nothing while unarmed";

  game.capsule_kind = CAPSULE_VIOLET;
  game.capsule_caught = 1;
  game.capsule_x = 700;
  game.capsule_y = 20;
  EXPECT_TRUE(has(pass_sounds(), 4));
  EXPECT_EQ(game.missiles_left, 20);
  EXPECT_EQ(game.missile_in_flight, 1);
  EXPECT_EQ(game.missile_y, 550 - 20) << "placed at the paddle by the catch, then flown in the same frame";
}

TEST_F(PowerUpScenarioTest, TheAutopilotWarnsAtOneBounceLeftAndItsSilentEndKeepsThePaddleUnderTheBallOneFrame) {
  struct Case {
    int bounces_before;
    std::vector<int> sounds;  // the warning, the bounce, and the reminder chime of a running autopilot
    int trailing_after;       // cleared only in the frame where the counter is 0
    int draw_x_next_frame;    // on autopilot: the ball's x; after its end: the pointer's
  };
  for (const Case& c : {Case{2, {11, 1, 13}, 1, 421}, Case{1, {1}, 0, 392}}) {
    SCOPED_TRACE(std::to_string(c.bounces_before) + " bounces left");
    // On autopilot the paddle was drawn at the ball's last x; this pass's move lands the ball
    // on it, its centre inside the pointer paddle's span and above the contact line.
    game.autopilot_bounces = c.bounces_before;
    game.paddle_draw_x = 419;
    game.ball_dx = 1;
    game.ball_dy = 2;
    game.ball_x = 419;
    game.ball_y = 534;
    draws({}, 2);
    EXPECT_EQ(pass_sounds(), c.sounds);
    EXPECT_EQ(game.autopilot_bounces, c.bounces_before - 1);
    EXPECT_EQ(game.ball_dy, -2);
    EXPECT_EQ(game.paddle_draw_x, 420) << "under the ball in the frame of the bounce";
    EXPECT_EQ(game.autopilot_trailing, c.trailing_after);
    pass_sounds();
    EXPECT_EQ(game.paddle_draw_x, c.draw_x_next_frame);
  }
}

TEST_F(PowerUpScenarioTest, ABallFlyingThroughAnAtomCountsEveryFrameOfContactAndTheFifthThrowsItBack) {
  game.atom_active[0] = 1;
  game.atom_x[0] = 300;
  game.atom_y[0] = 330;
  game.atom_step = 0;
  game.ball_dx = 1;
  game.ball_dy = -2;
  game.ball_x = 280;  // its disc meets the atom's middle some 20 frames on
  game.ball_y = 400;
  draws({}, 2);  // no entries, no capsule; the atom keeps its step of 0
  int hits = game.atom_hits;
  for (int frame = 0; frame < 40 && game.atom_active[0] == 1; ++frame) {
    const std::vector<int> sounds = pass_sounds();
    ASSERT_LE(game.atom_hits - hits, 1) << "one contact per frame";
    hits = game.atom_hits;
    if (game.atom_active[0] == 1) {
      EXPECT_EQ(game.ball_dx, 1);
      EXPECT_EQ(game.ball_dy, -2) << "contacts 1 to 4 let the ball through";
      EXPECT_FALSE(has(sounds, 17));
    } else {
      EXPECT_TRUE(has(sounds, 17));
    }
  }
  EXPECT_EQ(game.atom_active[0], 0);
  EXPECT_EQ(game.atom_hits, 5);
  EXPECT_EQ(game.ball_dx, -1);
  EXPECT_EQ(game.ball_dy, 2);
}

}  // namespace
