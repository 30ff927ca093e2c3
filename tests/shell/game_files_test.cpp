// Where the game finds its files: a folder of levels it is started from, the levels beside the
// program, the installed data folder with the player's own levels and settings in his home, and
// the command line. Real folders in the test's own temporary folder stand for each place.
#include "shell/files/game_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

// Compared whole with a box's text, so the missing accents and the spacing are part of what is
// checked.
const char* const LAST_LEVEL_TEXT = "c'etait le dernier nivo !!";
// The line end and the space after it belong to the text the box must hold.
const char* const SPEED_FILE_TEXT = "Le fichier Vitesse ne peut etre ouvert\n ";

// The start of a level whose bricks are 0 pixels wide, which the loader refuses.
std::string zero_brick_header() {
  // Keeps the first 15 bytes of a valid level, then puts a 0 and a 16, so the file stops after 17
  // bytes. The NUL is built with a count because a plain "\0" literal would append nothing.
  const std::string level = level_bytes(level_of_width(800));
  return level.substr(0, 15) + std::string(1, '\0') + std::string(1, char(16));
}

// A 2 x 2 24-bit BMP of one colour.
std::string small_bmp() {
  std::string bmp = "BM";
  // Appends a value low byte first, as BMP wants, whatever the byte order of the machine: le(70,
  // 4) adds 46 00 00 00 in hexadecimal.
  auto le = [&bmp](long value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp.push_back(char((value >> (8 * i)) & 255));
  };
  // The order of these calls is the file format. The size is 54 header bytes plus 16 pixel bytes,
  // 70 in all; the pixels start at 54, which is 14 for the file header plus 40 for the information
  // header. Then come 2 wide, 2 tall, 1 plane and 24 bits a pixel.
  le(54 + 16, 4), le(0, 4), le(54, 4), le(40, 4), le(2, 4), le(2, 4), le(1, 2), le(24, 2);
  le(0, 4), le(16, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
  // A row is 2 pixels of 3 bytes, 6 in all, padded to 8 because BMP rows fill multiples of four.
  // The explicit length keeps the two zeros. Colours are stored blue, green, red, so 40 80 c0 is
  // the pixel 0xc08040 looked for further down.
  for (int row = 0; row < 2; ++row) bmp += std::string("\x40\x80\xc0\x40\x80\xc0\0\0", 8);
  return bmp;
}

// The tests lay out files with put, start the game with run_start_up, then look at game and at the
// boxes kept by bench(). The folders start, data, home and players already end in a slash and take
// a name directly; program and root need a "/" first.
class GameFilesTest : public InstalledGameTest {
 protected:
  // Every file below a folder, as names relative to it.
  std::vector<std::string> files_below(const std::string& place) {
    // Folders are not listed, so an empty answer means no plain file, not that no folder was made.
    // The place itself must exist, or the iterator throws.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(place))
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), place).string());
    // The iterator promises no order, and the tests compare whole vectors.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Copies of one level number get different field widths throughout these tests, so field_width
// tells which file was loaded: 640 here is the starting folder's, 800 would be the installed one.
TEST_F(GameFilesTest, AFolderOfLevelsIsPlayedAsItIsWhereverTheProgramLives) {
  put(start + "nivo1.zor", level_bytes(level_of_width(640)));
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.field_width, 640);
  EXPECT_EQ(game.data_folder, "");
  // Start-up itself adds the speed file, so the folder holds one file more than was put there.
  EXPECT_EQ(files_below(start), (std::vector<std::string>{"nivo1.zor", "vitesse.txt"}));
  EXPECT_EQ(files_below(home), std::vector<std::string>{}) << "nothing is kept in the home folder";
}

TEST_F(GameFilesTest, LevelsBesideTheProgramArePlayedAsIfStartedThere) {
  put(program + "/nivo1.zor", level_bytes(level_of_width(640)));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.field_width, 640);
  // Levels beside the program do not count as an installed game, which is why the speed file goes
  // next to them and not into the home folder.
  EXPECT_EQ(game.files_installed, 0);
  EXPECT_TRUE(fs::exists(program + "/vitesse.txt")) << "the speed file lives beside the levels";
  EXPECT_EQ(files_below(start), std::vector<std::string>{});
  EXPECT_EQ(bench().boxes.size(), 1u) << "only the thanks box";
}

