// Level sets: `--levels` plays a set from its folder or by its name, the player's own levels do
// not leak into it, each set keeps its own record of the highest level reached, and the list of
// sets says what each holds. Real folders in the test's own temporary folder stand for the
// installed game, the player's home and the sets.
#include <cstdint>
#include <filesystem>

#include "platform/recording/recording.h"
#include "shell/files/game_files.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

class LevelSetTest : public InstalledGameTest {
 protected:
  void SetUp() override {
    InstalledGameTest::SetUp();
    put(data + "nivo1.zor", level_bytes(level_of_width(800)));
  }

  // The command line's answer: the exit status (STILL_RUNNING when the game would start) and
  // what went to standard output and standard error.
  int answer(std::vector<std::string> words, std::string* out = nullptr, std::string* err = nullptr) {
    // The program's name goes in first, as argv[0]. The list was passed by value, so the caller's
    // words are untouched, and it is complete before pointers into it are taken.
    words.insert(words.begin(), "pavolta");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = STILL_RUNNING;
    try {
      answer_command_line(int(argv.size()), argv.data());
    } catch (const HeadlessExit& exit) {
      status = exit.status;
    }
    // Both captures end on each path, because GoogleTest allows one capture of a stream at a time
    // and some tests call answer twice.
    const std::string printed = testing::internal::GetCapturedStdout(), said = testing::internal::GetCapturedStderr();
    // A null pointer means that the caller does not want that stream's text.
    if (out) *out = printed;
    if (err) *err = said;
    return status;
  }
};

TEST_F(LevelSetTest, ASetNamedByItsFolderIsPlayedWithoutThePlayersOwnLevels) {
  put(root + "/myset/nivo1.zor", level_bytes(level_of_width(640)));
  // A player's level of the same number would replace a bundled one, so this file shows that a
  // named set is kept apart from it: 640 is expected, not 1024.
  put(players + "nivo1.zor", level_bytes(level_of_width(1024)));
  // The chosen folder is kept in the game state and used by the start-up that follows, so these
  // two calls cannot be swapped.
  ASSERT_EQ(answer({"--levels", root + "/myset"}), STILL_RUNNING);
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.field_width, 640);
  EXPECT_EQ(game.data_folder, root + "/myset/");
  EXPECT_TRUE(fs::exists(settings + "vitesse.txt")) << "the speed setting stays the player's one";
}

// A place for a set and the short name that must find it. The folder must end in a slash, since
// the test appends the file name to it and also compares it whole with level_set_folder.
struct SetPlace {
  const char* name;
  const char* set_folder;  // below the test folder, where the set's nivo1.zor is put
  const char* wanted;      // what the player types after --levels
};

void PrintTo(const SetPlace& place, std::ostream* out) { *out << place.name; }

class SetPlaceTest : public LevelSetTest, public testing::WithParamInterface<SetPlace> {};

TEST_P(SetPlaceTest, ASetIsFoundByItsNameAmongThePlayersAndTheShippedSets) {
  put(root + "/" + GetParam().set_folder + "nivo1.zor", level_bytes(level_of_width(640)));
  // The name is resolved while the command line is read, so the folder can be checked without
  // starting the game.
  ASSERT_EQ(answer({"--levels", GetParam().wanted}), STILL_RUNNING);
  EXPECT_EQ(game.level_set_folder, root + "/" + GetParam().set_folder);
}

INSTANTIATE_TEST_SUITE_P(Places, SetPlaceTest,
                         testing::Values(SetPlace{"ThePlayersSets", "home/.local/share/pavolta/sets/mine/", "mine"},
                                         SetPlace{"ShippedWithTheGame", "prefix/share/games/pavolta/sets/eclair/",
                                                  "eclair"}),
                         [](const auto& info) { return info.param.name; });

struct UnknownSet {
  const char* name;
  const char* wanted;
};

// Names that must not select a set. Each is expected to end with status 2 and to leave the chosen
// folder empty.
class UnknownSetTest : public LevelSetTest, public testing::WithParamInterface<UnknownSet> {};

TEST_P(UnknownSetTest, IsRefusedWithStatusTwoAndNamed) {
  put(players + "sets/mine/nivo1.zor", level_bytes(level_of_width(640)));
  // A complete level lies just outside the sets folder, so "../outside" would reach a playable
  // folder if it were simply joined to the path. The refusal is therefore due to the name and not
  // to a missing file.
  put(players + "outside/nivo1.zor", level_bytes(level_of_width(640)));
  std::string err;
  EXPECT_EQ(answer({"--levels", GetParam().wanted}, nullptr, &err), 2);
  // The message quotes the name as typed. For the empty name the search is for the two quote marks
  // with two spaces between them.
  EXPECT_NE(err.find(std::string("« ") + GetParam().wanted + " »"), std::string::npos) << err;
  EXPECT_EQ(game.level_set_folder, "");
}

