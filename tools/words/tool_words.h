// The tools' words: pavolta-levels, its editor, pavolta-replay and pavolta-backdrops say what they
// say in French, as the game does, unless the player's locale asks for English, which is the
// words as written in the code. Every text a tool shows is marked with _(), and the French
// catalogue po/fr.po is built beside the programs.
#pragma once

#if __has_include(<libintl.h>)
#include <libintl.h>
#else
// A C library without gettext (MinGW's): the tools say their words as written, in English.
inline const char* dgettext(const char*, const char* english) { return english; }
inline char* bindtextdomain(const char*, const char* folder) { return const_cast<char*>(folder); }
#endif

#include <initializer_list>
#include <string>

// The catalogue's name, the same for every tool.
constexpr const char* TOOL_WORDS_DOMAIN = "pavolta";

#define _(english) dgettext(TOOL_WORDS_DOMAIN, english)

// True when the environment asks for English: LANGUAGE's first choice, else the first of LC_ALL,
// LC_MESSAGES and LANG that is set, starts with "en". Anything else, no locale at all included,
// is French.
bool tool_words_english_asked();

// Chooses the tool's language at start: French (the catalogue found beside the program, in
// locale/, or at locale_from_program from the program's folder once installed) unless English is
// asked. Programs the tool starts say theirs in the same language.
void tool_words_begin(const char* locale_from_program);

// `text` with {1}, {2}, ... replaced by the values in that order, so a translation may put them
// where its own grammar wants them.
std::string fill(const char* text, std::initializer_list<std::string> values);
