// Start-up: the order of its steps, the values it leaves, and every way it can fail.
#include <sys/stat.h>

#include "platform/platform.h"
#include "tests/support/harness.h"

namespace {

using StartUpTest = GameTest;

// Runs start-up once per scenario and checks how far it got, using the return value, the boxes,
// the window operations and the files left on disk. Together the cases fix the order: services
// first, then the first level, then the window and the thanks, with a screen failure reported only
// after those. A start-up that goes through returns STILL_RUNNING, and each failure here returns 0
// after showing a box. Conditions such as a failing service or the clock tick must be set on
// bench() before run_start_up.
TEST_F(StartUpTest, OpensTheFirstLevelsWindowThenThanksTheTesters) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(bench().window_ops.size(), 1u);
  EXPECT_EQ(bench().window_ops[0].kind, WINDOW_OPEN);
  EXPECT_EQ(bench().window_ops[0].a, 800);
  EXPECT_EQ(bench().window_ops[0].b, 592);  // 600 less the trim of an 800-wide field with 16-high bricks
  EXPECT_NE(bench().window_ops[0].title.find("Pavolta"), std::string::npos);
  EXPECT_EQ(platform_screen_width(), 800);
  EXPECT_EQ(platform_screen_height(), 592);

  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_EQ(bench().boxes[0].title, "yeeeeeha !");
  const std::string& thanks = bench().boxes[0].text;
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(thanks.rfind("Special remerciements au beta-testeurs\n \n ", 0), 0u);
  EXPECT_EQ(std::count(thanks.begin(), thanks.end(), '\n'), 8);  // the line, a blank line, seven names
  // The opening holds two of the eight line ends and the other six separate the seven names, so
  // none may follow the last name.
  EXPECT_NE(thanks.back(), '\n');
}

TEST_F(StartUpTest, LeavesTheFirstValuesAndTheGameSprites) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  write_file("vitesse.txt", std::string(1, char(12)));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.frame_delay, 12);
  EXPECT_EQ(game.level_number, 1);
  EXPECT_EQ(game.level_file_name, "nivo1.zor");
  EXPECT_EQ(game.paddle_y, 550);
  EXPECT_EQ(game.missile_y, 550);
  EXPECT_EQ(game.paddle_x, 400);
  EXPECT_EQ(game.ball_x, 400);
  // That is 476, a smaller y than the paddle's 550, so the ball starts clear of it.
  EXPECT_EQ(game.ball_y, 600 - 124);
  EXPECT_EQ(game.ball_dx, 2);
  EXPECT_EQ(game.ball_dy, -2);
  EXPECT_EQ(game.atom_frame, 1);
  EXPECT_EQ(game.title_shown, 0);
  EXPECT_EQ(game.atom_x.size(), 7u);
  EXPECT_EQ(game.star_x.size(), 502u);
  EXPECT_EQ(game.loop_entry, LOOP_HEAD);
  for (int sprite : {SPRITE_SMALL_PADDLE, SPRITE_BIG_PADDLE, SPRITE_BALL, SPRITE_PIERCING_BALL, SPRITE_TITLE_BALL,
                     SPRITE_MISSILE, SPRITE_ATOM, SPRITE_CAPSULE})
    EXPECT_TRUE(sprite_exists(sprite)) << sprite;
}

// One service made to fail, with the exact text its box must show.
struct ServiceFailure {
  const char* name;
  HeadlessService service;
  const char* text;
};

void PrintTo(const ServiceFailure& c, std::ostream* out) { *out << c.name; }

class FailingServiceTest : public GameTest, public testing::WithParamInterface<ServiceFailure> {};

// Start-up creates a missing vitesse.txt when it reads the speed, so the file's absence afterwards
// proves that the read was never reached. The empty window list shows the same for the window.
TEST_P(FailingServiceTest, ShowsItsMessageAndEndsWithStatusZeroBeforeAnythingElse) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  bench().service_fails[GetParam().service] = true;
  EXPECT_EQ(run_start_up(), 0);
  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_EQ(bench().boxes[0].title, " AIE !!");
  EXPECT_EQ(bench().boxes[0].text, GetParam().text);
  EXPECT_TRUE(bench().window_ops.empty());
  struct stat info;
  EXPECT_NE(stat("vitesse.txt", &info), 0) << "the speed file is read only after every service is up";
}

