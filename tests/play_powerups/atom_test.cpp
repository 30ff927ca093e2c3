// Atoms: the animation, the entry roll, the shared sideways step, leaving at the bottom, the
// paddle's sweep, and the ball contacts counted over all six atoms, idle ones included.
#include "platform/platform.h"
#include "play/play.h"
#include "tests/play_core/play_fixture.h"
#include "tests/support/harness.h"

namespace {

// The atom stand-in is non-black in sprite columns and rows 8-23; the ball stand-in in columns
// 7-26 and rows 6-25; the plain paddle in its top 8 rows (550-557 on screen).
class AtomTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    start_playing({level_with_bricks({{1, 100, 100}})});
    // These tests call the atom functions directly, with no pass to draw the paddle first, so its
    // drawn place and width are set by hand.
    game.paddle_draw_x = 400;
    game.paddle_width = 48;
    game.paddle_y = 550;
    paint_paddle_shapes(false);
    paint_ball_shapes();
    paint_atom_shape();
    // Starting the game may have drawn numbers already; the expected lists must hold only the
    // draws of the test's own calls.
    bench().random_requests.clear();
  }
  void place_atom(int i, int active, int x, int y) {
    game.atom_active[i] = active;
    game.atom_x[i] = x;
    game.atom_y[i] = y;
  }
};

TEST_F(AtomTest, AnIdleAtomEntersOnARollOfFiveSomewhereFromTenToTheWidthLessTwentyTwo) {
  // Atom 0 rolls 5, enters at 10 + 100 and drifts at once; the others roll 1, 4, 6, 201 and 2.
  bench().queued_random = {4, 100, 0, 0, 3, 5, 200, 1};
  platform_clear_screen(0, 0, 0);
  atom_step_all();
  EXPECT_EQ(bench().random_requests, (std::vector<int>{200, 800 - 32, 2, 200, 200, 200, 200, 200}));
  // The arrays hold seven entries for six atoms, so a comparison of the whole array needs a
  // seventh 0.
  EXPECT_EQ(game.atom_active, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(game.atom_x[0], 115);
  EXPECT_EQ(game.atom_y[0], -4);
  for (int i = 1; i < ATOM_COUNT; ++i) EXPECT_EQ(game.atom_y[i], -5) << "idle atoms are parked at y -5";
  // At y -4 the 32-row sprite shows only its lower 28 rows, screen rows 0-27.
  EXPECT_TRUE(screen_has_colour_in(115, 0, 32, 28));
  EXPECT_FALSE(screen_has_colour_in(0, 0, 115, 592)) << "idle atoms are not drawn";
}

TEST_F(AtomTest, ActiveAtomsDriftOneDownAndShareTheSidewaysStep) {
  place_atom(0, 1, 200, 100);  // roll 3 with the step still 0: straight down
  place_atom(1, 1, -20, 50);   // roll 2: -5, past the left edge, unbounded
  place_atom(2, 1, 600, 300);  // roll 3: keeps the -5 that atom 1 rolled
  place_atom(3, 1, 805, 400);  // roll 1: +5, past the right edge
  place_atom(4, 0, 0, 0);
  place_atom(5, 0, 0, 0);
  // The answers are used in atom order, and the order matters: atom 2 gets -5 only because atom 1
  // rolled it just before.
  bench().queued_random = {2, 1, 2, 0, 0, 0};
  atom_step_all();
  // An active atom asks for a draw of 2, its drift; an idle one asks for a draw of 200, its entry.
  EXPECT_EQ(bench().random_requests, (std::vector<int>{2, 2, 2, 2, 200, 200}));
  EXPECT_EQ(std::vector<int32_t>(game.atom_x.begin(), game.atom_x.begin() + 4),
            (std::vector<int32_t>{200, -25, 595, 810}));
  EXPECT_EQ(std::vector<int32_t>(game.atom_y.begin(), game.atom_y.begin() + 4),
            (std::vector<int32_t>{101, 51, 301, 401}));
  // The last step rolled stays in atom_step, where an atom that rolls 3 picks it up.
  EXPECT_EQ(game.atom_step, 5);
}

TEST_F(AtomTest, AnAtomLeavesOnlyBelowTheFieldAndIsParkedBeyondItsRightEdge) {
  place_atom(0, 1, 300, 609);  // reaches 610: still on
  place_atom(1, 1, 500, 610);  // reaches 611: gone
  bench().queued_random = {2, 2, 0, 0, 0, 0};
  atom_step_all();
  EXPECT_EQ(game.atom_active[0], 1);
  EXPECT_EQ(game.atom_y[0], 610);
  EXPECT_EQ(game.atom_active[1], 0);
  EXPECT_EQ(game.atom_x[1], 850);
  EXPECT_EQ(game.atom_y[1], -64);
  // Atom 0 is still active and takes the first answer as its drift; the zeros are entry rolls of
  // 1, which bring nobody in.
  bench().queued_random = {2, 0, 0, 0, 0, 0};
  atom_step_all();
  EXPECT_EQ(game.atom_y[1], -5) << "parked at y -5 by its next idle pass";
  // The idle pass rewrites only y; x stays at 850 until an entry sets it.
  EXPECT_EQ(game.atom_x[1], 850);
}

TEST_F(AtomTest, TheAnimationRunsThroughFifteenFramesPaintedWholeAtZeroZero) {
  for (int frame = 1; frame <= 15; ++frame)
    game.atom_picture[frame] = register_solid_picture(9100 + frame, 32, 32, rgb(10 * frame, 200, 255 - 10 * frame));
  std::vector<int> frames;
  for (int pass = 0; pass < 16; ++pass) {
    // Six zeros are six entry rolls of 1, so all atoms stay idle and only the animation moves on.
    bench().queued_random = {0, 0, 0, 0, 0, 0};
    atom_step_all();
    frames.push_back(game.atom_frame);
    const uint32_t colour = rgb(10 * game.atom_frame, 200, 255 - 10 * game.atom_frame);
    // Opposite corners show that the picture fills the whole sprite, unlike the hit pictures,
    // which start at (1, 1).
    ASSERT_EQ(sprite_pixel(SPRITE_ATOM, 0, 0), colour);
    ASSERT_EQ(sprite_pixel(SPRITE_ATOM, 31, 31), colour);
  }
  // The frame number advances before the painting, so the first pass shows 2, and 15 is followed
  // by 1, not 0.
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2}));
}

