// Names and texts that come from files the player may have been given (a level set, a recorded
// game): which backdrop names a level may give, and how any such text is shown on a terminal.
// The game and every tool decide and print with these, so they refuse and show alike.
#pragma once

#include <string>

// "" when a level may name this backdrop: a file name beside the level, a relative path below the
// level's folder, or no backdrop at all. Otherwise why the game leaves it aside, in French: an
// absolute name or one with a ".." part could reach any file of the player's.
std::string backdrop_name_refusal(const std::string& backdrop);
// The same words for a backdrop name that is allowed but names a folder, device or other file
// that is not a plain one.
std::string backdrop_kind_refusal(const std::string& backdrop);

// `text` as it may go to a terminal: control bytes (C0, DEL, the C1 controls, and so every escape
// sequence's start) and bytes that are not valid UTF-8 become '?'; valid UTF-8 such as "Éclair"
// stays as it is.
std::string printable_text(const std::string& text);
