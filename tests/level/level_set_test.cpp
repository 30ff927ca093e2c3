// Level sets as one file: pack gathers a set's folder into a ZIP archive any archiver reads,
// unpack gives the same files back, and an archive from elsewhere is refused whole (nothing
// written) when a name would leave the folder, a level is one the game refuses, or the archive is
// damaged or cut. The shipped "Éclair" set is fit to play, level by level.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/level/french_words.h"
#include "tests/support/harness.h"
#include "tools/levels/level_tool.h"

namespace fs = std::filesystem;

namespace {

// Turns a level's text into the bytes of a .zor file, by way of a LevelDescription. It returns a
// value, so it can only use EXPECT: GoogleTest's ASSERT macros need a void function. A text that
// does not compile is reported and the writer still runs on what was read.
std::string compiled(const std::string& text) {
  LevelDescription level;
  std::string error;
  EXPECT_TRUE(compile_text(text, level, error)) << error;
  return write_level(level);
}

const std::string LEVEL_TEXT = "field 640 480\nbricks 32 16\nbackdrop fond.bmp\norigin 16 32\ngrid\n.111\nend\n";

// The names stay in the members' order, so a comparison with a list checks the order as well as
// the contents.
std::vector<std::string> names_of(const std::vector<SetMember>& members) {
  std::vector<std::string> names;
  for (const SetMember& member : members) names.push_back(member.name);
  return names;
}

// Runs the built tool through the shell, so an argument with a blank or a quote in it needs
// quoting by the caller. What the tool says on its error output goes to err.txt in the current
// folder, overwritten by each run: read it before the next call. A status of -1 means that the
// shell did not end normally, which no test here can take for a success (0) or a refusal (1).
int run_tool(const std::string& arguments) {
  const std::string command = std::string(GAME_FOLDER) + "/pavolta-levels " + arguments + " 2> err.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using LevelSetArchive = GameTest;

TEST_F(LevelSetArchive, PackTakesTheSetsFilesAndUnpackGivesThemBack) {
  fs::create_directories("set");
  write_file("set/nivo1.zor", compiled(LEVEL_TEXT));
  write_file("set/nivo1.txt", LEVEL_TEXT);
  write_file("set/nivo2.zor", compiled("backdrop\ngrid\n1\nend\n"));
  // Five thousand equal bytes compress to almost nothing, which the size check on the archive
  // below counts on.
  write_file("set/fond.bmp", std::string(5000, 'x'));
  write_file("set/set.txt", "Essai\nQuelqu'un\nUne ligne\n");
  write_file("set/notes.odt", "not part of a set");
  fs::create_directories("set/nivo3.zor");  // a folder of a level's name is no level
  ASSERT_EQ(run_tool("pack set set.zip"), 0) << read_file("err.txt");
  std::vector<SetMember> members;
  std::string error;
  ASSERT_TRUE(unpack_set(read_file("set.zip"), members, error)) << error;
  // Comparing the whole list checks three things at once: nothing is missing, notes.odt and the
  // folder named nivo3.zor are left out, and the order is the levels' files by name, then set.txt,
  // then the backdrop.
  EXPECT_EQ(names_of(members),
            (std::vector<std::string>{"nivo1.txt", "nivo1.zor", "nivo2.zor", "set.txt", "fond.bmp"}));
  // Stored as it is, fond.bmp alone would take 5000 bytes, so a smaller archive must have been
  // compressed.
  EXPECT_LT(read_file("set.zip").size(), 5000u) << "deflated";

  // Any archiver reads it.
  ASSERT_EQ(std::system("python3 -c \"import sys, zipfile; z = zipfile.ZipFile('set.zip'); "
                        "sys.exit(z.testzip() is not None or z.read('fond.bmp') != b'x' * 5000)\""),
            0);

  // Neither copy nor copy/of exists yet: unpack has to make the parent folders too.
  ASSERT_EQ(run_tool("unpack set.zip copy/of/set"), 0) << read_file("err.txt");
  for (const char* name : {"nivo1.txt", "nivo1.zor", "nivo2.zor", "set.txt", "fond.bmp"})
    EXPECT_EQ(read_file(std::string("copy/of/set/") + name), read_file(std::string("set/") + name)) << name;
  EXPECT_FALSE(fs::exists("copy/of/set/notes.odt"));
}

TEST_F(LevelSetArchive, PackRefusesAFolderWhoseLevelTheGameRefuses) {
  fs::create_directories("set");
  write_file("set/nivo1.zor", compiled(LEVEL_TEXT));
  // The magic is in lower case, which the loader refuses. The first level is good, so the refusal
  // has to name the second.
  write_file("set/nivo2.zor", "zorva\r\n");
  EXPECT_EQ(run_tool("pack set set.zip"), 1);
  EXPECT_NE(read_file("err.txt").find("nivo2.zor"), std::string::npos) << read_file("err.txt");
  EXPECT_FALSE(fs::exists("set.zip"));
}

// A link in a set's folder could lead to any file of the packer's: pack names it and makes nothing.
class LinkInASet : public GameTest, public testing::WithParamInterface<const char*> {};

// Each run makes one of the four members a link and the other three plain files, so the refusal
// must name that member.
TEST_P(LinkInASet, IsRefusedByPackWithItsName) {
  const std::string linked = GetParam();
  fs::create_directories("set");
  write_file("secret", "ZORVA secret de l'empaqueteur\n");
  // The linked level is a good one: when nivo1.zor is the link, its contents give no ground for a
  // refusal, only its being a link does.
  write_file("level.zor", compiled(LEVEL_TEXT));
  for (const char* name : {"nivo1.zor", "nivo1.txt", "set.txt", "fond.bmp"}) {
    if (name == linked)
      fs::create_symlink(fs::absolute(linked == "nivo1.zor" ? "level.zor" : "secret"), std::string("set/") + name);
    else
      write_file(std::string("set/") + name, name == std::string("nivo1.zor") ? compiled(LEVEL_TEXT) : "x");
  }
  EXPECT_EQ(run_tool("pack set set.zip"), 1);
  EXPECT_NE(read_file("err.txt").find(linked + " : un lien symbolique"), std::string::npos) << read_file("err.txt");
  EXPECT_FALSE(fs::exists("set.zip"));
}

// The name is built from the stem and the extension without its dot, so nivo1.zor gives "nivo1
// zor" to test_name_of. The extension has to be part of it: nivo1.zor and nivo1.txt share a stem,
// and GoogleTest wants each case name to be unique.
INSTANTIATE_TEST_SUITE_P(Members, LinkInASet, testing::Values("set.txt", "nivo1.zor", "nivo1.txt", "fond.bmp"),
                         [](const auto& info) {
                           return test_name_of(fs::path(info.param).stem().string() + " " +
                                               fs::path(info.param).extension().string().substr(1));
                         });

// pack refuses at once, in unpack's words, a set unpack would refuse.
TEST_F(LevelSetArchive, PackRefusesTooManyFilesInUnpacksWords) {
  fs::create_directories("set");
  write_file("set/nivo1.zor", compiled(LEVEL_TEXT));
  // The same set is built twice, as files for the tool and in memory for unpack_set, so that both
  // refusals speak of the same members.
  std::vector<SetMember> many = {{"nivo1.zor", compiled(LEVEL_TEXT)}};
  // MAX_SET_MEMBERS texts on top of nivo1.zor make a set exactly one member over the limit.
  for (int n = 1; n <= int(MAX_SET_MEMBERS); ++n) {
    write_file("set/nivo" + std::to_string(n) + ".txt", "grid\n1\nend\n");
    many.push_back({"nivo" + std::to_string(n) + ".txt", "grid\n1\nend\n"});
  }
  std::vector<SetMember> members;
  std::string unpack_words;
  const FrenchWords french;
  // pack_set writes the archive without applying the limit, so unpack_set can be asked for its own
  // words, which the tool's output must then match to the letter.
  ASSERT_FALSE(unpack_set(pack_set(many), members, unpack_words));
  EXPECT_EQ(run_tool("pack set set.zip"), 1);
  EXPECT_EQ(read_file("err.txt"), "set: " + unpack_words + "\n");
  EXPECT_FALSE(fs::exists("set.zip"));
}

TEST_F(LevelSetArchive, PackRefusesAFileLargerThanASetMayHoldInUnpacksWords) {
  fs::create_directories("set");
  write_file("set/nivo1.zor", compiled(LEVEL_TEXT));
  // The file has to exist before resize_file can lengthen it. One byte over the limit is the
  // smallest size that must be refused.
  write_file("set/set.txt", "");
  fs::resize_file("set/set.txt", MAX_SET_FILE_BYTES + 1);  // no disk taken: a file with a hole
  // The total starts at 0 although the set also holds nivo1.zor: the words expected here are about
  // the size of this one file.
  std::size_t total = 0;
  const FrenchWords french;
  EXPECT_EQ(run_tool("pack set set.zip"), 1);
  EXPECT_EQ(read_file("err.txt"), "set: " + set_member_refusal("set.txt", MAX_SET_FILE_BYTES + 1, total) + "\n");
  // The comparison above would also hold if both sides were wrong in the same way, so the words
  // are checked once against a literal.
  EXPECT_NE(read_file("err.txt").find("set.txt : plus grand qu'un jeu de niveaux ne peut l'être"), std::string::npos);
  EXPECT_FALSE(fs::exists("set.zip"));
}

// unpack fills a folder beside the set's and puts it in place once whole: a set is there whole
// or not at all, whatever stops it midway.
TEST_F(LevelSetArchive, UnpackLeavesTheWholeSetOrNothing) {
  // The name has 250 + 4 = 254 bytes, and common Linux file systems stop at 255. An unpack that
  // wrote each file under a longer temporary name first would fail here.
  const std::string long_name = std::string(250, 'b') + ".bmp";  // a name the disk takes, with no room for more
  write_file("long.zip", pack_set({{"nivo1.zor", compiled(LEVEL_TEXT)}, {long_name, "x"}}));
  ASSERT_EQ(run_tool("unpack long.zip sets/long"), 0) << read_file("err.txt");
  EXPECT_EQ(read_file("sets/long/" + long_name), "x");
  EXPECT_EQ(read_file("sets/long/nivo1.zor"), compiled(LEVEL_TEXT));

  std::string big;
  // A fixed seed gives the same bytes on each run. The unsigned arithmetic wraps at 32 bits, and
  // the byte is taken from bits 16 to 23 because the low bits of such a generator repeat after a
  // short period.
  uint32_t draw = 7;
  for (int i = 0; i < (1 << 20); ++i) {  // bytes that do not compress
    draw = draw * 1103515245u + 12345u;
    big += char(draw >> 16);
  }
  write_file("big.zip", pack_set({{"nivo1.zor", compiled(LEVEL_TEXT)}, {"set.txt", big}}));
  // Declared outside the block so that it can be checked after the FullDisk object is gone;
  // err.txt is read, and the second unpack run, only then.
  int status = 0;
  {
    // The room is 512 KiB and set.txt alone is 1 MiB that does not shrink.
    const FullDisk disk(1 << 19);  // the first member fits, the second does not
    status = run_tool("unpack big.zip sets/big");
  }
  EXPECT_EQ(status, 1);
  EXPECT_NE(read_file("err.txt").find("impossible à écrire"), std::string::npos) << read_file("err.txt");
  EXPECT_FALSE(fs::exists("sets/big")) << "half a set is left";
  // The folder that unpack fills beside the set's must be gone as well, so the earlier set is the
  // only entry allowed.
  for (const auto& entry : fs::directory_iterator("sets"))
    EXPECT_EQ(entry.path().filename(), "long") << "left behind: " << entry.path();
  // The same archive goes through once there is room, which shows that the failure above came from
  // the disk and not from the archive.
  EXPECT_EQ(run_tool("unpack big.zip new/folders/big"), 0) << "a disk with room takes it";
  EXPECT_EQ(read_file("new/folders/big/set.txt"), big);

  // Another's folder is never filled or replaced.
  EXPECT_EQ(run_tool("unpack long.zip sets"), 1);
  // The folder sets already holds long, so it is not empty and unpack must refuse it as a
  // destination.
  EXPECT_NE(read_file("err.txt").find("existe déjà et n'est pas un dossier vide"), std::string::npos)
      << read_file("err.txt");
  EXPECT_FALSE(fs::exists("sets/nivo1.zor"));
}

// One bad member, packed after a good nivo1.zor. The reason is a part of the expected message, not
// the whole of it.
struct HostileMember {
  const char* name;
  std::string file_name;
  std::string bytes;
  const char* reason;  // words of the refusal
};

// GoogleTest calls this to print a parameter. Without it the struct would be shown as raw bytes.
void PrintTo(const HostileMember& c, std::ostream* out) { *out << c.name; }

class HostileArchive : public GameTest, public testing::WithParamInterface<HostileMember> {};

TEST_P(HostileArchive, IsRefusedWholeAndWritesNothing) {
  // The first member is good, so the refusal is due to the second. It also shows that the first is
  // not written before the second has been looked at.
  const std::vector<SetMember> members = {{"nivo1.zor", compiled(LEVEL_TEXT)},
                                          {GetParam().file_name, GetParam().bytes}};
  write_file("set.zip", pack_set(members));
  EXPECT_EQ(run_tool("unpack set.zip out"), 1);
  const std::string said = read_file("err.txt");
  EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
  // Stops here on an empty message: size() - 1 below would wrap around.
  ASSERT_FALSE(said.empty());
  // The final newline is taken off first, being a control byte itself, and put back for the
  // comparison. Text that printable_text leaves unchanged had nothing to replace.
  EXPECT_EQ(printable_text(said.substr(0, said.size() - 1)) + "\n", said) << "a control byte reached the terminal";
  EXPECT_FALSE(fs::exists("out")) << "nothing is written from a refused archive";
  // From the folder out, the name ../evil would land here, in the test's own folder.
  EXPECT_FALSE(fs::exists("evil")) << "nothing is written outside";
}

// Bytes that cannot be shown come out as question marks. In EscapeSequence the ESC and the BEL are
// each replaced, which gives ev?]0;pris?il; in InvalidUtf8 a lone E9 byte is not valid UTF-8,
// which gives caf?/x. TheFirstLevelTwice has a second nivo1.zor made of the magic alone, and the
// expected reason is still the repeated name.
INSTANTIATE_TEST_SUITE_P(
    Archives, HostileArchive,
    testing::Values(HostileMember{"ParentFolder", "../evil", "x", "ne reste pas dans le dossier"},
                    HostileMember{"AbsolutePath", "/tmp/evil", "x", "ne reste pas dans le dossier"},
                    HostileMember{"SubFolder", "sub/evil", "x", "ne reste pas dans le dossier"},
                    HostileMember{"BackslashPath", "..\\evil", "x", "ne reste pas dans le dossier"},
                    HostileMember{"HiddenFile", ".evil", "x", "ne reste pas dans le dossier"},
                    HostileMember{"ControlByte", "ev\nil", "x", "ne reste pas dans le dossier"},
                    HostileMember{"EscapeSequence", "ev\x1b]0;pris\x07il", "x",
                                  "contient « ev?]0;pris?il », un nom qui ne reste pas dans"},
                    HostileMember{"InvalidUtf8", "caf\xE9/x", "x", "contient « caf?/x »"},
                    HostileMember{"EmptyName", "", "x", "ne reste pas dans le dossier"},
                    HostileMember{"ALevelTheGameRefuses", "nivo2.zor", "zorva\r\n", "nivo2.zor"},
                    HostileMember{"TheFirstLevelTwice", "nivo1.zor", "ZORVA\r\n", "deux fois"}),
    NameOfCase());

TEST(LevelSetArchiveBytes, ACutOrDamagedArchiveIsRefusedAtEveryLength) {
  const std::string archive = pack_set({{"nivo1.zor", compiled(LEVEL_TEXT)}, {"set.txt", std::string(300, 'a')}});
  std::vector<SetMember> members;
  std::string error;
  ASSERT_TRUE(unpack_set(archive, members, error)) << error;
  // Tries each shorter length, from the empty archive to the one that lacks only its last byte.
  for (std::size_t length = 0; length < archive.size(); ++length)
    EXPECT_FALSE(unpack_set(archive.substr(0, length), members, error)) << "cut at " << length;
  for (std::size_t at = 0; at < archive.size(); ++at) {
    std::string damaged = archive;
    // The mask is not zero, so the byte always changes; four of its bits are flipped.
    damaged[at] = char(damaged[at] ^ 0x5a);
    // Most bytes are caught; a flipped byte in a header field nobody reads (a date, an attribute) may pass, but
    // then the files are the ones packed.
    if (unpack_set(damaged, members, error)) {
      // An ASSERT, because the next line indexes the second member.
      ASSERT_EQ(members.size(), 2u) << "flipped at " << at;
      EXPECT_EQ(members[1].bytes, std::string(300, 'a')) << "flipped at " << at;
    }
  }
}

TEST(LevelSetArchiveBytes, AnArchiveWithoutAFirstLevelIsNoSet) {
  // The level itself is good. Only the missing nivo1.zor can be complained of, and
  // check_set_levels is asked directly, without an archive.
  const std::vector<SetMember> members = {{"nivo2.zor", compiled(LEVEL_TEXT)}};
  EXPECT_NE(check_set_levels(members).find("nivo1.zor"), std::string::npos);
}

// The shipped second set: twelve 640 x 480 levels, each with its backdrop, each cleared by the
// scripted player.
class EclairLevel : public testing::TestWithParam<int> {};

TEST_P(EclairLevel, IsFitToPlayAndClearedByTheScriptedPlayer) {
  const std::string folder = std::string(GAME_FOLDER) + "/sets/eclair";
  bool ok = false;
  LevelDescription level;
  std::string error;
  // The level is compiled from its text source, while check_level below is given the path of the
  // shipped .zor in the set's folder.
  const std::string source = std::string(LEVEL_SOURCE_DIR) + "/eclair/nivo" + std::to_string(GetParam()) + ".txt";
  ASSERT_TRUE(compile_text(read_whole_file(source, ok), level, error)) << source << ": " << error;
  EXPECT_EQ(level.field_width, 640);
  EXPECT_EQ(level.field_height, 480);
  // A brick covers the columns from x - BRICK_DRAW_SHIFT on, over brick_width pixels, and both
  // ends must lie within the 640 of the field. Its lower edge may not pass row 480 - 150 = 330.
  for (const LevelBrick& b : level.bricks) {
    EXPECT_GE(b.x, BRICK_DRAW_SHIFT);
    EXPECT_LE(b.x + level.brick_width - BRICK_DRAW_SHIFT, 640);
    EXPECT_LE(b.y + level.brick_height, 480 - 150) << "clear of the paddle's rows";
  }
  CheckReport report = check_level(level, folder + "/nivo" + std::to_string(GetParam()) + ".zor");
  // Other findings are allowed; only lines with one of these words fail the test.
  for (const std::string& line : report.findings)
    for (const char* worry : {"outside", "hidden", "overlap", "paddle", "missing", "cannot"})
      EXPECT_EQ(line.find(worry), std::string::npos) << line;
  check_by_playing(level, report);
  // The message is evaluated only when the check fails, so back() is not called on an empty list
  // of findings in a run that passes.
  EXPECT_FALSE(report.cannot_be_cleared) << report.findings.back();
}

// The end of Range is excluded: 1 to 12.
INSTANTIATE_TEST_SUITE_P(Set, EclairLevel, testing::Range(1, 13),
                         [](const auto& info) { return "Nivo" + std::to_string(info.param); });

TEST(EclairSet, HasItsDescriptionAndNoMoreLevelsThanItsSources) {
  const std::string folder = std::string(GAME_FOLDER) + "/sets/eclair";
  std::vector<SetMember> members;
  std::string error;
  ASSERT_TRUE(collect_set(folder, members, error)) << error;
  const std::vector<std::string> names = names_of(members);
  EXPECT_NE(std::find(names.begin(), names.end(), "set.txt"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "nivo12.zor"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "nivo13.zor"), names.end());
  // Twelve pictures for twelve levels: a picture too many fails the test as much as a missing one.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".jpg"); }), 12);
}

}  // namespace
