// Missiles: when the step runs, the order of test, spend and move, the top limit, bricks of
// every type, the bricks lying where a spent missile is put back, atoms on the way, and the
// violet catch that puts the missile back at the paddle.
#include "platform/platform.h"
#include "play/play.h"
#include "tests/play_core/play_fixture.h"
#include "tests/support/harness.h"

namespace {

// The paddle is drawn at x 400, 48 wide: the missile flies at x 424 (its left edge at the
// paddle's centre) and waits at 414 after a spend. Its stand-in is non-black inside a one-pixel
// frame, columns 425-438 when it flies.
class MissileTest : public GameTest {
 protected:
  // Starts a level with the given bricks and a paddle whose centre is at 424. The shapes are
  // painted after the level is started, because paint_brick_shapes works on the brick sprites of
  // that level.
  void start(const std::vector<BrickSpec>& bricks) {
    start_playing({level_with_bricks(bricks)});
    game.paddle_draw_x = 400;
    game.paddle_width = 48;
    game.paddle_y = 550;
    paint_missile_shape();
    paint_brick_shapes();
    paint_atom_shape();
    for (int k = 0; k < ATOM_COUNT; ++k) game.atom_y[k] = -64;  // out of the way unless a test places them
  }
  // Sets the button and reads the mouse at once, so the next missile_step sees it. The state lasts
  // until the next call, so press(1) means a button held down over any number of steps.
  void press(int button) {
    bench().button = button;
    mouse_read();
  }
};

// Lies well away from the missile's usual column at 424, so a missile passes it unless a test
// moves the paddle over.
const BrickSpec FAR_BRICK = {1, 100, 100};

// The first three cases have no missiles, with the button down or the flight flag set; a count of
// -1 must be treated like 0. The last has missiles but neither a press nor a flight.
TEST_F(MissileTest, NothingHappensUnlessArmedAndEitherFiredOrFlying) {
  struct Case {
    int missiles_left, button, in_flight;
  };
  const Case cases[] = {{0, 1, 0}, {0, 1, 1}, {-1, 1, 1}, {5, 0, 0}};
  start({FAR_BRICK});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.missiles_left) + " left, button " + std::to_string(c.button) + ", in flight " +
                 std::to_string(c.in_flight));
    game.missiles_left = c.missiles_left;
    game.missile_in_flight = c.in_flight;
    // Marker values: a step that ran would take x to 424, so an unchanged 11 shows that it stopped
    // before placing the missile.
    game.missile_x = 11;
    game.missile_y = 22;
    press(c.button);
    platform_clear_screen(0, 0, 0);
    const std::size_t sounds = sounds_mark();
    missile_step();
    EXPECT_EQ(game.missile_x, 11);
    EXPECT_EQ(game.missile_y, 22);
    EXPECT_EQ(game.missile_in_flight, c.in_flight);
    EXPECT_EQ(game.missiles_left, c.missiles_left);
    EXPECT_TRUE(sounds_since(sounds).empty());
    EXPECT_FALSE(screen_has_colour_in(0, 0, 800, 592));
  }
}

// Fixes the order within one step: x is set to the paddle's centre, the missile is tested at 550,
// and then it moves 20 up and is drawn at 530. The black rows from 546 down show that it was not
// drawn at its old height.
TEST_F(MissileTest, TheFirstPressTestsTheMissileWhereItWasPutBackThenMovesAndDrawsIt) {
  start({FAR_BRICK});
  game.missiles_left = 20;
  game.missile_x = 7;  // where the last spend put it; the step takes it to the paddle's centre
  game.missile_y = 550;
  press(1);
  platform_clear_screen(0, 0, 0);
  missile_step();
  EXPECT_EQ(game.missile_in_flight, 1);
  EXPECT_EQ(game.missile_x, 424);
  EXPECT_EQ(game.missile_y, 530);
  EXPECT_TRUE(screen_has_colour_in(424, 530, 16, 16));
  EXPECT_FALSE(screen_has_colour_in(424, 546, 16, 30));
  EXPECT_EQ(game.missiles_left, 20) << "firing costs nothing until the missile is spent";
}