INSTANTIATE_TEST_SUITE_P(Names, UnknownSetTest,
                         testing::Values(UnknownSet{"NoSuchSet", "nothing"},
                                         UnknownSet{"AFolderWithoutAFirstLevel", "sets"},
                                         UnknownSet{"ANameLeadingOutOfTheSetsFolder", "../outside"},
                                         UnknownSet{"Empty", ""}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LevelSetTest, EachSetKeepsItsOwnRecordOfTheHighestLevel) {
  LevelSpec steel = level_of_width(640);
  steel.bricks = {{INDESTRUCTIBLE_TYPE, 64, 32}};
  put(root + "/myset/nivo1.zor", level_bytes(steel));
  put(root + "/myset/nivo2.zor", level_bytes(level_of_width(640)));
  put(settings + "reprise.txt", "5\n");  // the bundled set's record from earlier runs
  ASSERT_EQ(answer({"--levels", root + "/myset"}), STILL_RUNNING);
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(game.continue_record, 0) << "the bundled set's record is not this set's";
  ASSERT_EQ(advance_level(), STILL_RUNNING);
  EXPECT_EQ(read_file(settings + "reprise.txt"), "5\n") << "the bundled set's record is kept as it was";
  std::vector<std::string> records;
  for (const auto& entry : fs::directory_iterator(settings))
    if (entry.path().filename() != "reprise.txt" && entry.path().filename() != "vitesse.txt")
      records.push_back(entry.path().filename().string());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].rfind("reprise-myset-", 0), 0u) << records[0];
  EXPECT_EQ(read_file(settings + records[0]), "2\n");
}

// Both folders end in "levels", so a record named after the last folder alone would be shared. The
// two paths must differ although both hold "reprise-levels-".
TEST_F(LevelSetTest, SetsInFoldersOfTheSameNameKeepSeparateRecords) {
  put(root + "/a/levels/nivo1.zor", level_bytes(level_of_width(640)));
  put(root + "/b/levels/nivo1.zor", level_bytes(level_of_width(1024)));
  ASSERT_EQ(answer({"--levels", root + "/a/levels"}), STILL_RUNNING);
  // These two steps settle the folders and then the set, which is all that the record's path
  // needs; no window or level is opened.
  find_game_files();
  choose_level_set();
  const std::string first = reprise_file_path();
  // Clears the first choice, so that the second path comes from the second command line alone.
  reset_game_state();
  ASSERT_EQ(answer({"--levels", root + "/b/levels"}), STILL_RUNNING);
  find_game_files();
  choose_level_set();
  EXPECT_NE(reprise_file_path(), first);
  EXPECT_NE(reprise_file_path().find("reprise-levels-"), std::string::npos) << reprise_file_path();
}

TEST_F(LevelSetTest, TheBundledLevelsNamedAsASetKeepTheirRecord) {
  // Giving the bundled folder by its path must not create a second record for the same levels; the
  // plain reprise.txt stays in use.
  ASSERT_EQ(answer({"--levels", data}), STILL_RUNNING);
  find_game_files();
  choose_level_set();
  EXPECT_EQ(reprise_file_path(), settings + "reprise.txt");
}

TEST_F(LevelSetTest, WhatFollowsTheSetIsReadAsTheRestOfTheCommandLine) {
  put(root + "/myset/nivo1.zor", level_bytes(level_of_width(640)));
  std::string err;
  // The set itself is valid, so status 2 comes from the word after it: choosing a set does not end
  // the reading of the arguments.
  EXPECT_EQ(answer({"--levels", root + "/myset", "--bogus"}, nullptr, &err), 2);
  EXPECT_NE(err.find("argument inconnu « --bogus »"), std::string::npos) << err;
}

