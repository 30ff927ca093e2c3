// Capsules: the release roll, the catch of each kind and its repetition while the capsule still
// overlaps the paddle, the countdowns with their end sounds, the slow mode and the chimes.
#include <optional>

#include "platform/platform.h"
#include "play/play.h"
#include "shell/settings.h"
#include "tests/play_core/play_fixture.h"
#include "tests/support/harness.h"

namespace {

// Checks the capsule and countdown rules by calling the play functions directly, with one
// capsule_step or chime_step standing for a frame, instead of running whole passes. The tests
// stage fields of the shared game state, make the call, then compare those fields with the sounds
// and random requests the bench recorded. A catch spans two steps: an overlap with the paddle sets
// capsule_caught, and the next capsule_step applies the effect of capsule_kind. The counters set
// there are then lowered by paddle bounces or brick contacts. Random answers must be queued before
// the call that draws them.
constexpr int PLAIN_BRICK = 0;           // type 1 at (200, 100)
constexpr int INDESTRUCTIBLE_BRICK = 1;  // type 7 at (300, 100)

class CapsuleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The file holds one byte of value 12, not the text "12". It is written before the game
    // starts, and the end of slow mode reads it again.
    write_file("vitesse.txt", std::string(1, char(12)));
    start_playing({level_with_bricks({{1, 200, 100}, {INDESTRUCTIBLE_TYPE, 300, 100}})});
    // The expected positions below rest on these two values: the missile is placed at 400 + 24,
    // and the catch test puts the paddle at 400 - 16 = 384, so its last column is 384 + 48 - 1 =
    // 431.
    game.paddle_draw_x = 400;
    game.paddle_width = 48;
    paint_paddle_shapes(false);
    paint_capsule_shape();
    // Done last, so that draws requested while the level started do not show up in tests that
    // compare the whole list.
    bench().random_requests.clear();
  }
};

// ---- release

struct ReleaseCase {
  const char* what;
  int raw_roll;  // answer to platform_random_number(8): the roll 1..9 less one
  int brick;
  int falling_kind;
  bool released;
};

TEST_F(CapsuleTest, OnlyARollOfFourReleasesAndNeverFromTypeSevenOrWhileOneFalls) {
  std::vector<ReleaseCase> cases;
  // A request for 8 can answer 0 to 8, both ends included, so nine answers cover the rolls 1 to 9.
  // Answer 3 is the roll of four.
  for (int raw = 0; raw <= 8; ++raw) cases.push_back({"plain brick", raw, PLAIN_BRICK, CAPSULE_NONE, raw == 3});
  // This case and the next use the winning answer 3, so a refusal can only come from the brick's
  // type or from the capsule already falling.
  cases.push_back({"indestructible brick", 3, INDESTRUCTIBLE_BRICK, CAPSULE_NONE, false});
  cases.push_back({"a capsule already falling", 3, PLAIN_BRICK, CAPSULE_JAUNE, false});
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", roll " + std::to_string(c.raw_roll + 1));
    game.capsule_kind = c.falling_kind;
    // 7 matches neither brick's coordinates, so an unwanted placement would show.
    game.capsule_x = game.capsule_y = 7;
    bench().random_requests.clear();
    // The second answer serves the kind roll: 4 + 1 = 5, CAPSULE_OR. When the release is refused
    // it is not drawn.
    bench().queued_random = {c.raw_roll, 4};
    release_capsule(c.brick);
    if (c.released) {
      EXPECT_EQ(bench().random_requests, (std::vector<int>{8, 5}));
      EXPECT_EQ(game.capsule_kind, CAPSULE_OR);
      EXPECT_EQ(game.capsule_x, game.brick_x[c.brick]);
      EXPECT_EQ(game.capsule_y, game.brick_y[c.brick]);
    } else {
      EXPECT_EQ(bench().random_requests, (std::vector<int>{8})) << "the roll is made at every contact";
      EXPECT_EQ(game.capsule_kind, c.falling_kind);
      EXPECT_EQ(game.capsule_x, 7);
      EXPECT_EQ(game.capsule_y, 7);
    }
    // A refused release leaves the kind answer queued, and a later draw would take it.
    bench().queued_random.clear();
  }
}