// One setting of XDG_CONFIG_HOME and the place where the speed file must then appear. An unset
// variable and an empty one are separate cases, hence nullptr beside "".
struct ConfigPlace {
  const char* name;
  const char* xdg_config_home;  // nullptr: unset
  const char* speed_file;       // below the test folder
};

void PrintTo(const ConfigPlace& place, std::ostream* out) { *out << place.name; }

// GameFilesTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class InstalledSettingsTest : public GameFilesTest, public testing::WithParamInterface<ConfigPlace> {};

TEST_P(InstalledSettingsTest, TheSpeedFileIsKeptInThePlayersConfigFolderOnly) {
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  // A null pointer leaves the variable out of the environment; "" still sets it, to an empty
  // value.
  if (GetParam().xdg_config_home) bench().environment["XDG_CONFIG_HOME"] = GetParam().xdg_config_home;
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.files_installed, 1);
  EXPECT_EQ(game.data_folder, data) << "found from the program's folder, without \"..\"";
  EXPECT_EQ(game.field_width, 800);
  EXPECT_EQ(files_below(start), std::vector<std::string>{}) << "the starting folder is left alone";
  EXPECT_EQ(files_below(data), std::vector<std::string>{"nivo1.zor"}) << "the installed tree is left alone";
  const std::string speed_file = root + "/" + GetParam().speed_file;
  EXPECT_TRUE(fs::exists(speed_file)) << speed_file;
  EXPECT_EQ(bench().boxes.size(), 1u) << "only the thanks box";
  // The folder made for the settings must be open to its owner alone, mode 0700. The mask leaves
  // out special bits such as set-group-ID, which a parent folder can hand down.
  EXPECT_EQ(fs::status(fs::path(speed_file).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

  // The delay is kept as one raw byte, not as digits: 20 must give a file of exactly one byte of
  // value 20. Saving has to reach the same path that start-up chose.
  game.frame_delay = 20;
  write_frame_delay();
  EXPECT_EQ(read_file(speed_file), std::string(1, char(20)));
}

// The three rows expect the same file, because an empty or relative variable falls back to the
// home folder's default. The last argument takes the test names from the rows.
INSTANTIATE_TEST_SUITE_P(Places, InstalledSettingsTest,
                         testing::Values(ConfigPlace{"HomeDefault", nullptr, "home/.config/pavolta/vitesse.txt"},
                                         ConfigPlace{"EmptyVariable", "", "home/.config/pavolta/vitesse.txt"},
                                         ConfigPlace{"RelativeVariableIgnored", "elsewhere",
                                                     "home/.config/pavolta/vitesse.txt"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GameFilesTest, XdgConfigHomeHoldsTheSpeedFileWhenSet) {
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  bench().environment["XDG_CONFIG_HOME"] = root + "/config";
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_TRUE(fs::exists(root + "/config/pavolta/vitesse.txt"));
  // The default folder must not be created as a side effect when the variable names another one.
  EXPECT_FALSE(fs::exists(home + ".config"));
}

// Windows names its folders from a drive: the game recorded there asks the same questions when
// replayed here, so the same folders count as absolute on every system.
TEST_F(GameFilesTest, AFolderNamedFromADriveIsTheSettingsAndLevelsBase) {
  // A drive counts only as a letter, a colon and then a slash of either kind. "C:relative" has no
  // slash after the colon and "1:/no drive" starts with a digit, so both take the home default.
  // The value is kept as written, which gives mixed slashes for "d:\\Jeux".
  const struct {
    const char* value;
    const char* settings;  // "" when the home folder's default is taken
  } cases[] = {{"C:/Users/Hélène/AppData/Roaming", "C:/Users/Hélène/AppData/Roaming/pavolta/"},
               {"d:\\Jeux", "d:\\Jeux/pavolta/"},
               {"C:relative", ""},
               {"1:/no drive", ""}};
  for (const auto& place : cases) {
    // The folders are asked for directly, without starting the game, and several times in one
    // test, so the answers must follow the environment of the moment and not one remembered from
    // an earlier pass.
    bench().environment["XDG_CONFIG_HOME"] = place.value;
    bench().environment["XDG_DATA_HOME"] = place.value;
    const std::string expected = place.settings[0] ? place.settings : home + ".config/pavolta/";
    EXPECT_EQ(player_settings_folder(), expected) << place.value;
    const std::string levels = place.settings[0] ? place.settings : home + ".local/share/pavolta/";
    EXPECT_EQ(player_levels_folder(), levels) << place.value;
  }
}

TEST_F(GameFilesTest, AConfigFolderThatCannotBeMadeGetsTheSpeedFileBoxAndPlayGoesOn) {
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  // A plain file stands where the folder's parent should be, so making "blocker/pavolta" fails for
  // whoever runs the tests, even a user whom permissions do not stop.
  put(root + "/blocker", "a file, not a folder");
  bench().environment["XDG_CONFIG_HOME"] = root + "/blocker";
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  // The speed file's box comes first and one more follows it; the size is asserted before boxes[0]
  // is read because indexing an empty vector is undefined.
  ASSERT_EQ(bench().boxes.size(), 2u);
  EXPECT_EQ(bench().boxes[0].title, " AIE !!");
  EXPECT_EQ(bench().boxes[0].text, SPEED_FILE_TEXT);
  EXPECT_EQ(game.frame_delay, 0);
  EXPECT_EQ(game.field_width, 800);
}

TEST_F(GameFilesTest, WithoutAnyHomeTheSpeedFileCannotBeKept) {
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  // Takes away the home folder along with the XDG variables, so no base is left for a settings
  // path. The game must still start, and the last check shows that the speed file does not land in
  // the starting folder instead.
  bench().environment.clear();
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(bench().boxes.size(), 2u);
  EXPECT_EQ(bench().boxes[0].text, SPEED_FILE_TEXT);
  EXPECT_EQ(files_below(start), std::vector<std::string>{});
}

// The choice is made for each level number and not once for the whole folder: level 1 exists only
// in the installed set and is played from there at 800, then level 2 comes from the player's
// folder at 1024, not from the installed copy at 800.
TEST_F(GameFilesTest, APlayersLevelReplacesTheInstalledOneOfItsNumber) {
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  put(data + "nivo2.zor", level_bytes(level_of_width(800)));
  put(home + ".local/share/pavolta/nivo2.zor", level_bytes(level_of_width(1024)));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.field_width, 800);
  ASSERT_EQ(advance_level(), STILL_RUNNING);
  EXPECT_EQ(game.level_file_name, "nivo2.zor");
  EXPECT_EQ(game.field_width, 1024);
}

// Three copies of level 1 compete. The 640 one below XDG_DATA_HOME must win over the installed 800
// and over the 1024 in the home folder's default place, which the variable replaces.
TEST_F(GameFilesTest, XdgDataHomeHoldsThePlayersLevels) {
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  put(root + "/data/pavolta/nivo1.zor", level_bytes(level_of_width(640)));
  put(home + ".local/share/pavolta/nivo1.zor", level_bytes(level_of_width(1024)));
  bench().environment["XDG_DATA_HOME"] = root + "/data";
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.field_width, 640);
}

// Level 1 is only in the installed folder and level 2 only in the player's. The first advance
// finds level 2; the second finds no level 3 in either, returns 0 and leaves the last-level box.
TEST_F(GameFilesTest, TheGameEndsAfterTheLastNumberFoundInEitherFolder) {
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  put(home + ".local/share/pavolta/nivo2.zor", level_bytes(level_of_width(640)));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(advance_level(), STILL_RUNNING);
  EXPECT_EQ(game.field_width, 640);
  EXPECT_EQ(advance_level(), 0);
  ASSERT_FALSE(bench().boxes.empty());
  EXPECT_EQ(bench().boxes.back().title, "ERREUR");
  EXPECT_EQ(bench().boxes.back().text, LAST_LEVEL_TEXT);
}

// The game is played in the child process of EXPECT_EXIT, so what the child changes about itself
// does not reach later tests, and the parent sees only the exit code and standard error. The
// unreadable 1024 gives way to the installed 800, while the readable 1280 still beats the
// installed 640, hence "played 800 then 1280".
TEST_F(GameFilesTest, APlayersLevelHeMayNotReadIsPassedOverForTheGamesOwnAndSaidOnce) {
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  put(data + "nivo2.zor", level_bytes(level_of_width(640)));
  const std::string mine = home + ".local/share/pavolta/nivo1.zor";
  put(mine, level_bytes(level_of_width(1024)));
  put(home + ".local/share/pavolta/nivo2.zor", level_bytes(level_of_width(1280)));
  // The child says what it played after the game's own lines, so the whole of standard error
  // shows the notice came once and nothing else was said.
  EXPECT_EXIT(
      {
        become_a_player_who_cannot_read(root, mine);
        const int status = run_start_up();
        const int first_width = game.field_width;
        level_file_path("nivo1.zor");  // asked again, as continuing asks
        const int advanced = advance_level();
        std::fprintf(stderr, "played %d then %d\n", first_width, game.field_width);
        // (nobody may write the settings in this home, so the speed file's box is the one box)
        const bool ended = std::any_of(bench().boxes.begin(), bench().boxes.end(),
                                       [](const auto& box) { return box.text == LAST_LEVEL_TEXT; });
        std::exit(status == STILL_RUNNING && advanced == STILL_RUNNING && !ended ? 0 : 1);
      },
      testing::ExitedWithCode(0),
      "^pavolta : " + mine + " ne peut pas être lu, il est laissé de côté\nplayed 800 then 1280\n$");
}

// Damaged levels of the player's that the game has its own levels for: the game's are played,
// and the player is told once, on standard error, with the box's reason.
TEST_F(GameFilesTest, APlayersLevelTheGameRefusesIsPassedOverForTheGamesOwnAndSaidOnce) {
  // Two kinds of damage whose reasons are worded differently: the first starts straight with its
  // sentence, the second with "le fichier " and the path, which is known only once the folders
  // exist and so is added later.
  const struct {
    std::string bytes;
    bool names_the_file;  // the box's reason says which file
    const char* reason;
  } damaged[] = {
      {"ZORRO\n", false, "ce fichier n'est pas une map cree avec tablarium !!)"},
      {zero_brick_header(), true, " est refusé : "},
  };
  bool first = true;
  for (const auto& level : damaged) {
    // The comma keeps both calls under the if. The first pass uses the folders GoogleTest has
    // already set up; the second starts from new ones, without the first damaged level.
    if (!first) TearDown(), SetUp();  // a home of its own for each
    first = false;
    // Built inside the loop, after SetUp, so that it names the folder of the current pass.
    const std::string mine = players + "nivo1.zor";
    put(data + "nivo1.zor", level_bytes(level_of_width(800)));
    put(mine, level.bytes);
    // One capture spans the start-up and the restart below, so a notice repeated by the second
    // load would be seen.
    testing::internal::CaptureStderr();
    ASSERT_EQ(run_start_up(), STILL_RUNNING);
    const int first_width = game.field_width;
    game.restart_code = RESTART_SAME_LEVEL;  // the level again, as after a lost ball
    begin_level();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first_width, 800);
    EXPECT_EQ(game.field_width, 800);
    // Boxes may appear, but none with the error title: the refusal goes to standard error only,
    // because the game has a level of its own to play.
    EXPECT_TRUE(std::none_of(bench().boxes.begin(), bench().boxes.end(),
                             [](const auto& box) { return box.title == "ERREUR"; }));
    const std::string notice = "pavolta : " + mine + " est refusé, le niveau du jeu est joué à sa place (" +
                               (level.names_the_file ? "le fichier " + mine : std::string()) + level.reason;
    // rfind from position 0 finds only a match at the very start, so this asks whether the output
    // begins with the notice; what follows the reason is left open.
    EXPECT_EQ(said.rfind(notice, 0), 0u) << said;
    // The check above would also pass with the notice printed twice; a single line end proves it
    // came once.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

TEST_F(GameFilesTest, AFileThatIsNoLevelIsNamedOnStandardErrorBesideItsBox) {
  // (with no level of the game's to play instead)
  put(home + ".local/share/pavolta/nivo1.zor", "ZORRO\n");
  // The capture is closed before the first assertion, because an ASSERT that fails leaves the test
  // at once and standard error would stay redirected.
  testing::internal::CaptureStderr();
  const int status = run_start_up();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(bench().boxes.empty());
  EXPECT_EQ(bench().boxes.back().text, "ce fichier n'est pas une map cree avec tablarium !!");
  // Compared whole, so nothing else may have been said. The box does not name the file; this line
  // gives its full path.
  EXPECT_EQ(said, "pavolta : " + home + ".local/share/pavolta/nivo1.zor n'est pas un niveau du jeu\n");
}

// The installed folder is left without a level here, yet files_installed must be 1: one level in
// the player's folder is enough to choose the installed way of working.
TEST_F(GameFilesTest, OnlyAPlayersFirstLevelIsEnoughToPlayInstalled) {
  put(home + ".local/share/pavolta/nivo1.zor", level_bytes(level_of_width(640)));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.files_installed, 1);
  EXPECT_EQ(game.field_width, 640);
}

TEST_F(GameFilesTest, WithoutLevelsAnywhereTheCurrentFolderIsUsedAndTheGameEnds) {
  EXPECT_EQ(run_start_up(), 0);
  // The only box is the last-level one, since the first level is already missing. The speed file
  // is still written to the starting folder.
  ASSERT_EQ(bench().boxes.size(), 1u);
  EXPECT_EQ(bench().boxes[0].text, LAST_LEVEL_TEXT);
  EXPECT_EQ(files_below(start), std::vector<std::string>{"vitesse.txt"}) << "as the game always did";
}

TEST_F(GameFilesTest, ARefusedInstalledLevelIsNamedByItsFullPath) {
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  put(data + "nivo2.zor", zero_brick_header());
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  // Level 1 is sound, so the refusal comes when advancing, and the game ends with 0 instead of
  // going on to another number.
  EXPECT_EQ(advance_level(), 0);
  ASSERT_FALSE(bench().boxes.empty());
  EXPECT_EQ(bench().boxes.back().title, "ERREUR");
  EXPECT_EQ(bench().boxes.back().text.rfind("le fichier " + data + "nivo2.zor est refusé", 0), 0u)
      << bench().boxes.back().text;
}

// The counterpart of the test above: a level of the current folder is named "nivo1.zor" alone in
// the box, with no folder before it.
TEST_F(GameFilesTest, ARefusedLevelOfTheCurrentFolderKeepsItsBareName) {
  put(start + "nivo1.zor", zero_brick_header());
  EXPECT_EQ(run_start_up(), 0);
  ASSERT_FALSE(bench().boxes.empty());
  EXPECT_EQ(bench().boxes.back().text.rfind("le fichier nivo1.zor est refusé", 0), 0u) << bench().boxes.back().text;
}

// One arrangement of a level and its picture. The level stores just "fond.bmp", so the row decides
// in which folder the game has to find it.
struct BackdropPlace {
  const char* name;
  const char* level;             // below the test folder
  const char* backdrop;          // below the test folder; the level names only its file name
  const char* other_level = "";  // below the test folder: a copy of the level there too
};

void PrintTo(const BackdropPlace& place, std::ostream* out) { *out << place.name; }

class BackdropPlaceTest : public GameFilesTest, public testing::WithParamInterface<BackdropPlace> {};

TEST_P(BackdropPlaceTest, ALevelsBackdropIsFound) {
  LevelSpec level = level_of_width(640);
  level.backdrop = "fond.bmp";
  // An installed level is present in all the rows, 800 wide and without the backdrop; a width of
  // 640 then shows that the level from the row was preferred to it.
  put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  put(root + "/" + GetParam().level, level_bytes(level));
  put(root + "/" + GetParam().backdrop, small_bmp());
  // The default is an empty string, not null, so looking at its first character is enough to tell
  // whether a second copy is wanted.
  if (*GetParam().other_level) put(root + "/" + GetParam().other_level, level_bytes(level));
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.field_width, 640);
  EXPECT_NE(picture_handle(BACKDROP_IMAGE), 0);
}