TEST_F(LevelSetTest, TheListNamesEverySetWithItsAuthorAndLevelsAndNoControlBytes) {
  put(data + "nivo2.zor", level_bytes(level_of_width(800)));
  put(data + "sets/eclair/nivo1.zor", level_bytes(level_of_width(640)));
  put(data + "sets/eclair/set.txt", "Éclair\r\nUne équipe\r\nCourt et rapide\r\n");
  put(players + "sets/mine/nivo1.zor", level_bytes(level_of_width(640)));
  put(players + "sets/mine/nivo2.zor", level_bytes(level_of_width(640)));
  put(players + "sets/mine/nivo3.zor", level_bytes(level_of_width(640)));
  put(players + "sets/mine/set.txt",
      "\xEF\xBB\xBFMien\x1b]0;pwned\x07\nCaf\xE9 \xC2\x9B"
      "2J\n");
  put(players + "sets/\x1b[2Jvide\xC2\x9B/nivo1.zor", level_bytes(level_of_width(640)));  // a folder's name, too
  fs::create_directories(players + "sets/empty");                                         // no nivo1.zor: not a set
  std::string out;
  EXPECT_EQ(answer({"--levels"}, &out), 0);
  for (const char* line :
       {"« Pavolta », 2 niveaux : pavolta", "« Éclair », par Une équipe, 1 niveau : pavolta --levels eclair",
        "Court et rapide", "« Mien?]0;pwned? », par Caf? ?2J, 3 niveaux : pavolta --levels mine",
        "« ?[2Jvide? », 1 niveau : pavolta --levels ?[2Jvide?", "sets/?[2Jvide?/"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos);
  EXPECT_EQ(out.find("empty"), std::string::npos);
}

// A set from someone else names files outside its folder as backdrops: each is left aside as a
// missing one is and said once, and the game's recording (sent with a bug report) carries neither
// their bytes nor any folder of the player's machine, and replays as it was played.
TEST_F(LevelSetTest, ABackdropOutsideTheSetsFolderIsNeverReadNorRecorded) {
  std::string secret;  // bytes that do not compress, so a recording holding them holds them as they are
  uint32_t draw = 12345;
  for (int i = 0; i < 4096; ++i) {
    draw = draw * 1103515245u + 12345u;
    secret += char(draw >> 16);
  }
  put(root + "/secret", secret);
  const std::string set = players + "sets/gift/";  // six folders below the secret
  LevelSpec climbing = level_of_width(640), absolute = level_of_width(640);
  climbing.backdrop = "../../../../../../secret";
  absolute.backdrop = root + "/secret";
  put(set + "nivo1.zor", level_bytes(climbing));
  put(set + "nivo2.zor", level_bytes(absolute));
  const std::string recording = start + "partie.pavrec";

  ASSERT_EQ(answer({"--levels", "gift", "--record", recording}), STILL_RUNNING);
  testing::internal::CaptureStderr();
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  EXPECT_EQ(picture_handle(BACKDROP_IMAGE), 0) << "no backdrop, as for a missing one";
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  ASSERT_EQ(advance_level(), STILL_RUNNING);
  EXPECT_EQ(picture_handle(BACKDROP_IMAGE), 0);
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  const std::string said = testing::internal::GetCapturedStderr();
  recording_finish();
  for (const std::string& name : {climbing.backdrop, absolute.backdrop}) {
    const std::string told =
        "pavolta : le fond " + name + " n'est pas dans le dossier du niveau, il est laissé de côté\n";
    const std::size_t first = said.find(told);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(told, first + 1), std::string::npos) << "said once\n" << said;
  }

  const std::string kept = read_file(recording);
  ASSERT_GT(kept.size(), 100u);
  EXPECT_EQ(kept.find(secret.substr(1000, 64)), std::string::npos) << "the secret's bytes are in the recording";
  EXPECT_EQ(kept.find(root), std::string::npos) << "the test folder's path is in the recording";
  EXPECT_EQ(kept.find("/home"), std::string::npos) << "the home folder's path is in the recording";

  // The replay, anywhere, plays the same set: the same levels, their backdrops left aside.
  const int width = game.field_width, level = game.level_number;
  headless_reset();
  reset_game_state();
  std::string refusal;
  ASSERT_TRUE(replay_begin_bytes(kept, refusal)) << refusal;
  testing::internal::CaptureStderr();
  ASSERT_EQ(run_start_up(), STILL_RUNNING);
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  ASSERT_EQ(advance_level(), STILL_RUNNING);
  ASSERT_EQ(run_passes(3), STILL_RUNNING);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(replay_end().refused) << replay_end().message;
  EXPECT_EQ(game.field_width, width);
  EXPECT_EQ(game.level_number, level);
  EXPECT_EQ(picture_handle(BACKDROP_IMAGE), 0);
  recording_reset();
}

}  // namespace