TEST_F(CapsuleTest, TheKindRollPicksThePicturePaintedAtOneOneAndTheCapsuleShowsAtOnce) {
  for (int kind = 1; kind <= 6; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    // Each kind gets its own non-black colour, from (40, 220, 100) for kind 1 to (240, 70, 100)
    // for kind 6, so a wrong picture or a blank sprite is noticed.
    const uint32_t colour = rgb(40 * kind, 250 - 30 * kind, 100);
    game.capsule_picture[kind] = register_solid_picture(9000 + kind, 32, 32, colour);
    // The capsule released in the previous round still counts as falling and would block this
    // release.
    game.capsule_kind = CAPSULE_NONE;
    platform_clear_screen(0, 0, 0);
    bench().queued_random = {3, kind - 1};
    release_capsule(PLAIN_BRICK);
    EXPECT_EQ(game.capsule_kind, kind);
    EXPECT_EQ(sprite_pixel(SPRITE_CAPSULE, 1, 1), colour);
    EXPECT_EQ(sprite_pixel(SPRITE_CAPSULE, 31, 31), colour);
    EXPECT_EQ(sprite_pixel(SPRITE_CAPSULE, 0, 0), 0u) << "row 0 and column 0 stay black";
    EXPECT_TRUE(screen_has_colour_in(200, 100, 32, 32)) << "drawn at the brick at once";
    EXPECT_FALSE(screen_has_colour_in(0, 0, 200, 600));
  }
}

// ---- the catch of each kind

struct CatchCase {
  const char* name;
  int kind;
  // Empty when the catch is silent, as for rouge and or.
  std::optional<int> sound;
  int big, autopilot, slow, ball_kind, piercing, free, missiles, frame_delay;
  bool places_missile;
};

// Every counter starts at 3 (the normal ball, the speed file's 12): a catch sets its own values
// and leaves every other kind alone.
const CatchCase CATCH_CASES[] = {
    {"bleu", CAPSULE_BLEU, 6, 10, 3, 3, BALL_NORMAL, 3, 3, 3, 12, false},
    {"jaune", CAPSULE_JAUNE, 13, 3, 10, 3, BALL_NORMAL, 3, 3, 3, 12, false},
    {"rose", CAPSULE_ROSE, 10, 3, 3, 8, BALL_NORMAL, 3, 3, 3, 50, false},
    {"rouge", CAPSULE_ROUGE, std::nullopt, 3, 3, 3, BALL_PIERCING, 5, 3, 3, 12, false},
    {"or", CAPSULE_OR, std::nullopt, 3, 3, 3, BALL_NORMAL, 3, 10, 3, 12, false},
    {"violet", CAPSULE_VIOLET, 4, 3, 3, 3, BALL_NORMAL, 3, 3, 20, 12, true},
};

// 3 differs from every value a catch sets (5, 8, 10 and 20), and the missile's 11 and 22 differ
// from its place at the paddle, so an untouched field can be told from a set one.
void stage_counters_at_three() {
  game.big_paddle_bounces = game.autopilot_bounces = game.slow_hits = 3;
  game.piercing_bounces = game.free_paddle_bounces = game.missiles_left = 3;
  game.ball_kind = BALL_NORMAL;
  game.frame_delay = 12;
  game.missile_x = 11;
  game.missile_y = 22;
}

