// The title screen as a player meets it: the gold ball's bounces and their sound, the help texts
// exactly as drawn, and Space starting play through the real main loop.
#include <string>
#include <vector>

#include "platform/input/input_front.h"
#include "platform/platform.h"
#include "present/present.h"
#include "tests/support/harness.h"

namespace {

using TitleTest = GameTest;

// Start-up and the first pass, which branches to the title screen and draws its first frame.
void open_title(const LevelSpec& level = LevelSpec{}) {
  write_file("nivo1.zor", level_bytes(level));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  ASSERT_EQ(game.loop_entry, TITLE_LOOP);
}

struct BallFrame {
  int x, y;
  int bounce_sounds;
};

// The first title frame has already moved the ball once; this records that frame and `count` more.
std::vector<BallFrame> follow_ball(int count) {
  std::vector<BallFrame> path;
  std::size_t sounds_before = 0;
  for (int frame = 0; frame <= count; ++frame) {
    if (frame > 0) {
      sounds_before = bench().sounds.size();
      EXPECT_EQ(run_passes(1), STILL_RUNNING);
    }
    int bounces = 0;
    for (int number : sounds_since(sounds_before)) bounces += number == SOUND_WALL;
    path.push_back({game.title_ball_x, game.title_ball_y, bounces});
  }
  return path;
}

TEST_F(TitleTest, BallStartsAt50AndMovesDiagonallyBy5) {
  open_title();
  EXPECT_EQ(game.title_shown, 1);
  // The first title frame already moved it once.
  EXPECT_EQ(game.title_ball_x, 55);
  EXPECT_EQ(game.title_ball_y, 55);
  EXPECT_EQ(game.title_ball_dx, 5);
  EXPECT_EQ(game.title_ball_dy, 5);
}

struct BounceCase {
  int field_width, field_height;
  int right_turn, bottom_turn;  // first multiple of 5 at or past the field size less 32
};

void PrintTo(const BounceCase& c, std::ostream* out) { *out << c.field_width << "x" << c.field_height; }

class TitleBallPath : public TitleTest, public testing::WithParamInterface<BounceCase> {};

TEST_P(TitleBallPath, TurnsOnMultiplesOf5AndRingsAtEveryEdge) {
  const BounceCase c = GetParam();
  LevelSpec level;
  level.field_width = c.field_width;
  level.field_height = c.field_height;
  open_title(level);
  const std::vector<BallFrame> path = follow_ball(1200);

  std::vector<int> x_turns, y_turns;
  int sounds = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const BallFrame& before = path[i - 1];
    const BallFrame& now = path[i];
    ASSERT_EQ(now.x % 5, 0) << "frame " << i;
    ASSERT_EQ(now.y % 5, 0) << "frame " << i;
    ASSERT_EQ(std::abs(now.x - before.x), 5);
    ASSERT_EQ(std::abs(now.y - before.y), 5);
    ASSERT_GE(now.x, 0);
    ASSERT_LE(now.x, c.right_turn);
    ASSERT_GE(now.y, 0);
    ASSERT_LE(now.y, c.bottom_turn);
    int turns = 0;
    if (i + 1 < path.size()) {
      const BallFrame& next = path[i + 1];
      if ((now.x - before.x) != (next.x - now.x)) x_turns.push_back(now.x), ++turns;
      if ((now.y - before.y) != (next.y - now.y)) y_turns.push_back(now.y), ++turns;
      EXPECT_EQ(now.bounce_sounds, turns) << "frame " << i << " at " << now.x << "," << now.y;
    }
    sounds += now.bounce_sounds;
  }
  ASSERT_GE(x_turns.size(), 2u);
  ASSERT_GE(y_turns.size(), 2u);
  for (int x : x_turns) EXPECT_TRUE(x == 0 || x == c.right_turn) << x;
  for (int y : y_turns) EXPECT_TRUE(y == 0 || y == c.bottom_turn) << y;
  EXPECT_EQ(x_turns[0], c.right_turn);
  EXPECT_EQ(x_turns[1], 0);
  EXPECT_EQ(y_turns[0], c.bottom_turn);
  EXPECT_EQ(y_turns[1], 0);
  EXPECT_GT(sounds, 0);
}

INSTANTIATE_TEST_SUITE_P(FieldSizes, TitleBallPath,
                         testing::Values(BounceCase{800, 600, 770, 570}, BounceCase{640, 480, 610, 450},
                                         BounceCase{672, 512, 640, 480}, BounceCase{704, 608, 675, 580}),
                         [](const testing::TestParamInfo<BounceCase>& info) {
                           return std::to_string(info.param.field_width) + "x" +
                                  std::to_string(info.param.field_height);
                         });