INSTANTIATE_TEST_SUITE_P(
    EachService, FailingServiceTest,
    testing::Values(
        ServiceFailure{"Keyboard", SERVICE_KEYBOARD,
                       "désolé je ne peux pas initialiser le clavier\n vous ne pourrez utiliser ce jeux"},
        ServiceFailure{"Sprites", SERVICE_SPRITES,
                       "désolé je ne peux pas initialiser les sprites\n vous ne pourrez utiliser ce jeux"},
        ServiceFailure{"Sprites3d", SERVICE_SPRITES3D,
                       "désolé je ne peux pas initialiser les sprites3d\n vous ne pourrez utiliser ce jeux"},
        ServiceFailure{"Sound", SERVICE_SOUND,
                       "désolé je ne peux pas initialiser la carte son\n vous ne pourrez utiliser ce jeux"}),
    NameOfCase());

// With both down, only the sprites3d message appears, so that service is tried before sound and
// the first failure ends start-up. No level file is written, and no level error shows up, so the
// services also come before the level.
TEST_F(StartUpTest, OnlyTheFirstFailingServiceIsReported) {
  bench().service_fails[SERVICE_SPRITES3D] = true;
  bench().service_fails[SERVICE_SOUND] = true;
  EXPECT_EQ(run_start_up(), 0);
  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_NE(bench().boxes[0].text.find("sprites3d"), std::string::npos);
}

// Unlike a missing level, this failure comes to light only once the thanks have been shown, which
// is why there are two boxes and their order matters.
TEST_F(StartUpTest, AScreenThatDidNotOpenShowsTheGraphicsMessageAfterTheThanks) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  bench().screen_fails = true;
  EXPECT_EQ(run_start_up(), 0);
  ASSERT_EQ(bench().boxes.size(), 2u);
  EXPECT_EQ(bench().boxes[0].title, "yeeeeeha !");
  EXPECT_EQ(bench().boxes[1].title, " AIE !!");
  EXPECT_EQ(bench().boxes[1].text,
            "Votre carte graphique n'est pas compatible avec ce jeux\n surement pas assez de memoire Graphique");
}

// A level file that does not exist is taken as the end of the levels, even for level 1, hence the
// last-level message. The level is loaded before the window opens, so no window operation is
// recorded.
TEST_F(StartUpTest, WithoutTheFirstLevelTheGameEndsBeforeTheThanks) {
  EXPECT_EQ(run_start_up(), 0);
  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_EQ(bench().boxes[0].title, "ERREUR");
  EXPECT_EQ(bench().boxes[0].text, "c'etait le dernier nivo !!");
  EXPECT_TRUE(bench().window_ops.empty());
}

// Here the file exists but its content is refused, which gives a different message from a missing
// one.
TEST_F(StartUpTest, AFirstLevelThatIsNotALevelFileEndsTheGame) {
  write_file("nivo1.zor", "Zorva\r\n");
  EXPECT_EQ(run_start_up(), 0);
  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_EQ(bench().boxes[0].title, "ERREUR");
  EXPECT_EQ(bench().boxes[0].text, "ce fichier n'est pas une map cree avec tablarium !!");
}

TEST_F(StartUpTest, EachRunSeedsItsDrawsFromTheClock) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  // The tick is set after both resets so that neither can overwrite it. The check inside is EXPECT
  // because a fatal ASSERT returns without a value and would not compile in a lambda that returns
  // the draws.
  auto draws_after_start_up_at = [](int tick) {
    headless_reset();
    reset_game_state();
    bench().tick = tick;
    EXPECT_EQ(run_start_up(), STILL_RUNNING);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(platform_random_number(1000000));
    return draws;
  };
  // Equal ticks must give equal draws even though other runs came before, so nothing may leak past
  // the resets. Eight draws from a million values make a chance match between different seeds
  // negligible.
  EXPECT_EQ(draws_after_start_up_at(1000), draws_after_start_up_at(1000));
  EXPECT_NE(draws_after_start_up_at(1000), draws_after_start_up_at(2000));
}

}  // namespace