TEST_F(MissileTest, ABrickAtThePaddleIsStruckByThePressBeforeTheMissileMoves) {
  start({{1, 420, 545}});
  game.missiles_left = 20;
  game.missile_y = 550;
  press(1);
  const std::size_t sounds = sounds_mark();
  missile_step();
  EXPECT_EQ(sounds_since(sounds), (std::vector<int>{3, 14}));
  // A struck brick is moved away from its place; the test checks that it left, not where it went.
  EXPECT_NE(game.brick_y[0], 545);
  EXPECT_EQ(game.missile_in_flight, 0);
  EXPECT_EQ(game.missile_y, 550) << "spent where it stood, never moved";
  EXPECT_EQ(game.missiles_left, 19);
}

// The height after frame n is 550 - 20n. Frame 28 starts at 10 and ends at -10, and frame 29 finds
// -10 and spends the missile.
TEST_F(MissileTest, AFlyingMissileFollowsThePaddleAndIsSpentInTheFirstFrameStartingAboveFive) {
  start({FAR_BRICK});
  game.missiles_left = 3;
  game.missile_y = 550;
  press(1);
  missile_step();
  press(0);  // it flies on by itself
  std::vector<int> heights;
  int spend_frame = 0;
  for (int frame = 2; frame <= 40 && spend_frame == 0; ++frame) {
    // Moves the paddle one pixel per frame, so the missile's x must be taken from the paddle each
    // time and not kept from the launch.
    game.paddle_draw_x = 300 + frame;
    const std::size_t sounds = sounds_mark();
    missile_step();
    if (game.missile_in_flight == 0) {
      spend_frame = frame;
      EXPECT_EQ(sounds_since(sounds), std::vector<int>{14});
    } else {
      heights.push_back(game.missile_y);
      ASSERT_EQ(game.missile_x, 300 + frame + 24);
    }
  }
  EXPECT_EQ(spend_frame, 29);
  EXPECT_EQ(heights.back(), -10) << "the last drawn frame stands above the field's top";
  EXPECT_EQ(game.missiles_left, 2);
  // The paddle is at 329 in frame 29; with missiles left, a spent one waits 10 pixels left of the
  // centre.
  EXPECT_EQ(game.missile_x, 329 + 24 - 10);
  EXPECT_EQ(game.missile_y, 550) << "spent: put back at the paddle and not moved";

  press(1);  // held: the next one leaves in the following frame
  missile_step();
  EXPECT_EQ(game.missile_in_flight, 1);
  EXPECT_EQ(game.missile_y, 530);
}

// Height 5 still flies and ends the frame at -15, while 4 is spent. The third case starts at that
// -15 and shows that the next frame spends it.
TEST_F(MissileTest, TheTopTestLooksAtTheHeightBeforeTheMove) {
  struct Case {
    int y_before;
    bool spent;
  };
  start({FAR_BRICK});
  press(0);
  for (const Case c : {Case{5, false}, Case{4, true}, Case{-15, true}}) {
    SCOPED_TRACE("missile at " + std::to_string(c.y_before));
    game.missiles_left = 4;
    game.missile_in_flight = 1;
    game.missile_y = c.y_before;
    missile_step();
    EXPECT_EQ(game.missile_in_flight, c.spent ? 0 : 1);
    EXPECT_EQ(game.missiles_left, c.spent ? 3 : 4);
    EXPECT_EQ(game.missile_y, c.spent ? 550 : c.y_before - 20);
  }
}

// The missile overlaps the brick, but the top limit takes precedence: just the spend sound 14 is
// heard, without the brick's 3, and the brick keeps its place.
TEST_F(MissileTest, AMissileTouchingABrickAtAHeightBelowFiveIsSpentWithoutRemovingIt) {
  start({{1, 420, 0}});
  game.missiles_left = 4;
  game.missile_in_flight = 1;
  game.missile_y = 2;
  const std::size_t sounds = sounds_mark();
  missile_step();
  EXPECT_EQ(sounds_since(sounds), std::vector<int>{14});
  EXPECT_EQ(game.brick_x[0], 420);
  EXPECT_EQ(game.brick_y[0], 0);
  EXPECT_EQ(game.missiles_left, 3);
}

