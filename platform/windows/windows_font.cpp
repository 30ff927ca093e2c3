// The font on Windows: there is no fontconfig, so the game's font travels with it, in its data
// folder beside the program.
#include <string>

#include "platform/sdl/text_lines.h"
#include "platform/software/software.h"

#ifndef PAVOLTA_FONT_FROM_PROGRAM
#define PAVOLTA_FONT_FROM_PROGRAM "data/fonts/DejaVuSans.ttf"
#endif

std::string default_font_file() {
  const std::string program = live_program_folder();
  return program.empty() ? "" : program + "/" + PAVOLTA_FONT_FROM_PROGRAM;
}