// The rows cover a picture beside its level and a picture taken from a bundled set for a level
// kept elsewhere. In the last two rows a copy of the level also stands beside the program,
// together with the picture.
INSTANTIATE_TEST_SUITE_P(
    Places, BackdropPlaceTest,
    testing::Values(BackdropPlace{"BesideThePlayersLevel", "home/.local/share/pavolta/nivo1.zor",
                                  "home/.local/share/pavolta/fond.bmp"},
                    BackdropPlace{"FromTheInstalledSet", "home/.local/share/pavolta/nivo1.zor",
                                  "prefix/share/games/pavolta/fond.bmp"},
                    BackdropPlace{"BesideTheProgram", "prefix/games/nivo1.zor", "prefix/games/fond.bmp"},
                    BackdropPlace{"BesideALevelOfTheStartingFolder", "start/nivo1.zor", "start/fond.bmp"},
                    BackdropPlace{"FromTheInstalledSetForALevelOfTheStartingFolder", "start/nivo1.zor",
                                  "prefix/share/games/pavolta/fond.bmp"},
                    BackdropPlace{"FromBesideTheProgramForALevelOfTheStartingFolder", "start/nivo1.zor",
                                  "prefix/games/fond.bmp", "prefix/games/nivo1.zor"},
                    BackdropPlace{"FromBesideTheProgramForAPlayersLevel", "home/.local/share/pavolta/nivo1.zor",
                                  "prefix/games/fond.bmp", "prefix/games/nivo1.zor"}),
    [](const auto& info) { return info.param.name; });

