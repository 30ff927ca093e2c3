// Lays the pictures out in rows on a slate background (so the black colour key shows) and
// labels each with its number in a tiny built-in pixel font.
#include "tools/assetgen/sheet.h"

#include <algorithm>
#include <string>

#include "tools/assetgen/catalogue.h"

namespace {

constexpr int ZOOM = 4;
constexpr int SHEET_WIDTH = 1280;
constexpr int GAP = 16;
constexpr int FONT_SCALE = 3;
const uint8_t BACKGROUND[3] = {58, 64, 78};

// Digits 0-9, three columns by five rows, one bit per pixel, top row first.
const char* const DIGITS[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
};

void fill(Image& image, int x0, int y0, int w, int h, const uint8_t colour[3]) {
  for (int y = y0; y < y0 + h && y < image.height; ++y)
    for (int x = x0; x < x0 + w && x < image.width; ++x)
      for (int k = 0; k < 3; ++k) image.at(x, y)[k] = colour[k];
}

int label_width(const std::string& text) { return int(text.size()) * 4 * FONT_SCALE - FONT_SCALE; }

void draw_label(Image& image, int x, int y, const std::string& text) {
  const uint8_t ink[3] = {235, 235, 225};
  for (char ch : text) {
    const int d = ch - '0';
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (DIGITS[d][row][col] == '#')
          fill(image, x + col * FONT_SCALE, y + row * FONT_SCALE, FONT_SCALE, FONT_SCALE, ink);
    x += 4 * FONT_SCALE;
  }
}

struct Placement {
  int x, y;
};

}  // namespace

Image contact_sheet() {
  const int label_height = 5 * FONT_SCALE + 6;
  // First pass: place each cell left to right, wrapping rows at the sheet's width.
  Placement places[PICTURE_SPEC_COUNT];
  int x = GAP, y = GAP, row_height = 0;
  for (int i = 0; i < PICTURE_SPEC_COUNT; ++i) {
    const PictureSpec& spec = PICTURE_SPECS[i];
    const int cell_w = std::max(spec.width * ZOOM, label_width(std::to_string(spec.number)));
    const int cell_h = spec.height * ZOOM + label_height;
    // A new family of pictures starts a new row, so bricks, balls, paddles and atoms stay together.
    const bool new_family =
        i > 0 && (spec.number / 1000 != PICTURE_SPECS[i - 1].number / 1000 || spec.number == PICTURE_FIRST_LATE_BRICK ||
                  spec.number == PICTURE_SMALL_ARMED_PADDLE || spec.number == PICTURE_CAPSULE_OR);
    if (x + cell_w > SHEET_WIDTH - GAP || new_family) {
      x = GAP;
      y += row_height + GAP;
      row_height = 0;
    }
    places[i] = {x, y};
    x += cell_w + GAP;
    row_height = std::max(row_height, cell_h);
  }
  Image sheet(SHEET_WIDTH, y + row_height + GAP);
  fill(sheet, 0, 0, sheet.width, sheet.height, BACKGROUND);
  for (int i = 0; i < PICTURE_SPEC_COUNT; ++i) {
    const PictureSpec& spec = PICTURE_SPECS[i];
    const Image picture = draw_picture(spec);
    for (int py = 0; py < spec.height * ZOOM; ++py)
      for (int px = 0; px < spec.width * ZOOM; ++px) {
        const uint8_t* p = picture.at(px / ZOOM, py / ZOOM);
        uint8_t* q = sheet.at(places[i].x + px, places[i].y + py);
        q[0] = p[0], q[1] = p[1], q[2] = p[2];
      }
    draw_label(sheet, places[i].x, places[i].y + spec.height * ZOOM + 4, std::to_string(spec.number));
  }
  return sheet;
}