TEST_F(CapsuleTest, APendingCatchSetsItsKindsValuesAndPlaysItsSound) {
  for (const CatchCase& c : CATCH_CASES) {
    SCOPED_TRACE(c.name);
    stage_counters_at_three();
    game.capsule_kind = c.kind;
    // Stands for an overlap found by the previous frame's step.
    game.capsule_caught = 1;
    game.capsule_x = 20;  // far from the paddle: this frame's catch test finds nothing
    game.capsule_y = 40;
    const std::size_t mark = sounds_mark();
    capsule_step();
    EXPECT_EQ(sounds_since(mark), c.sound ? std::vector<int>{*c.sound} : std::vector<int>{});
    EXPECT_EQ(game.big_paddle_bounces, c.big);
    EXPECT_EQ(game.autopilot_bounces, c.autopilot);
    EXPECT_EQ(game.slow_hits, c.slow);
    EXPECT_EQ(game.ball_kind, c.ball_kind);
    EXPECT_EQ(game.piercing_bounces, c.piercing);
    EXPECT_EQ(game.free_paddle_bounces, c.free);
    EXPECT_EQ(game.missiles_left, c.missiles);
    EXPECT_EQ(game.frame_delay, c.frame_delay);
    EXPECT_EQ(game.missile_x, c.places_missile ? 400 + 24 : 11);
    EXPECT_EQ(game.missile_y, c.places_missile ? 550 : 22);
    EXPECT_EQ(game.capsule_y, 45) << "and the capsule falls on";
    // The flag is renewed by each step's own overlap test, which finds nothing at (20, 45).
    EXPECT_EQ(game.capsule_caught, 0);
  }
}

TEST_F(CapsuleTest, APendingCatchWithNoCapsuleDoesNothing) {
  stage_counters_at_three();
  game.capsule_kind = CAPSULE_NONE;
  game.capsule_caught = 1;
  game.capsule_y = 40;
  const std::size_t mark = sounds_mark();
  capsule_step();
  EXPECT_TRUE(sounds_since(mark).empty());
  EXPECT_EQ(game.capsule_y, 40);
  EXPECT_EQ(game.capsule_caught, 1) << "only a falling capsule is tested";
  EXPECT_EQ(game.big_paddle_bounces, 3);
}