// Where a level and the bundled set both hold a backdrop of the name, the level's own is shown.
TEST_F(GameFilesTest, ABackdropBesideTheLevelComesBeforeTheBundledOne) {
  LevelSpec level = level_of_width(640);
  level.backdrop = "fond.bmp";
  put(start + "nivo1.zor", level_bytes(level));
  put(start + "fond.bmp", small_bmp());
  std::string bundled = small_bmp();
  // The last 16 bytes are the two padded pixel rows, so the headers stay valid and the pixels
  // become 0x101010, which tells this picture from the other.
  bundled.replace(bundled.size() - 16, 16, 16, '\x10');  // darker pixels, same size
  put(data + "fond.bmp", bundled);
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  const Surface* picture = picture_surface(BACKDROP_IMAGE);
  ASSERT_NE(picture, nullptr);
  // The bytes 40 80 c0 in the file are blue, green and red, so the level's own picture reads
  // 0xc08040; the bundled one would read 0x101010.
  EXPECT_EQ(picture->pixels[0], 0xc08040u) << "the bundled backdrop was taken";
  // With its own picture gone, the same level is loaded again and must fall back to the bundled
  // one.
  fs::remove(start + "fond.bmp");
  game.restart_code = 1;
  begin_level();
  // Asked for again after the reload, because the earlier pointer belongs to the picture loaded
  // before it.
  picture = picture_surface(BACKDROP_IMAGE);
  ASSERT_NE(picture, nullptr) << "without its own, the level gets the bundled one";
  EXPECT_EQ(picture->pixels[0], 0x101010u);
}

