// What the software compositor shares with the device backends and the tools: surfaces of
// 0x00RRGGBB pixels, the back buffer, and the picture decoders. Not for the game's own code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row-major, 0x00RRGGBB; 0 is black, the transparent colour
};

struct ScreenRect {
  int x, y, width, height;
};

inline uint32_t rgb(int red, int green, int blue) {
  return (uint32_t(red & 255) << 16) | (uint32_t(green & 255) << 8) | uint32_t(blue & 255);
}

Surface& screen_surface();
// The back buffer (empty until the screen is opened), every drawing asked for done; for reading.
Surface& screen_for_drawing(int x, int y, int width, int height);
// The back buffer for a drawing of its own at this place (which the compositor then knows to put back).
const std::vector<ScreenRect>* screen_changes_since_shown();
// The places whose pixels may differ from the last frame shown, or nullptr when the whole screen may.
void screen_shown();
// The present has shown the whole back buffer: the changes start afresh.
void software_open_screen(int width, int height);
// Makes the back buffer, black.
const Surface* sprite_surface(int number);
const Surface* picture_surface(int number);
// The pixels behind a sprite or picture number, nullptr when there is none.

void blit_opaque(const Surface& source, Surface& target, int x, int y);
// Copies source onto target at (x, y), clipped.
void blit_translucent(const Surface& source, Surface& target, int x, int y, int opacity);
// Blends the non-black pixels of source onto target at opacity 0..255, clipped.

void stretch_linear(const Surface& source, uint32_t* target, int pitch, int width, int height,
                    const ScreenRect& region);
// Writes the part inside `region` of source scaled to width x height with linear filtering, at
// target (rows `pitch` pixels apart); any region gives the same pixels as the whole.
ScreenRect stretched_rect(const ScreenRect& r, int source_width, int source_height, int width, int height);
// The part of a width x height stretch that a change of source rectangle r can reach.

bool decode_bmp(const unsigned char* data, std::size_t size, Surface& out);
// Uncompressed BMP (1, 4, 8, 24 or 32 bits, either row order) to a surface; false if unreadable.
bool decode_jpeg(const unsigned char* data, std::size_t size, Surface& out);
// Baseline or progressive JPEG to a surface; false (never an exit) if unreadable.
bool decode_picture_file(const std::string& path, Surface& out);
// Reads a file and decodes it as BMP or JPEG by its first bytes.

void set_program_folder(const std::string& folder);
// Where relative backdrop names are looked up ("" = the current folder).
void software_reset();
// Forgets every sprite, picture and the back buffer, and closes open files (tests start afresh).
void close_all_files();
