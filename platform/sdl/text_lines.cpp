// Lines of text on the back buffer: the system's sans-serif font drawn with SDL_ttf, glyphs only,
// blended over what is already there. Each line is rendered once and kept, since the game draws
// the same few lines in every frame. The window's text service draws with it, and so does the
// replay tool when it writes out a frame as the window shows it.
#include "platform/sdl/text_lines.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"

namespace {

constexpr int PREFERRED_FONT_SIZE = 12;
constexpr int LINE_SPACING = 15;  // the game's lines are this far apart and must not overlap
constexpr std::size_t MAX_KEPT_LINES = 512;

struct RenderedLine {
  int width = 0, height = 0;
  // Glyph coverage 0..255 in each pixel, shared with the frames that show it; its own number.
  std::shared_ptr<Surface> coverage;
  uint64_t content = 0;
};

struct TextDevice {
  bool tried = false;
  TTF_Font* font = nullptr;
  std::unordered_map<std::string, RenderedLine> lines;
};

TextDevice text;

// The largest size up to the preferred one whose lines fit in the game's line spacing.
TTF_Font* open_font() {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
  const std::string file = default_font_file();
  if (file.empty()) return nullptr;
  for (int size = PREFERRED_FONT_SIZE; size >= 8; --size) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) return nullptr;
    if (TTF_FontHeight(font) <= LINE_SPACING) {
      TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
      return font;
    }
    TTF_CloseFont(font);
  }
  return nullptr;
}

const RenderedLine* rendered_line(const std::string& utf8_text) {
  auto found = text.lines.find(utf8_text);
  if (found != text.lines.end()) return &found->second;
  if (text.lines.size() >= MAX_KEPT_LINES) text.lines.clear();  // a changing text must not grow without end
  RenderedLine line;
  const SDL_Color white = {255, 255, 255, 255};
  if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(text.font, utf8_text.c_str(), white)) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb) {
      line.width = argb->w;
      line.height = argb->h;
      line.coverage = std::make_shared<Surface>();
      line.coverage->width = line.width;
      line.coverage->height = line.height;
      line.coverage->pixels.resize(std::size_t(line.width) * line.height);
      line.content = new_content_number();
      SDL_LockSurface(argb);
      for (int y = 0; y < line.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < line.width; ++x) line.coverage->pixels[std::size_t(y) * line.width + x] = row[x] >> 24;
      }
      SDL_UnlockSurface(argb);
      SDL_FreeSurface(argb);
    }
  }
  return &text.lines.emplace(utf8_text, std::move(line)).first->second;
}

// A line blended straight onto a picture that is not the back buffer (the replay viewer's).
void blend_line(const RenderedLine& line, Surface& target, int x, int y, uint32_t colour) {
  const int left = std::max(0, -x), top = std::max(0, -y);
  const int right = std::min(line.width, target.width - x), bottom = std::min(line.height, target.height - y);
  for (int row = top; row < bottom; ++row) {
    const uint32_t* coverage = &line.coverage->pixels[std::size_t(row) * line.width];
    uint32_t* pixels = &target.pixels[std::size_t(y + row) * target.width + x];
    for (int col = left; col < right; ++col) {
      const uint32_t a = coverage[col];
      if (a == 0) continue;
      pixels[col] = blend_pixel(colour, pixels[col], a);
    }
  }
}

}  // namespace

void close_text() {
  text.lines.clear();
  if (text.font) TTF_CloseFont(text.font);
  text.font = nullptr;
  if (TTF_WasInit()) TTF_Quit();
}

void draw_text_line(int x, int y, uint32_t colour, const std::string& utf8_text) {
  if (!text.tried) {
    text.tried = true;
    text.font = open_font();
  }
  if (!text.font || utf8_text.empty() || platform_screen_width() == 0) return;
  const RenderedLine* line = rendered_line(utf8_text);
  if (line->width > 0 && line->coverage) draw_coverage(line->coverage, line->content, x, y, colour);
}

int draw_text_line_on(Surface& target, int x, int y, uint32_t colour, const std::string& utf8_text) {
  if (!text.tried) {
    text.tried = true;
    text.font = open_font();
  }
  if (!text.font || utf8_text.empty() || target.width == 0) return 0;
  const RenderedLine* line = rendered_line(utf8_text);
  if (line->width > 0 && line->coverage) blend_line(*line, target, x, y, colour);
  return line->width;
}