// A backdrop below the level's folder is shown; something of the backdrop's name that is no plain
// file (a FIFO here, a device likewise) is left aside as a missing one is, said once, never opened.
TEST_F(GameFilesTest, ABackdropBelowTheLevelsFolderIsShownAndAFifoIsLeftAsideAndSaidOnce) {
  LevelSpec level = level_of_width(640);
  level.backdrop = "fonds/fond.bmp";
  put(start + "nivo1.zor", level_bytes(level));
  put(start + "fonds/fond.bmp", small_bmp());
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_NE(picture_handle(BACKDROP_IMAGE), 0);

  // The level file is overwritten under the same number, so begin_level reads the new backdrop
  // name without the game being started again.
  level.backdrop = "fonds/tube.bmp";
  put(start + "nivo1.zor", level_bytes(level));
  // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
  // here, so an attempt to open it would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((start + "fonds/tube.bmp").c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  // Loaded twice under one capture: the picture must be missing both times, while the whole text
  // compared below holds the notice once.
  for (int load = 0; load < 2; ++load) {
    game.restart_code = 1;
    begin_level();
    EXPECT_EQ(picture_handle(BACKDROP_IMAGE), 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pavolta : le fond fonds/tube.bmp n'est pas un simple fichier, il est laissé de côté\n");
}

// One command line without the program's name, the exit status it must give, the stream that
// carries the answer and a piece of text that must be in it.
struct CommandLine {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  bool on_standard_output;
  const char* must_hold;
};

void PrintTo(const CommandLine& line, std::ostream* out) { *out << line.name; }

class CommandLineTest : public GameFilesTest, public testing::WithParamInterface<CommandLine> {};

TEST_P(CommandLineTest, AnswersAndEndsWithoutStartingTheGame) {
  std::vector<std::string> words = {"pavolta"};
  words.insert(words.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  // argv points into the strings of words, so words must be complete before this loop; adding to
  // it afterwards could move the strings and leave the pointers dangling.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // Names a folder that does not exist yet. The help rows look for paths below it, and the last
  // check makes sure that naming them has not created it.
  bench().environment["XDG_CONFIG_HOME"] = root + "/config";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Keeps this value if answer_command_line returns, so that a command line which lets the game
  // start does not pass as one that ended it.
  int status = STILL_RUNNING;
  // Under the test harness the end of the program arrives as a HeadlessExit carrying the status,
  // so the test goes on and can read what was printed.
  try {
    answer_command_line(int(argv.size()), argv.data());
  } catch (const HeadlessExit& exit) {
    status = exit.status;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, GetParam().status);
  const std::string& answer = GetParam().on_standard_output ? out : err;
  EXPECT_NE(answer.find(GetParam().must_hold), std::string::npos) << answer;
  // The other stream must stay empty: an answer that was asked for goes to standard output alone,
  // a usage error to standard error alone.
  EXPECT_EQ(GetParam().on_standard_output ? err : out, "");
  EXPECT_FALSE(bench().window_open);
  EXPECT_FALSE(fs::exists(root + "/config")) << "answering creates no folder";
}

// Asking for the version or the help ends with 0; an unknown option ends with 2 and the usage
// text, and so does an extra word after a valid option. The version macro has to be a string
// literal, since it is joined to its neighbours at compile time.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(CommandLine{"Version", {"--version"}, 0, true, "pavolta " PAVOLTA_TEST_VERSION "\n"},
                    CommandLine{"Help", {"--help"}, 0, true, "config/pavolta/vitesse.txt"},
                    CommandLine{"HelpNamesTheLevelRecord", {"--help"}, 0, true, "config/pavolta/reprise.txt"},
                    CommandLine{"HelpNamesTheSoundSwitch", {"--help"}, 0, true, "config/pavolta/son.txt"},
                    CommandLine{"HelpNamesTheSteeringKeys", {"--help"}, 0, true, "Q et D en AZERTY"},
                    CommandLine{"HelpNamesThePadsBack", {"--help"}, 0, true, "Back tenu une seconde"},
                    CommandLine{"HelpNamesThePlayersLevels", {"--help"}, 0, true, "home/.local/share/pavolta/"},
                    CommandLine{"HelpNamesTheInstalledLevels", {"--help"}, 0, true, "prefix/share/games/pavolta/"},
                    CommandLine{"HelpNamesTheReplayer", {"--help"}, 0, true, "pavolta-replay FICHIER"},
                    CommandLine{"HelpNamesTheViewersKeys", {"--help"}, 0, true, "T vous rend la main"},
                    CommandLine{"HelpNamesTheTakeOversFile", {"--help"}, 0, true, "--replay FICHIER --record SUITE"},
                    CommandLine{"Unknown", {"--fullscreen"}, 2, false, "Utilisation : pavolta"},
                    CommandLine{"ExtraWord", {"--version", "now"}, 2, false, "Utilisation : pavolta"}),
    [](const auto& info) { return info.param.name; });

TEST_F(GameFilesTest, WithoutArgumentsTheCommandLineLetsTheGameStart) {
  // An array and not a literal, because argv holds pointers to writable characters.
  char name[] = "pavolta";
  char* argv[] = {name};
  // Returning is the result under test: a HeadlessExit thrown here would not be caught in the
  // body, and GoogleTest would report it as a failure.
  answer_command_line(1, argv);
  SUCCEED() << "returned instead of ending the program";
  EXPECT_EQ(bench().boxes.size(), 0u);
}

}  // namespace
