// The window's text service: the game's lines drawn with the system's font (text_lines.cpp).
#include "platform/platform.h"
#include "platform/sdl/text_lines.h"
#include "platform/software/software.h"

void text_draw(int x, int y, int red, int green, int blue, const std::string& utf8_text) {
  if (replay_texts_hidden()) return;  // a frame on the viewer's way to another: nobody sees it
  draw_text_line(x, y, rgb(red, green, blue), utf8_text);
}