TEST_F(CapsuleTest, ACaughtCapsuleIsCaughtAgainInEveryFrameItOverlapsThePaddle) {
  // The catch test places the paddle (non-black rows 550-557) at x 384; the capsule is non-black
  // inside a one-pixel frame, so it touches from capsule_y 520 to 556.
  game.capsule_kind = CAPSULE_JAUNE;
  // The capsule's non-black columns are 393 to 422, well inside the paddle's 384 to 431, so only
  // the height decides the contact.
  game.capsule_x = 392;
  game.capsule_y = 510;
  std::vector<int> catch_frames;
  for (int frame = 1; frame <= 40 && game.capsule_kind != CAPSULE_NONE; ++frame) {
    // A catch sets the counter to 10, so starting each frame from 4 shows whether one was applied
    // in this very frame.
    game.autopilot_bounces = 4;  // as if bounces had been spent meanwhile
    const std::size_t mark = sounds_mark();
    capsule_step();
    if (game.autopilot_bounces == 10) {
      catch_frames.push_back(frame);
      EXPECT_EQ(sounds_since(mark), std::vector<int>{13});
    } else {
      EXPECT_TRUE(sounds_since(mark).empty());
    }
    if (frame == 29) {
      EXPECT_EQ(game.capsule_y, 655);
      EXPECT_EQ(game.capsule_kind, CAPSULE_NONE) << "gone once below field_height + 50";
    }
  }
  // After frame n the capsule is at 510 + 5n. It first touches in frame 2 (520) and last in frame
  // 9 (555), and each touch takes effect one frame later, hence frames 3 to 10.
  EXPECT_EQ(catch_frames, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(game.capsule_caught, 0);
}

TEST_F(CapsuleTest, TheCatchTestTakesThePaddleSixteenPixelsLeftAtItsDrawnHeight) {
  struct Place {
    // The overlap is tested after the fall, so the table gives the height after it and the loop
    // starts the capsule 5 pixels higher.
    int y_after_fall, x;
    int caught;
    int big = 0;
  };
  const Place places[] = {
      {530, 430, 1},    {530, 431, 0},     // capsule column 1 against the paddle's last column, 431
      {530, 354, 1},    {530, 353, 0},     // capsule column 30 against the paddle's first column, 384
      {520, 400, 1},    {519, 400, 0},     // capsule row 30 against the paddle's top row, 550
      {556, 400, 1},    {557, 400, 0},     // capsule row 1 against row 557, the last non-black one
      {530, 478, 1, 3}, {530, 479, 0, 3},  // the big paddle reaches column 479
  };
  for (const Place& p : places) {
    SCOPED_TRACE("capsule at " + std::to_string(p.x) + ", " + std::to_string(p.y_after_fall));
    game.capsule_kind = CAPSULE_BLEU;
    // A flag left by the previous place would make this step apply a bleu catch, setting
    // big_paddle_bounces to 10 over the value staged on the next line.
    game.capsule_caught = 0;
    game.big_paddle_bounces = p.big;
    game.capsule_x = p.x;
    game.capsule_y = p.y_after_fall - 5;
    capsule_step();
    EXPECT_EQ(game.capsule_caught, p.caught);
  }
}

// The capsule starts below the paddle's rows, so no overlap is possible. It is still there at 650
// after ten frames and goes at 655: the limit itself does not remove it.
TEST_F(CapsuleTest, ACapsuleThatMissesThePaddleFallsFivePixelsAFrameSilentlyAndLeaves) {
  game.capsule_kind = CAPSULE_VIOLET;
  game.capsule_x = 100;
  game.capsule_y = 600;
  const std::size_t mark = sounds_mark();
  for (int frame = 1; frame <= 10; ++frame) {
    platform_clear_screen(0, 0, 0);
    capsule_step();
    ASSERT_EQ(game.capsule_y, 600 + 5 * frame);
    ASSERT_EQ(game.capsule_kind, CAPSULE_VIOLET);
  }
  capsule_step();
  EXPECT_EQ(game.capsule_y, 655);
  EXPECT_EQ(game.capsule_kind, CAPSULE_NONE);
  capsule_step();
  EXPECT_EQ(game.capsule_y, 655) << "no capsule, no fall";
  EXPECT_TRUE(sounds_since(mark).empty());
  // A violet catch would have set 20.
  EXPECT_EQ(game.missiles_left, 0);
}

TEST_F(CapsuleTest, TheFallingCapsuleIsDrawnWhereItFell) {
  game.capsule_kind = CAPSULE_ROSE;
  game.capsule_x = 100;
  game.capsule_y = 200;
  platform_clear_screen(0, 0, 0);
  capsule_step();
  EXPECT_TRUE(screen_has_colour_in(100, 205, 32, 32));
  // The five rows it fell through stay black, so the drawing comes after the move.
  EXPECT_FALSE(screen_has_colour_in(100, 200, 32, 5));
  EXPECT_FALSE(screen_has_colour_in(0, 0, 100, 600));
}

// ---- countdowns at a paddle bounce

struct BounceCountdown {
  const char* name;
  // A pointer to member, so that one loop can run both counters of the global game state.
  int32_t GameState::*counter;
  std::optional<int> end_sound;
};

TEST_F(CapsuleTest, BigPaddleAndFreePaddleLastTenBouncesAndSoundTheirEnd) {
  const BounceCountdown countdowns[] = {
      {"bleu", &GameState::big_paddle_bounces, 5},
      {"or", &GameState::free_paddle_bounces, 16},
  };
  for (const BounceCountdown& c : countdowns) {
    SCOPED_TRACE(c.name);
    game.*c.counter = 10;
    // Two bounces more than the counter holds, to show that it stops at 0 and that the end sound
    // is not repeated.
    for (int bounce = 1; bounce <= 12; ++bounce) {
      const std::size_t mark = sounds_mark();
      count_down_at_paddle_bounce();
      EXPECT_EQ(game.*c.counter, std::max(0, 10 - bounce));
      EXPECT_EQ(sounds_since(mark), bounce == 10 ? std::vector<int>{*c.end_sound} : std::vector<int>{});
    }
  }
  EXPECT_TRUE(bench().random_requests.empty()) << "only the autopilot rolls";
}

TEST_F(CapsuleTest, ThePiercingBallLastsFiveBouncesAndEndsSilently) {
  game.ball_kind = BALL_PIERCING;
  game.piercing_bounces = 5;
  const std::size_t mark = sounds_mark();
  for (int bounce = 1; bounce <= 5; ++bounce) {
    // Checked before each call: the ball still pierces going into its fifth bounce, and the call
    // that brings the counter to 0 makes it normal.
    EXPECT_EQ(game.ball_kind, BALL_PIERCING);
    count_down_at_paddle_bounce();
    EXPECT_EQ(game.piercing_bounces, 5 - bounce);
  }
  EXPECT_EQ(game.ball_kind, BALL_NORMAL);
  count_down_at_paddle_bounce();
  EXPECT_EQ(game.piercing_bounces, 0) << "not counted while the ball is normal";
  EXPECT_TRUE(sounds_since(mark).empty());
}

TEST_F(CapsuleTest, TheAutopilotWarnsAtOneLeftEndsSilentlyAndFlipsTheBallOnARollOfTwo) {
  game.autopilot_bounces = 10;
  game.ball_dx = 3;
  // Rolls 1..3 for bounces 1..9 (none at the tenth, which ends the autopilot).
  const int raw_rolls[9] = {0, 1, 2, 1, 1, 0, 2, 2, 1};
  int expected_dx = 3;
  for (int bounce = 1; bounce <= 10; ++bounce) {
    SCOPED_TRACE("bounce " + std::to_string(bounce));
    // Cleared before each bounce, so that the 1 expected below must come from this call.
    game.autopilot_trailing = 0;
    bench().random_requests.clear();
    if (bounce <= 9) bench().queued_random = {raw_rolls[bounce - 1]};
    const std::size_t mark = sounds_mark();
    count_down_at_paddle_bounce();
    EXPECT_EQ(game.autopilot_bounces, 10 - bounce);
    EXPECT_EQ(game.autopilot_trailing, 1);
    EXPECT_EQ(sounds_since(mark), bounce == 9 ? std::vector<int>{11} : std::vector<int>{});
    EXPECT_EQ(bench().random_requests, bounce <= 9 ? std::vector<int>{2} : std::vector<int>{});
    // Answer 1 is the roll of two. It comes at bounces 2, 4, 5 and 9, so ball_dx goes 3, -3, 3,
    // -3, 3 and ends where it began.
    if (bounce <= 9 && raw_rolls[bounce - 1] == 1) expected_dx = -expected_dx;
    EXPECT_EQ(game.ball_dx, expected_dx);
  }
  game.autopilot_trailing = 0;
  count_down_at_paddle_bounce();
  EXPECT_EQ(game.autopilot_trailing, 0) << "only a bounce that lowers the counter sets it";
}

TEST_F(CapsuleTest, CountdownsEndingAtOneBounceSoundInTheirOrder) {
  game.ball_kind = BALL_PIERCING;
  game.piercing_bounces = 1;
  game.big_paddle_bounces = 1;
  game.free_paddle_bounces = 1;
  // Two, not one: the autopilot's sound is the warning at one bounce left, while the big and free
  // paddles sound when they reach 0. The piercing ball ends here too but adds no sound.
  game.autopilot_bounces = 2;
  bench().queued_random = {0};
  const std::size_t mark = sounds_mark();
  count_down_at_paddle_bounce();
  EXPECT_EQ(sounds_since(mark), (std::vector<int>{5, 16, 11}));
  EXPECT_EQ(game.ball_kind, BALL_NORMAL);
  EXPECT_EQ(bench().random_requests, std::vector<int>{2});
}

// ---- slow mode

TEST_F(CapsuleTest, SlowModeCountsEightBreakableBricksThenReadsTheSpeedFileAgain) {
  game.capsule_kind = CAPSULE_ROSE;
  game.capsule_caught = 1;
  capsule_step();
  ASSERT_EQ(game.frame_delay, 50);
  ASSERT_EQ(game.slow_hits, 8);
  for (int contact = 1; contact <= 7; ++contact) {
    count_down_at_brick_contact(INDESTRUCTIBLE_BRICK);
    count_down_at_brick_contact(PLAIN_BRICK);
    EXPECT_EQ(game.slow_hits, 8 - contact) << "type 7 is not counted";
    EXPECT_EQ(game.frame_delay, 50);
  }
  // Counted so that reading the speed file again can be shown to open no message box.
  const std::size_t boxes = bench().boxes.size();
  count_down_at_brick_contact(PLAIN_BRICK);
  EXPECT_EQ(game.slow_hits, 0);
  EXPECT_EQ(game.frame_delay, 12) << "the player's setting is back";
  EXPECT_EQ(bench().boxes.size(), boxes);
  // The delay is 12 again, no longer 50, so this contact is not counted and slow_hits stays at 0.
  count_down_at_brick_contact(PLAIN_BRICK);
  EXPECT_EQ(game.slow_hits, 0);
}

TEST_F(CapsuleTest, SlowModeStopsCountingOnceThePlayerChangesTheDelay) {
  game.capsule_kind = CAPSULE_ROSE;
  game.capsule_caught = 1;
  capsule_step();
  for (int contact = 0; contact < 3; ++contact) count_down_at_brick_contact(PLAIN_BRICK);
  ASSERT_EQ(game.slow_hits, 5);
  // The held key has to be in the keyboard snapshot before the speed keys are handled. Page Down
  // then takes the delay from 50 to 49.
  bench().keys_held = {KEY_PAGE_DOWN};
  keyboard_snapshot();
  handle_speed_keys();
  bench().keys_held = {};
  ASSERT_EQ(game.frame_delay, 49);
  // Eight contacts would be more than enough to use up the 5 left, but counting needs a delay of
  // exactly 50, so the player's 49 is not replaced by the file's 12.
  for (int contact = 0; contact < 8; ++contact) count_down_at_brick_contact(PLAIN_BRICK);
  EXPECT_EQ(game.slow_hits, 5);
  EXPECT_EQ(game.frame_delay, 49);
}

// The count depends on the delay being 50, not on a rose capsule having been caught. From 0 it
// goes to -1 and -2, and the speed file's 12 is not brought back.
TEST_F(CapsuleTest, ADelayOfFiftyChosenByHandCountsBelowZeroWithoutEffect) {
  game.frame_delay = 50;
  game.slow_hits = 0;
  count_down_at_brick_contact(PLAIN_BRICK);
  count_down_at_brick_contact(PLAIN_BRICK);
  EXPECT_EQ(game.slow_hits, -2);
  EXPECT_EQ(game.frame_delay, 50);
}

// ---- chimes

TEST_F(CapsuleTest, RemindersChimeOncePerEightyFrameCycleOfTheirClocks) {
  std::vector<int> autopilot_chimes, free_paddle_chimes;
  // 250 frames make three full cycles of 80 and ten frames of a fourth, which starts at frame 240.
  for (int frame = 0; frame < 250; ++frame) {
    game.free_paddle_bounces = frame < 200 ? 10 : 0;
    // The autopilot runs in frames 0-39 and again from 50: it has already chimed in cycle 0.
    game.autopilot_bounces = frame < 40 || frame >= 50 ? 10 : 0;
    const std::size_t mark = sounds_mark();
    chime_step();
    for (int sound : sounds_since(mark)) {
      if (sound == 13) autopilot_chimes.push_back(frame);
      if (sound == 15) free_paddle_chimes.push_back(frame);
    }
  }
  EXPECT_EQ(autopilot_chimes, (std::vector<int>{0, 80, 160, 240}));
  // No chime at 240, because the free paddle ended at frame 200.
  EXPECT_EQ(free_paddle_chimes, (std::vector<int>{0, 80, 160}));
  // The clock also runs while the autopilot is off. Had it paused in frames 40 to 49, it would
  // stand at 0 here instead of 10, and the later chimes would come ten frames late.
  EXPECT_EQ(game.autopilot_chime_clock, 250 % 80);
}

TEST_F(CapsuleTest, APowerUpCaughtLateInACycleChimesAtOnceThenAtTheNextCycle) {
  std::vector<int> chimes;
  for (int frame = 0; frame < 100; ++frame) {
    // Frame 70 lies in the cycle of frames 0 to 79, which has not chimed yet, so the reminder
    // sounds at once. The next cycle begins at 80, only ten frames later.
    game.free_paddle_bounces = frame >= 70 ? 10 : 0;
    const std::size_t mark = sounds_mark();
    chime_step();
    if (sounds_since(mark) == std::vector<int>{15}) chimes.push_back(frame);
  }
  EXPECT_EQ(chimes, (std::vector<int>{70, 80}));
}

}  // namespace
