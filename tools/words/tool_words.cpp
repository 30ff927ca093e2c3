// Choosing the tools' language and finding their French catalogue from the program's own folder,
// as the tools find the bundled levels.
#include "tools/words/tool_words.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

bool starts_with_english(const char* value) { return value && std::strncmp(value, "en", 2) == 0; }

bool is_set(const char* value) { return value && *value; }

}  // namespace

bool tool_words_english_asked() {
  const char* language = std::getenv("LANGUAGE");
  if (is_set(language)) return starts_with_english(language);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (is_set(value)) return starts_with_english(value);
  }
  return false;
}

void tool_words_begin(const char* locale_from_program) {
#if !__has_include(<libintl.h>)
  (void)locale_from_program;  // no catalogue to find: the words as written
#else
  // Only the messages and the characters follow the locale: numbers keep their points, and the
  // figures a replay prints stay the same in every language.
  if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (!std::setlocale(LC_MESSAGES, "")) std::setlocale(LC_MESSAGES, "C.UTF-8");
  if (tool_words_english_asked()) {
    // Only English: a later French choice in LANGUAGE ("en:fr") would otherwise find the catalogue.
    setenv("LANGUAGE", "en", 1);
    return;
  }
  // glibc reads LANGUAGE under any locale but "C" itself, so a locale that is not generated, or
  // none, still finds the French catalogue; the characters are then UTF-8's.
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    const char* characters = std::setlocale(LC_CTYPE, nullptr);
    if (!characters || std::strcmp(characters, "C") == 0 || std::strcmp(characters, "POSIX") == 0)
      std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  setenv("LANGUAGE", "fr", 1);
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  if (error) return;
  for (const fs::path& place : {folder / "locale", folder / locale_from_program}) {
    const fs::path catalogue = place / "fr" / "LC_MESSAGES" / (std::string(TOOL_WORDS_DOMAIN) + ".mo");
    if (fs::is_regular_file(catalogue, error)) {
      bindtextdomain(TOOL_WORDS_DOMAIN, place.lexically_normal().c_str());
      return;
    }
  }
#endif
}

std::string fill(const char* text, std::initializer_list<std::string> values) {
  std::string out;
  for (const char* at = text; *at; ++at) {
    if (at[0] == '{' && at[1] >= '1' && at[1] <= '9' && at[2] == '}' && std::size_t(at[1] - '1') < values.size()) {
      out += values.begin()[at[1] - '1'];
      at += 2;
    } else {
      out += *at;
    }
  }
  return out;
}
