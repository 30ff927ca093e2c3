// What the benchmarks of recorded games share: a clock, a scratch copy of the game's levels to play
// in, and the long game the scripted player plays over the bundled levels.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/replay/recorded_game.h"

double seconds_since(std::chrono::steady_clock::time_point start);

// Copies the levels and backdrops of `game_folder` into a fresh folder under the temporary one,
// named after `purpose` and this process, and makes it the current folder.
std::filesystem::path enter_copy_of_levels(const std::filesystem::path& game_folder, const std::string& purpose);

// Leaves and removes the folder enter_copy_of_levels made.
void leave_copy_of_levels(const std::filesystem::path& game_folder, const std::filesystem::path& copy);

// The scripted player over all the bundled levels for `frames` frames, letting a ball go now and then.
ScriptedGame long_game(int frames);
