// Lines of text drawn on the back buffer with the system's sans-serif font, as the window shows
// them. No window or display is needed.
#pragma once

#include <cstdint>
#include <string>

// One line with its top-left corner at x, y, in colour 0x00RRGGBB; nothing without a font or a screen.
void draw_text_line(int x, int y, uint32_t colour, const std::string& utf8_text);
// The same line over any surface (a viewer's drawings over a copy of the frame); its width in pixels.
struct Surface;
int draw_text_line_on(Surface& target, int x, int y, uint32_t colour, const std::string& utf8_text);
// The file of the sans-serif font text is drawn in, "" when there is none (the page has its own).
std::string default_font_file();
// Frees the rendered lines and the font.
void close_text();
