// The file service's whole-file read: a regular file comes back whole with its length, anything
// else as -1 with nothing read, and a file past the limit gives its first FILE_READ_LIMIT bytes
// with a length that says it is longer.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/platform.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

using WholeFileTest = GameTest;

struct WholeFileCase {
  const char* name;
  const char* content;  // nullptr: no file at all
  long long length;     // what file_read_whole answers
};

const WholeFileCase WHOLE_FILE_CASES[] = {
    {"a few bytes", "ZORVA\r\n", 7},
    {"bytes after a NUL and a CR", "a\0b\rc", 5},
    {"empty", "", 0},
    {"missing", nullptr, -1},
};

class WholeFileCaseTest : public GameTest, public testing::WithParamInterface<WholeFileCase> {};

TEST_P(WholeFileCaseTest, GivesTheBytesAndTheLength) {
  const WholeFileCase& c = GetParam();
  const std::string expected = c.content ? std::string(c.content, std::size_t(c.length)) : "";
  if (c.content) write_file("file.bin", expected);
  std::string bytes = "left over";
  EXPECT_EQ(file_read_whole("file.bin", bytes), c.length);
  EXPECT_EQ(bytes, expected);
}

INSTANTIATE_TEST_SUITE_P(EachCase, WholeFileCaseTest, testing::ValuesIn(WHOLE_FILE_CASES), NameOfCase());

TEST_F(WholeFileTest, AFolderOrAFifoIsNoFile) {
  ASSERT_EQ(mkdir("folder", 0755), 0);
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  for (const char* name : {"folder", "fifo", ""}) {
    std::string bytes = "left over";
    EXPECT_EQ(file_read_whole(name, bytes), -1) << name;
    EXPECT_TRUE(bytes.empty()) << name;
  }
}

TEST_F(WholeFileTest, AFileLongerThanTheLimitGivesItsFirstBytesAndSaysItIsLonger) {
  {
    std::FILE* file = std::fopen("huge.bin", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("ZORVA", file);
    std::fclose(file);
  }
  fs::resize_file("huge.bin", FILE_READ_LIMIT + 10);  // sparse: no disk is used
  std::string bytes;
  EXPECT_EQ(file_read_whole("huge.bin", bytes), FILE_READ_LIMIT + 10);
  ASSERT_EQ((long long)bytes.size(), FILE_READ_LIMIT);
  EXPECT_EQ(bytes.substr(0, 5), "ZORVA");
}

}  // namespace