TEST_F(AtomTest, ThePaddleSweepsAwayAnAtomItTouchesWithSoundSeventeenAndNoCount) {
  // The atom's block covers columns 416-431 and rows 546-561; the paddle covers columns 400-447
  // and rows 550-557, so they share rows 550-557.
  place_atom(1, 1, 408, 538);  // its centre over the paddle's top rows
  game.atom_hits = 2;
  game.ball_dx = 3;
  game.ball_dy = -2;
  bench().queued_random = {0, 0, 0, 0, 0, 0};
  const std::size_t sounds = sounds_mark();
  atom_step_all();
  EXPECT_EQ(sounds_since(sounds), std::vector<int>{17});
  EXPECT_EQ(game.atom_paddle_contact[1], 1);
  EXPECT_EQ(game.atom_active[1], 0);
  EXPECT_EQ(game.atom_y[1], -5) << "the idle pass of the same frame parks it";
  // Six entry draws and no drift draw show that the sweep comes before the atoms' own steps: atom
  // 1 is already idle when its turn comes.
  EXPECT_EQ(bench().random_requests, std::vector<int>(6, 200)) << "and rolls its entry at once";
  EXPECT_EQ(game.atom_hits, 2);
  EXPECT_EQ(game.ball_dx, 3);
  EXPECT_EQ(game.ball_dy, -2);
}