// When the count drops to 0 the missile is put back at x 400, the paddle's own x, instead of 414.
// A further press does nothing, since no missile is left.
TEST_F(MissileTest, TheLastMissileWaitsAtThePaddlesLeftEdge) {
  start({{1, 420, 200}});
  game.missiles_left = 1;
  game.missile_in_flight = 1;
  game.missile_y = 200;
  missile_step();
  EXPECT_EQ(game.missiles_left, 0);
  EXPECT_EQ(game.missile_x, 400);
  EXPECT_EQ(game.missile_y, 550);
  press(1);
  missile_step();
  EXPECT_EQ(game.missile_y, 550) << "unarmed";
}

// The count to clear starts at 2 and so includes the indestructible brick. Removing that one
// leaves it at 2, while the breakable brick struck afterwards brings it to 1.
TEST_F(MissileTest, AMissileRemovesAnIndestructibleBrickWithoutChangingTheCountToClear) {
  start({{INDESTRUCTIBLE_TYPE, 420, 300}, FAR_BRICK});
  ASSERT_EQ(game.remaining_bricks, 2);
  game.missiles_left = 6;
  game.missile_in_flight = 1;
  game.missile_y = 290;
  const std::size_t sounds = sounds_mark();
  missile_step();
  EXPECT_EQ(sounds_since(sounds), (std::vector<int>{3, 14}));
  EXPECT_NE(game.brick_y[0], 300) << "taken out of play";
  EXPECT_EQ(game.remaining_bricks, 2);
  EXPECT_EQ(game.missiles_left, 5);

  game.missile_in_flight = 1;
  game.missile_x = 100;
  game.missile_y = 100;
  // The step derives x from the paddle: 76 + 24 = 100 puts the missile on FAR_BRICK.
  game.paddle_draw_x = 76;  // the missile column goes to 100
  missile_step();
  EXPECT_EQ(game.remaining_bricks, 1) << "a breakable brick counts off";
}

// Counts spends by their sound 14, one per missile: {3, 14, 3, 14} gives 2.
int spends_since(std::size_t first_record) {
  int spends = 0;
  for (int sound : sounds_since(first_record)) spends += sound == 14;
  return spends;
}

// The free paddle has been moved up among the bricks (y 300): after a spend the rest of the loop
// tests the missile where it was put back, and a brick lying there spends one more.
struct PutBackCase {
  const char* name;
  std::vector<BrickSpec> bricks;
  // The count after the step may be negative, because spending goes on within the step even after
  // it has reached 0.
  int missiles_before, missiles_after, x_after;
  std::vector<int> sounds;
  // One entry per brick, in the same order as bricks.
  std::vector<bool> removed;
};

