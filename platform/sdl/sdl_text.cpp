// The window's text service: the game's lines drawn with the system's font (text_lines.cpp).
#include "platform/platform.h"
#include "platform/sdl/text_lines.h"
#include "platform/software/software.h"

void text_draw(int x, int y, int red, int green, int blue, const std::string& utf8_text) {
  draw_text_line(x, y, rgb(red, green, blue), utf8_text);
}
