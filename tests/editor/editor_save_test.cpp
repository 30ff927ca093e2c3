// The editor's save, without a window: the level and its text are saved together or not at all,
// a save that cannot be made says in French what failed and why (a full disk, a read-only
// folder), and the temporary files a killed save left beside the level go at the next save.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/harness.h"
#include "tools/levels/editor/editor.h"
#include "tools/levels/level_tool.h"

namespace {

namespace fs = std::filesystem;

using EditorSaveTest = GameTest;

// A session on mine.zor, its text kept beside it, with a row of bricks saved.
EditorSession saved_session() {
  EditorSession session;
  std::string error;
  EXPECT_TRUE(open_level(session, "mine.zor", error)) << error;
  for (int column = 0; column < 10; ++column) paint_cell(session.edited, column, 2, 1);
  EXPECT_TRUE(save_level(session, true)) << session.message;
  return session;
}

// Exact bricks make a long text: each is a line of its own, with its cell record.
void add_exact_bricks(EditorSession& session, int count) {
  std::string refusal;
  for (int k = 0; k < count; ++k) place_exact(session.edited, 7 + k % 700, 300 + k / 700 * 20, 3, refusal);
}

// The names in the test's folder but the level, its text and its text as it was before (mine.txt~).
std::vector<std::string> other_files() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator("."))
    if (entry.path().filename() != "mine.zor" && entry.path().filename() != "mine.txt" &&
        entry.path().filename() != "mine.txt~")
      names.push_back(entry.path().filename().string());
  return names;
}

bool contains(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

TEST_F(EditorSaveTest, WhenOnlyTheTextCannotBeWrittenNeitherFileChangesAndTheMessageSaysWhy) {
  EditorSession session = saved_session();
  const std::string old_level = read_file("mine.zor"), old_text = read_file("mine.txt");
  add_exact_bricks(session, 800);
  const std::string level_image = write_level(session.edited.level);
  const std::string text = dump_text(session.edited.level, level_image);
  // A disk with room for the level's file but not for its text.
  ASSERT_EQ(session.edited.level.bricks.size(), 810u);
  ASSERT_GT(text.size(), level_image.size() + 2048);
  bool saved = true;
  {
    FullDisk disk(level_image.size() + 1024);
    saved = save_level(session, false);
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(session.message_is_refusal);
  EXPECT_TRUE(contains(session.message, "mine.txt")) << session.message;
  EXPECT_TRUE(contains(session.message, "le disque est plein")) << session.message;
  EXPECT_EQ(read_file("mine.zor"), old_level) << "the level was saved without its text";
  EXPECT_EQ(read_file("mine.txt"), old_text);
  EXPECT_TRUE(level_is_modified(session)) << "the level counts as saved";
  EXPECT_EQ(other_files(), std::vector<std::string>{}) << "a temporary file is left";
  // With room again, both go in.
  EXPECT_TRUE(save_level(session, false)) << session.message;
  EXPECT_EQ(read_file("mine.zor"), level_image);
  EXPECT_EQ(read_file("mine.txt"), text);
  EXPECT_FALSE(level_is_modified(session));
}

TEST_F(EditorSaveTest, ALevelTooLargeForTheDiskLeavesBothFilesAsTheyWere) {
  EditorSession session = saved_session();
  const std::string old_level = read_file("mine.zor"), old_text = read_file("mine.txt");
  add_exact_bricks(session, 150);
  bool saved = true;
  {
    FullDisk disk(old_level.size());
    saved = save_level(session, false);
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(contains(session.message, "impossible d'enregistrer mine.zor : le disque est plein")) << session.message;
  EXPECT_EQ(read_file("mine.zor"), old_level);
  EXPECT_EQ(read_file("mine.txt"), old_text);
  EXPECT_EQ(other_files(), std::vector<std::string>{});
}

TEST_F(EditorSaveTest, AReadOnlyFolderIsSaidAndNothingChanges) {
  EditorSession session = saved_session();
  const std::string old_level = read_file("mine.zor"), old_text = read_file("mine.txt");
  paint_cell(session.edited, 0, 0, 2);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  EXPECT_EXIT(
      {
        play_as_an_ordinary_player();
        const bool saved = save_level(session, false);
        const bool said = contains(session.message, "le dossier est en lecture seule");
        const bool kept = read_file("mine.zor") == old_level && read_file("mine.txt") == old_text;
        std::exit(!saved && said && kept && other_files().empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  chmod(folder.c_str(), 0755);
}

// The process number of a program that has ended: nothing runs under it any more.
pid_t ended_process() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(EditorSaveTest, TheTemporaryFilesOfAKilledSaveGoAtTheNextSave) {
  EditorSession session = saved_session();
  paint_cell(session.edited, 0, 0, 2);
  // A save killed midway leaves a temporary file beside each file it was writing.
  const std::string dead = std::to_string(ended_process());
  const std::vector<std::string> leftovers = {".mine.zor." + dead + ".part", ".mine.txt." + dead + ".part",
                                              ".mine.txt~." + dead + ".part"};
  for (const std::string& name : leftovers) write_file(name, "half a save");
  // Another editor, still running, is writing this one; and these belong to other files.
  const pid_t running = fork();
  if (running == 0) {
    pause();
    _exit(0);
  }
  const std::vector<std::string> kept = {".mine.zor." + std::to_string(running) + ".part",
                                         ".other.zor." + dead + ".part", ".mine.zor.backup", "mine.zor.1234.part"};
  for (const std::string& name : kept) write_file(name, "not ours to remove");
  EXPECT_TRUE(save_level(session, false)) << session.message;
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(name)) << name << " is left";
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(name)) << name << " was removed";
}

TEST_F(EditorSaveTest, ASaveThatGoesThroughSaysSoAndLeavesNoTemporaryFile) {
  EditorSession session = saved_session();
  EXPECT_EQ(session.message, "enregistré : mine.zor et mine.txt");
  EXPECT_FALSE(session.message_is_refusal);
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(compile_text(read_file("mine.txt"), level, error, "mine.zor")) << error;
  EXPECT_EQ(write_level(level), read_file("mine.zor")) << "the text and the level differ";
  EXPECT_EQ(other_files(), std::vector<std::string>{});
}

}  // namespace