// In the second row the count goes 2, 1, 0, -1. The first spend puts the missile at 414, where it
// meets the brick at 410; the second leaves none and puts it at 400, where it meets the one at
// 383. The third puts it back at 414, since the place at 400 is for a count of exactly 0. The
// bricks must be listed in the order they are to be struck.
const PutBackCase PUT_BACK_CASES[] = {
    {"a brick at the put-back place", {{1, 420, 300}, {1, 410, 300}}, 3, 1, 414, {3, 14, 3, 14}, {true, true}},
    {"and one where the last missile waits",
     {{1, 420, 300}, {1, 410, 300}, {1, 383, 300}},
     2,
     -1,
     414,
     {3, 14, 3, 14, 3, 14},
     {true, true, true}},
    {"a brick the missile meets only in flight", {{1, 420, 300}, {1, 383, 300}}, 3, 2, 414, {3, 14}, {true, false}},
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// bytes of the struct, so it must stay in the same namespace as PutBackCase.
void PrintTo(const PutBackCase& c, std::ostream* out) { *out << c.name; }

class MissilePutBackTest : public MissileTest, public testing::WithParamInterface<PutBackCase> {};

// A single step must account for all the spends. Paddle and missile share y 300, so a missile put
// back at the paddle is again level with the bricks.
TEST_P(MissilePutBackTest, BricksLyingWhereTheMissileIsPutBackSpendOneMoreEach) {
  const PutBackCase& c = GetParam();
  start(c.bricks);
  game.paddle_y = 300;
  game.missiles_left = c.missiles_before;
  game.missile_in_flight = 1;
  game.missile_y = 300;
  press(0);
  const std::size_t sounds = sounds_mark();
  missile_step();
  EXPECT_EQ(spends_since(sounds), c.missiles_before - c.missiles_after);
  EXPECT_EQ(sounds_since(sounds), c.sounds);
  for (std::size_t k = 0; k < c.bricks.size(); ++k) EXPECT_EQ(game.brick_y[k] == 300, !c.removed[k]) << "brick " << k;
  EXPECT_EQ(game.missiles_left, c.missiles_after);
  EXPECT_EQ(game.missile_x, c.x_after);
  EXPECT_EQ(game.missile_y, 300);
  EXPECT_EQ(game.missile_in_flight, 0);
}

INSTANTIATE_TEST_SUITE_P(EachPlace, MissilePutBackTest, testing::ValuesIn(PUT_BACK_CASES), NameOfCase());

// The catch sets the count to 20 and the place to (424, 550) but leaves the flight flag as it is.
// With the flag still 1, the next step moves the missile to 530 although no button is down.
TEST_F(MissileTest, AVioletCatchArmsAMissileStillMarkedInFlightAndItLeavesWithoutAPress) {
  start({FAR_BRICK});
  game.missile_in_flight = 1;  // a ball loss cleared the count while it flew
  game.missiles_left = 0;
  game.missile_y = 120;
  press(0);
  missile_step();
  EXPECT_EQ(game.missile_y, 120) << "nothing flies while unarmed";

  game.capsule_kind = CAPSULE_VIOLET;
  game.capsule_caught = 1;
  // High above the paddle, so the step applies the pending catch without finding a new one.
  game.capsule_y = 20;
  capsule_step();
  EXPECT_EQ(game.missiles_left, 20);
  EXPECT_EQ(game.missile_x, 424);
  EXPECT_EQ(game.missile_y, 550);
  missile_step();
  EXPECT_EQ(game.missile_y, 530);
  EXPECT_EQ(game.missile_in_flight, 1);
}

// The catch sets the count to 20 rather than adding to the 7 left. The flight goes on from the
// paddle, not from the height of 300 it had reached.
TEST_F(MissileTest, AVioletCatchDuringAFlightPutsTheMissileBackAtThePaddle) {
  start({FAR_BRICK});
  game.missiles_left = 7;
  game.missile_in_flight = 1;
  game.missile_y = 300;
  game.capsule_kind = CAPSULE_VIOLET;
  game.capsule_caught = 1;
  game.capsule_y = 20;
  capsule_step();
  EXPECT_EQ(game.missile_y, 550);
  EXPECT_EQ(game.missiles_left, 20);
  press(0);
  missile_step();
  EXPECT_EQ(game.missile_y, 530);
}

// Touching an atom moves it to y -64 and plays sound 17, but spends no missile, so the flight
// continues. An idle atom is treated the same way if the missile meets it.
TEST_F(MissileTest, AMissilePassesThroughAtomsRemovingEachItTouchesIdleOnesToo) {
  start({FAR_BRICK});
  // The atom stand-in is non-black in columns 8-23 and rows 8-23 of its sprite.
  game.atom_active[2] = 1;
  game.atom_x[2] = 420;
  game.atom_y[2] = 190;
  game.atom_active[4] = 0;  // idle, parked at the top
  game.atom_x[4] = 420;
  game.atom_y[4] = -5;
  game.missiles_left = 5;
  game.missile_in_flight = 1;
  game.missile_y = 200;
  const std::size_t sounds = sounds_mark();
  missile_step();
  EXPECT_EQ(sounds_since(sounds), std::vector<int>{17});
  EXPECT_EQ(game.atom_active[2], 0);
  EXPECT_EQ(game.atom_y[2], -64);
  EXPECT_EQ(game.atom_missile_contact, (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(game.missile_in_flight, 1) << "atoms do not spend the missile";
  EXPECT_EQ(game.missile_y, 180);

  // High enough to overlap the atom parked at -5, yet not below 5, where the missile would be
  // spent at the top limit.
  game.missile_y = 10;
  missile_step();
  EXPECT_EQ(sounds_since(sounds), (std::vector<int>{17, 17}));
  EXPECT_EQ(game.atom_y[4], -64) << "the parked atom took the contact";
  EXPECT_EQ(game.missile_y, -10);
  EXPECT_EQ(game.missiles_left, 5);
}

}  // namespace