TEST_F(TitleTest, ACornerTurnsBothWaysAndRingsTwiceInOneFrame) {
  // A square field: from (50, 50) the ball reaches 580 on both axes in the same frame.
  LevelSpec level;
  level.field_width = 608;
  level.field_height = 608;
  open_title(level);
  int corner_frame = -1;
  for (int frame = 1; frame <= 200 && corner_frame < 0; ++frame) {
    const std::size_t before = bench().sounds.size();
    ASSERT_EQ(run_passes(1), STILL_RUNNING);
    if (game.title_ball_x == 580) {
      corner_frame = frame;
      EXPECT_EQ(game.title_ball_y, 580);
      EXPECT_EQ(sounds_since(before), (std::vector<int>{SOUND_WALL, SOUND_WALL}));
      EXPECT_EQ(game.title_ball_dx, -5);
      EXPECT_EQ(game.title_ball_dy, -5);
    } else {
      EXPECT_TRUE(sounds_since(before).empty()) << "frame " << frame;
    }
  }
  ASSERT_GT(corner_frame, 0);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.title_ball_x, 575);
  EXPECT_EQ(game.title_ball_y, 575);
}

TEST_F(TitleTest, TheBallIsDrawnTranslucentAtItsPlace) {
  // Stars out of the way (all at x 701), so only the ball lights the top-left of the screen.
  for (int star = 1; star <= STAR_COUNT; ++star)
    for (int value : {0, 0, 0, 10, 0, 700}) bench().queued_random.push_back(value);
  open_title();
  // Give the ball sprite a plain colour; its 3D sprite shows the sprite's current pixels.
  sprite_fill_rect(SPRITE_TITLE_BALL, 1, 1, 30, 30, 255, 200, 100);
  ASSERT_EQ(run_passes(1), STILL_RUNNING);  // shows the frame with the ball at (60, 60)
  const uint32_t inside = shown_pixel(60 + 16, 60 + 16);
  EXPECT_NEAR(int(inside >> 16), 200, 2);  // 255 at opacity 200 of 255 over black
  EXPECT_NEAR(int((inside >> 8) & 255), 157, 2);
  EXPECT_NEAR(int(inside & 255), 78, 2);
  EXPECT_EQ(shown_pixel(60 + 16, 60 - 3), 0u);  // nothing above the ball...
  EXPECT_EQ(shown_pixel(60 - 3, 60 + 16), 0u);  // ...nor left of it, after the clear
  EXPECT_EQ(shown_pixel(60 + 33, 60 + 16), 0u);
}

struct ExpectedLine {
  int y, red, green, blue;
  std::string text;
};

// The lines whose wording is fixed, and the contact line; the three lines of our own wording are
// checked separately below.
const std::vector<ExpectedLine> FIXED_LINES = {
    {25, 234, 21, 154, " Hello !"},
    {40, 234, 21, 154, " ce petit Jeu est entierement gratuit "},
    {70, 234, 21, 154, " vous pouvez m'envoyer vos impressions par email "},
    {85, 234, 21, 154, " "},
    {100, 234, 21, 154, " "},
    {115, 234, 21, 154, " appuis sur espace pour commencer a jouer !!"},
    {140, 47, 208, 176, "  "},
    {155, 47, 208, 176, " "},
    {170, 47, 208, 176, " "},
    {185, 47, 208, 176, " pavolta@example.org "},
    {210, 0, 255, 150, "pendant le jeux "},
    {225, 0, 255, 150, " Un appuis sur esc quitte le jeux "},
    {260, 241, 185, 14, " Un appuis sur les touches (pave numerique) 0,1,2,3 permet de changer la resolution "},
    {275, 241, 185, 14, " Un appuis sur les touches fleche permet de centrer la fenetre du jeux  "},
    {290, 241, 185, 14, " Un appuis sur les touches  page-up et pages-down permet de ralentir la balle "},
    {310, 255, 255, 128, " Prochaine evolution : ceci est la derniere version!! "},
    {355, 214, 223, 32, " Un petit coucou a tous les Fans de BLUEGRASS et de Country Music en g\xC3\xA9n\xC3\xA9ral"},
};

std::vector<TextRecord> texts_of_frame(int frame) {
  std::vector<TextRecord> out;
  for (const TextRecord& t : bench().texts)
    if (t.frame == frame) out.push_back(t);
  return out;
}

TEST_F(TitleTest, HelpTextsAreDrawnInOrderAtTheirPlacesAndColours) {
  open_title();
  const std::vector<TextRecord> drawn = texts_of_frame(0);
  const std::vector<int> order = {25,  40,  55,  70,  85,  100, 115, 140, 155, 170,
                                  185, 210, 225, 260, 275, 290, 310, 355, 405, 420};
  ASSERT_EQ(drawn.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(drawn[i].x, 20) << "line " << i;
    EXPECT_EQ(drawn[i].y, order[i]) << "line " << i;
  }
  for (const ExpectedLine& line : FIXED_LINES) {
    bool found = false;
    for (const TextRecord& t : drawn) {
      if (t.y != line.y) continue;
      found = true;
      EXPECT_EQ(t.text, line.text) << "y " << line.y;
      EXPECT_EQ(t.red, line.red) << "y " << line.y;
      EXPECT_EQ(t.green, line.green) << "y " << line.y;
      EXPECT_EQ(t.blue, line.blue) << "y " << line.y;
    }
    EXPECT_TRUE(found) << "y " << line.y;
  }
}

