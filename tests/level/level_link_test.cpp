// Levels in links: every level that ships with the game goes into a link and comes out byte for
// byte, through the codec and through the tool; a link that is cut, altered, too long or that
// unpacks to too much is refused with its reason, as is a level the loader refuses.
#include "platform/software/level_link.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/files/game_files.h"
#include "tests/support/harness.h"
#include "tools/levels/level_tool.h"

namespace {

std::vector<std::string> shipped_levels() {
  std::vector<std::string> paths;
  for (const std::string& folder : {std::string(GAME_FOLDER), std::string(GAME_FOLDER) + "/sets/eclair"})
    for (int n = 1; std::filesystem::exists(folder + "/nivo" + std::to_string(n) + ".zor"); ++n)
      paths.push_back(folder + "/nivo" + std::to_string(n) + ".zor");
  return paths;
}

TEST(LevelLink, EveryShippedLevelComesBackByteForByte) {
  const std::vector<std::string> paths = shipped_levels();
  ASSERT_EQ(paths.size(), 28u);  // the sixteen bundled levels and the twelve of Éclair
  for (const std::string& path : paths) {
    const std::string bytes = read_file(path);
    const std::string link = make_level_link(LEVEL_LINK_SITE, "nivo7", bytes);
    EXPECT_EQ(link.rfind(LEVEL_LINK_SITE, 0), 0u) << path;
    std::string back, name, refusal;
    ASSERT_TRUE(read_level_link(link, back, name, refusal)) << path << ": " << refusal;
    EXPECT_EQ(back, bytes) << path;
    EXPECT_EQ(name, "nivo7");
  }
}

TEST(LevelLink, ANameKeepsNothingButLettersDigitsAndDashes) {
  const std::string link = make_level_link("https://example.org/jeu", "../../home/lea/niveau é 1", "abc");
  EXPECT_EQ(link.find("home/"), std::string::npos);
  std::string bytes, name, refusal;
  ASSERT_TRUE(read_level_link(link, bytes, name, refusal)) << refusal;
  EXPECT_EQ(name, "homeleaniveau1");
  EXPECT_EQ(bytes, "abc");
}

TEST(LevelLink, HostileLinksAreRefusedWithTheirReason) {
  const std::string bytes = read_file(std::string(GAME_FOLDER) + "/nivo1.zor");
  const std::string good = make_level_link(LEVEL_LINK_SITE, "", bytes);
  const std::size_t check_at = good.rfind('.') + 1;
  std::string wrong_check = good;
  wrong_check[check_at] = wrong_check[check_at] == '0' ? '1' : '0';
  std::string altered = good;
  altered[good.find("niveau=1.") + 20] ^= 1;
  // A size field that claims 4 GiB, before any data: refused before anything is inflated.
  const std::string huge = std::string(LEVEL_LINK_SITE) + "#niveau=1._____w.00000000";
  struct Case {
    std::string what, link, reason;
  } cases[] = {
      {"no level", "https://example.org/#rien=1", "ne contient pas de niveau"},
      {"cut", good.substr(0, good.size() / 2), "coupé ou abîmé"},
      {"cut before its check", good.substr(0, check_at - 1), "coupé ou abîmé"},
      {"wrong check", wrong_check, "coupé ou abîmé"},
      {"altered data", altered, "coupé ou abîmé"},
      {"not base64url", std::string(LEVEL_LINK_SITE) + "#niveau=1.ab*cd.00000000", "coupé ou abîmé"},
      {"another version", std::string(LEVEL_LINK_SITE) + "#niveau=9.AAAA.00000000", "autre version"},
      {"claims too much", huge, "plus grand"},
      {"too long", good + std::string(LEVEL_LINK_LIMIT, 'A'), "trop long"},
  };
  for (const Case& c : cases) {
    std::string out = "left over", name, refusal;
    EXPECT_FALSE(read_level_link(c.link, out, name, refusal)) << c.what;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.what << ": " << refusal;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

// A level opened from a link lies in a folder of its own: the backdrop it names is found among the
// game's own, the bundled ones and those of the sets that come with the game, as the tool allows.
TEST_F(GameTest, ALinkedLevelFindsTheBackdropsOfTheGameAndOfItsSets) {
  const std::string game_folder = std::string(GAME_FOLDER) + "/";
  struct Case {
    std::string backdrop, found;
  } cases[] = {
      {"fond1.jpg", game_folder + "fond1.jpg"},
      {"eclair3.jpg", game_folder + "sets/eclair/eclair3.jpg"},
      {"absent.jpg", "lien/absent.jpg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_backdrop("lien/nivo1.zor", c.backdrop, game_folder), c.found) << c.backdrop;
    EXPECT_EQ(is_game_backdrop(c.backdrop, game_folder), c.backdrop != "absent.jpg") << c.backdrop;
  }
}

// The tool as a level maker runs it.
int run_tool(const std::string& arguments, const std::string& output_file) {
  const std::string command = std::string(GAME_FOLDER) + "/pavolta-levels " + arguments + " > " + output_file + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using LevelLinkTool = GameTest;

TEST_F(LevelLinkTool, LinkThenUnlinkGivesBackEveryShippedLevelAndItsText) {
  for (const std::string& path : shipped_levels()) {
    ASSERT_EQ(run_tool("link '" + path + "' --site https://example.org/pavolta", "link.txt"), 0) << path;
    std::string link = read_file("link.txt");
    ASSERT_EQ(link.rfind("https://example.org/pavolta/#nom=nivo", 0), 0u) << link;
    while (!link.empty() && link.back() == '\n') link.pop_back();
    std::filesystem::remove_all("out");
    ASSERT_EQ(run_tool("unlink '" + link + "' out", "name.txt"), 0) << path << ": " << read_file("name.txt");
    EXPECT_EQ(read_file("out/nivo1.zor"), read_file(path)) << path;
    EXPECT_EQ(read_file("out/nivo1.txt").rfind("# Pavolta level", 0), 0u) << path;
  }
}

TEST_F(LevelLinkTool, ALevelWithAPictureOfItsOwnOrRefusedByTheLoaderIsRefused) {
  write_file("own.txt", "backdrop mine.jpg\norigin 16 32\ngrid\n.11\nend\n");
  write_file("mine.jpg", "not really a picture");
  ASSERT_EQ(run_tool("compile own.txt own.zor", "out.txt"), 0);
  EXPECT_EQ(run_tool("link own.zor", "out.txt"), 1);
  EXPECT_NE(read_file("out.txt").find("une image ne tient pas dans un lien"), std::string::npos)
      << read_file("out.txt");
  write_file("none.txt", "origin 16 32\ngrid\n.11\nend\n");
  ASSERT_EQ(run_tool("compile none.txt none.zor", "out.txt"), 0);
  EXPECT_EQ(run_tool("link none.zor", "out.txt"), 0);

  // A level the loader refuses, carried in a well-made link: the loader's reason, nothing written.
  const std::string refused = make_level_link(LEVEL_LINK_SITE, "", "ZORVA\r\n0\r\n0\r\n");
  EXPECT_EQ(run_tool("unlink '" + refused + "' out", "out.txt"), 1);
  EXPECT_FALSE(std::filesystem::exists("out/nivo1.zor"));
  EXPECT_FALSE(read_file("out.txt").empty());
}

}  // namespace