TEST_F(AtomTest, APaddleMovedUpSweepsIdleAtomsAtTheirParkingPlace) {
  for (int i = 0; i < ATOM_COUNT; ++i) place_atom(i, 0, 700, -5);
  // Its block lies in columns 108-123 and rows 3-18, and the raised paddle in columns 92-139 and
  // rows 0-7. The atoms at x 700 are out of reach.
  place_atom(3, 0, 100, -5);
  game.paddle_draw_x = 92;
  game.paddle_y = 0;
  bench().queued_random = {0, 0, 0, 0, 0, 0};
  const std::size_t sounds = sounds_mark();
  atom_step_all();
  EXPECT_EQ(sounds_since(sounds), std::vector<int>{17});
  EXPECT_EQ(game.atom_paddle_contact, (std::vector<int32_t>{0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(AtomTest, TheBallIsTestedAgainstEveryAtomIdleOnesAtTheirParkingPlaceToo) {
  place_atom(0, 1, 310, 0);
  place_atom(1, 0, 300, -5);
  place_atom(2, 1, 500, 300);
  place_atom(3, 0, 600, -5);
  place_atom(4, 1, 327, 20);  // its block starts at 335, beyond the ball's last column 326
  place_atom(5, 0, 0, -5);
  // The ball's block now covers columns 307-326 and rows -4 to 15. Atom 0 meets it in columns
  // 318-326 and rows 8-15, idle atom 1 in columns 308-323 and rows 3-15.
  game.ball_x = 300;
  game.ball_y = -10;
  test_ball_against_atoms();
  EXPECT_EQ(game.atom_ball_contact, (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0}));
}

class AtomHitTest : public AtomTest {
 protected:
  // The base set-up has to run first, since it starts the game and paints the sprites. The atoms
  // then stand 100 pixels apart, so the 32-pixel flash of one cannot be taken for another's.
  void SetUp() override {
    AtomTest::SetUp();
    for (int stage = 1; stage <= 5; ++stage)
      game.atom_hit_picture[stage] = register_solid_picture(9200 + stage, 64, 64, stage_colour(stage));
    for (int i = 0; i < ATOM_COUNT; ++i) place_atom(i, 1, 100 * i + 50, 200);
    game.ball_dx = 4;
    game.ball_dy = 2;
  }
  static uint32_t stage_colour(int stage) { return rgb(250, 40 * stage, 0); }
  // Sets the contact flags directly, so no overlap is needed. The screen is cleared before the
  // handling, so any colour found afterwards was drawn by this call.
  void touch(std::vector<int> atoms) {
    for (int k : atoms) game.atom_ball_contact[k] = 1;
    platform_clear_screen(0, 0, 0);
    handle_atom_hits();
  }
};

TEST_F(AtomHitTest, ContactsOnDifferentAtomsAddUpAndTheFifthBurstsTheAtomAndReversesTheBall) {
  const std::size_t sounds = sounds_mark();
  // Atom 1 is touched twice and atom 3 three times: neither reaches five alone, so only a shared
  // count can burst atom 3.
  const int touched[5] = {1, 1, 3, 3, 3};
  for (int contact = 1; contact <= 5; ++contact) {
    SCOPED_TRACE("contact " + std::to_string(contact));
    const int k = touched[contact - 1];
    touch({k});
    EXPECT_EQ(game.atom_hits, contact);
    EXPECT_EQ(game.atom_ball_contact[k], 0) << "cleared when handled";
    EXPECT_EQ(sprite_pixel(SPRITE_ATOM, 1, 1), stage_colour(contact));
    EXPECT_EQ(sprite_pixel(SPRITE_ATOM, 31, 31), stage_colour(contact));
    EXPECT_EQ(sprite_pixel(SPRITE_ATOM, 0, 0), 0u) << "the hit picture lands at (1, 1)";
    EXPECT_TRUE(screen_has_colour_in(100 * k + 50, 200, 32, 32)) << "the touched atom flashes";
    if (contact < 5) {
      EXPECT_EQ(game.ball_dx, 4);
      EXPECT_EQ(game.ball_dy, 2);
      EXPECT_EQ(game.atom_active[k], 1);
      EXPECT_TRUE(sounds_since(sounds).empty());
    }
  }
  EXPECT_EQ(game.ball_dx, -4);
  EXPECT_EQ(game.ball_dy, -2);
  EXPECT_EQ(game.atom_active[3], 0);
  EXPECT_EQ(game.atom_y[3], -64);
  EXPECT_EQ(game.atom_active[1], 1);
  EXPECT_EQ(sounds_since(sounds), std::vector<int>{17});
  // The count stays at 5 after the burst; the next contact, on any atom, starts again at 1.
  touch({2});
  EXPECT_EQ(game.atom_hits, 1) << "a new cycle";
}

TEST_F(AtomHitTest, TwoAtomsTouchedInOneFrameCountLowerIndexFirstAcrossTheFifth) {
  game.atom_hits = 4;
  const std::size_t sounds = sounds_mark();
  // The atoms are named in reverse to show that the index decides: atom 1 takes the count from 4
  // to 5 and bursts, then atom 4 starts the new cycle at 1.
  touch({4, 1});
  EXPECT_EQ(game.atom_active[1], 0) << "atom 1 took the fifth contact";
  EXPECT_EQ(game.atom_active[4], 1);
  EXPECT_EQ(game.atom_hits, 1);
  EXPECT_EQ(game.ball_dx, -4);
  EXPECT_EQ(game.ball_dy, -2);
  EXPECT_EQ(sounds_since(sounds), std::vector<int>{17});
  EXPECT_EQ(sprite_pixel(SPRITE_ATOM, 1, 1), stage_colour(1)) << "the last contact's picture stays";
  EXPECT_EQ(game.atom_ball_contact, std::vector<int32_t>(7, 0));
}

TEST_F(AtomHitTest, AnIdleAtomAtItsParkingPlaceTakesTheFifthContactAndThrowsTheBallBack) {
  // Parked here, its block covers columns 308-323 and rows 3-18 and overlaps the ball's, columns
  // 307-326 and rows -4 to 15. The other atoms stand at y 200, out of reach.
  place_atom(2, 0, 300, -5);
  game.atom_hits = 4;
  game.ball_x = 300;
  game.ball_y = -10;
  paint_atom_shape();
  test_ball_against_atoms();
  ASSERT_EQ(game.atom_ball_contact[2], 1);
  handle_atom_hits();
  EXPECT_EQ(game.atom_hits, 5);
  EXPECT_EQ(game.ball_dx, -4);
  EXPECT_EQ(game.ball_dy, -2);
  // The burst moves even an idle atom to y -64; its next idle pass would bring it back to -5.
  EXPECT_EQ(game.atom_y[2], -64);
}

}  // namespace
