// The tools speak French unless the locale asks for English; a test that compares a tool's words
// with those of the functions it calls has the test's own process speak French too while it lasts.
#pragma once

#include <clocale>
#include <cstdlib>

#include "tools/words/tool_words.h"

struct FrenchWords {
  FrenchWords() {
    bindtextdomain(TOOL_WORDS_DOMAIN, GAME_FOLDER "/locale");
    setenv("LANGUAGE", "fr", 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    std::setlocale(LC_CTYPE, "C.UTF-8");  // the catalogue's accents, not ASCII's '?'
  }
  // Under the C locale gettext gives every message as written, in English.
  ~FrenchWords() {
    std::setlocale(LC_MESSAGES, "C");
    std::setlocale(LC_CTYPE, "C");
  }
};
