// Names that come from files: which backdrop names a level may give, and what of a name or text
// read from a file reaches a terminal (control bytes and broken characters become '?').
#include "shell/files/file_names.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

// One row of the table: text goes into printable_text and shown must come back exactly. Both are
// std::string, so a row can carry a NUL byte, as long as it is built with its length.
struct Shown {
  const char* name;
  std::string text;
  std::string shown;
};

// GoogleTest finds this overload through the parameter's namespace, so it must stay beside Shown;
// a failure then prints the case's name instead of the raw struct.
void PrintTo(const Shown& c, std::ostream* out) { *out << c.name; }

class PrintableText : public testing::TestWithParam<Shown> {};

TEST_P(PrintableText, KeepsValidTextAndReplacesEveryControlByte) {
  EXPECT_EQ(printable_text(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableText,
    testing::Values(
        Shown{"plain ASCII", "nivo1.zor", "nivo1.zor"}, Shown{"accented UTF-8", "Éclair à l'été", "Éclair à l'été"},
        Shown{"three and four bytes", "\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},
        Shown{"an escape sequence", "a\x1b[2Jb", "a?[2Jb"},
        Shown{"a title-setting sequence", "\x1b]0;pris\x07", "?]0;pris?"},
        Shown{"line ends and tabs", "a\r\nb\tc", "a??b?c"}, Shown{"a NUL", std::string("a\0b", 3), "a?b"},
        Shown{"DEL",
              "a\x7f"
              "b",
              "a?b"},
        Shown{"a C1 control (CSI)",
              "a\xC2\x9B"
              "2Jb",
              "a?2Jb"},
        Shown{"NEL, the first C1", "\xC2\x85", "?"}, Shown{"no-break space, past C1", "\xC2\xA0", "\xC2\xA0"},
        Shown{"a Latin-1 byte", "Caf\xE9", "Caf?"}, Shown{"a lone continuation byte", "a\x80z", "a?z"},
        Shown{"an overlong slash", "\xC0\xAF", "??"}, Shown{"an overlong three-byte form", "\xE0\x80\xAF", "???"},
        Shown{"a surrogate", "\xED\xA0\x80", "???"}, Shown{"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        Shown{"a character cut at the end", "ab\xC3", "ab?"},
        Shown{"a character cut by another",
              "\xE2\x82"
              "a",
              "??a"},
        Shown{"empty", "", ""}),
    NameOfCase());

// One row of the second table: allowed says whether backdrop_name_refusal must answer with an
// empty string for this name.
struct BackdropName {
  const char* name;
  std::string backdrop;
  bool allowed;
};

void PrintTo(const BackdropName& c, std::ostream* out) { *out << c.name; }

class BackdropNames : public testing::TestWithParam<BackdropName> {};

TEST_P(BackdropNames, AreAllowedOnlyInsideTheLevelsFolder) {
  const std::string refusal = backdrop_name_refusal(GetParam().backdrop);
  EXPECT_EQ(refusal.empty(), GetParam().allowed) << refusal;
  if (!GetParam().allowed) {
    // The refusal quotes the name through printable_text, so "/\x1b[2J" is expected as "/?[2J" and
    // the message itself cannot carry an escape sequence to the terminal.
    EXPECT_EQ(refusal, "le fond " + printable_text(GetParam().backdrop) +
                           " n'est pas dans le dossier du niveau, il est laissé de côté");
  }
}

// Only a whole ".." between slashes counts as the parent, so "a..b.bmp" and ".../x.bmp" pass.
// "fonds/.." is refused although it leads no higher than the level's folder. An empty name, a
// level without a backdrop, is allowed.
INSTANTIATE_TEST_SUITE_P(
    Names, BackdropNames,
    testing::Values(BackdropName{"none", "", true}, BackdropName{"beside the level", "fond1.jpg", true},
                    BackdropName{"below the level's folder", "fonds/ciel.bmp", true},
                    BackdropName{"through a dot folder", "./fonds/./ciel.bmp", true},
                    BackdropName{"dots inside a name", "a..b.bmp", true}, BackdropName{"three dots", ".../x.bmp", true},
                    BackdropName{"absolute", "/etc/passwd", false}, BackdropName{"the root", "/", false},
                    BackdropName{"the parent folder", "../secret", false},
                    BackdropName{"climbing through a subfolder", "fonds/../../secret", false},
                    BackdropName{"ending in the parent", "fonds/..", false},
                    BackdropName{"just the parent", "..", false},
                    BackdropName{"a control byte in a refused name", "/\x1b[2J", false}),
    NameOfCase());

}  // namespace