TEST_F(TitleTest, OwnWordedLinesAreOneFrenchLineEachStartingWithABlank) {
  open_title();
  const struct {
    int y, red, green, blue;
    std::vector<std::string> must_mention;
  } own_lines[] = {
      {55, 234, 21, 154, {"Merci", "GCC", "CMake", "SDL2", "mixer", "ttf", "libjpeg", "fontconfig", "DejaVu"}},
      {405, 0, 223, 0, {"Merci", "hospitalit"}},
      {420, 0, 223, 0, {"Merci", "niveaux"}},
  };
  const std::vector<TextRecord> drawn = texts_of_frame(0);
  for (const auto& line : own_lines) {
    const TextRecord* record = nullptr;
    for (const TextRecord& t : drawn)
      if (t.y == line.y) record = &t;
    ASSERT_NE(record, nullptr) << "y " << line.y;
    EXPECT_EQ((std::vector<int>{record->red, record->green, record->blue}),
              (std::vector<int>{line.red, line.green, line.blue}));
    ASSERT_FALSE(record->text.empty());
    EXPECT_EQ(record->text[0], ' ');
    EXPECT_EQ(record->text.find('\n'), std::string::npos);
    EXPECT_LE(record->text.size(), 84u) << record->text;  // fits in the window at the text size
    for (const std::string& word : line.must_mention) EXPECT_NE(record->text.find(word), std::string::npos) << word;
  }
}

TEST_F(TitleTest, TextsAreDrawnAgainInEveryTitleFrame) {
  open_title();
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  for (int frame = 0; frame <= 3; ++frame) EXPECT_EQ(texts_of_frame(frame).size(), 20u) << frame;
}

TEST_F(TitleTest, SpaceWaits200MsThenReloadsLevel1AndPlayBegins) {
  open_title();
  ASSERT_EQ(run_passes(2), STILL_RUNNING);
  const int flips_before = bench().flips;
  const std::size_t waits_before = bench().waits.size();
  bench().keys_held = {KEY_SPACE};
  // Stand the paddle away from where start-up put it: the reload keeps it, the ball comes to rest on it.
  game.paddle_x = 300;
  game.ball_x = 0;
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  // The Space frame is abandoned: no flip; the only wait is the start delay.
  EXPECT_EQ(bench().flips, flips_before);
  ASSERT_EQ(bench().waits.size(), waits_before + 1);
  EXPECT_EQ(bench().waits.back(), 200);
  EXPECT_EQ(game.restart_code, RESTART_NONE);  // begin_level has run
  EXPECT_EQ(game.loop_entry, LOOP_HEAD);
  EXPECT_EQ(game.level_number, 1);
  EXPECT_EQ(game.ball_x, 300);
  EXPECT_EQ(game.ball_y, 600 - 124);
  EXPECT_EQ(game.ball_dy, -2);

  // The next pass is a play frame: it flips, waits the frame delay, and shows no title text.
  bench().keys_held = {};
  const std::size_t texts_before = bench().texts.size();
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  EXPECT_EQ(bench().flips, flips_before + 3);
  for (std::size_t i = texts_before; i < bench().texts.size(); ++i) EXPECT_NE(bench().texts[i].x, 20);
  EXPECT_NE(game.loop_entry, TITLE_LOOP);
}

TEST_F(TitleTest, SpaceHeldFromTheStartDrawsTheFirstTitleFrameButNeverShowsIt) {
  write_file("nivo1.zor", level_bytes(LevelSpec{}));
  bench().keys_held = {KEY_SPACE};
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  const std::size_t waits_before = bench().waits.size();
  ASSERT_EQ(run_passes(1), STILL_RUNNING);
  EXPECT_EQ(game.title_shown, 1);
  EXPECT_EQ(texts_of_frame(0).size(), 20u);  // drawn into the back buffer...
  EXPECT_EQ(bench().flips, 0);               // ...never shown
  ASSERT_EQ(bench().waits.size(), waits_before + 1);
  EXPECT_EQ(bench().waits.back(), 200);
  EXPECT_EQ(game.loop_entry, LOOP_HEAD);
}

TEST_F(TitleTest, OnlySpaceHasAnEffectOnTheTitleScreen) {
  open_title();
  const std::vector<int> other_keys = {KEY_ESCAPE, KEY_P, KEY_0, KEY_3, KEY_PAD_3, KEY_UP, KEY_PAGE_UP, KEY_PAGE_DOWN};
  bench().keys_held = other_keys;
  bench().button = 1;
  bench().pending_dx = 50;
  const std::size_t window_ops_before = bench().window_ops.size();
  const std::size_t waits_before = bench().waits.size();
  const int pointer_before = input_front().pointer_x;
  ASSERT_EQ(run_passes(20), STILL_RUNNING);
  EXPECT_EQ(game.loop_entry, TITLE_LOOP);
  EXPECT_EQ(bench().window_ops.size(), window_ops_before);
  EXPECT_EQ(bench().waits.size(), waits_before);       // no frame delay on the title screen
  EXPECT_EQ(input_front().pointer_x, pointer_before);  // the mouse is not read
  EXPECT_EQ(game.launch_latch, 0);
}

}  // namespace
