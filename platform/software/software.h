// What the software compositor shares with the device backends and the tools: surfaces of
// 0x00RRGGBB pixels, the back buffer, and the picture decoders. Not for the game's own code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row-major, 0x00RRGGBB; 0 is black, the transparent colour
};

uint64_t surface_digest(const Surface& surface);
// A digest of the pixels and the size, quick enough to take of every frame of a long game.

struct ScreenRect {
  int x, y, width, height;
};

inline uint32_t rgb(int red, int green, int blue) {
  return (uint32_t(red & 255) << 16) | (uint32_t(green & 255) << 8) | uint32_t(blue & 255);
}

inline uint32_t blend_pixel(uint32_t source, uint32_t target, uint32_t alpha) {
  // Each channel (s * a + t * (255 - a) + 127) / 255; alpha is 0..255. Red and blue go together
  // in the two halves of one word, green apart: no sum passes 65407, so no half spills into the
  // next, and below 65536 y / 255 is exactly (y + 1 + (y >> 8)) >> 8. Multiplies, adds and
  // shifts only, so a row of them vectorises.
  const uint32_t keep = 255 - alpha;
  const uint32_t red_blue = (source & 0xFF00FF) * alpha + (target & 0xFF00FF) * keep + 0x7F007F;
  const uint32_t green = (source & 0xFF00) * alpha + (target & 0xFF00) * keep + 0x7F00;
  return (((red_blue + 0x10001 + ((red_blue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF) |
         (((green + 0x100 + ((green >> 8) & 0xFF00)) >> 8) & 0xFF00);
}

// A row of pixels copied, or filled with one colour. In the browser's engine a bulk memory copy
// is a call, and a slow one for long rows, so there they are loops of 128-bit moves, four to a
// turn (a brick's row is eight).
inline void copy_pixels(uint32_t* to, const uint32_t* from, std::size_t count) {
#if defined(__wasm_simd128__)
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const v128_t a = wasm_v128_load(from + i), b = wasm_v128_load(from + i + 4);
    const v128_t c = wasm_v128_load(from + i + 8), d = wasm_v128_load(from + i + 12);
    wasm_v128_store(to + i, a);
    wasm_v128_store(to + i + 4, b);
    wasm_v128_store(to + i + 8, c);
    wasm_v128_store(to + i + 12, d);
  }
  for (; i + 4 <= count; i += 4) wasm_v128_store(to + i, wasm_v128_load(from + i));
  switch (count - i) {  // no loop, which the compiler would turn back into a bulk copy
    case 3:
      to[i + 2] = from[i + 2];
      [[fallthrough]];
    case 2:
      to[i + 1] = from[i + 1];
      [[fallthrough]];
    case 1:
      to[i] = from[i];
  }
#else
  // A changed place's rows are often a few pixels (a star, a ball's edge), where the call to
  // memcpy costs more than the copy: those go four pixels at a time, inline.
  if (count <= 32) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) __builtin_memcpy(to + i, from + i, 4 * sizeof(uint32_t));
    for (; i < count; ++i) to[i] = from[i];
    return;
  }
  std::memcpy(to, from, count * sizeof(uint32_t));
#endif
}

inline void fill_pixels(uint32_t* to, std::size_t count, uint32_t colour) {
#if defined(__wasm_simd128__)
  const v128_t four = wasm_i32x4_splat(int32_t(colour));
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    wasm_v128_store(to + i, four);
    wasm_v128_store(to + i + 4, four);
    wasm_v128_store(to + i + 8, four);
    wasm_v128_store(to + i + 12, four);
  }
  for (; i + 4 <= count; i += 4) wasm_v128_store(to + i, four);
  switch (count - i) {
    case 3:
      to[i + 2] = colour;
      [[fallthrough]];
    case 2:
      to[i + 1] = colour;
      [[fallthrough]];
    case 1:
      to[i] = colour;
  }
#else
  if (colour == 0)
    std::memset(to, 0, count * sizeof(uint32_t));
  else
    std::fill(to, to + count, colour);
#endif
}

// Asks for the cache lines of a place's rows (its top left pixel at `corner`, rows `pitch`
// pixels apart) before they are touched, so that the rows of many small places scattered over a
// large image come from memory together rather than one after the other.
inline void prefetch_place(const uint32_t* corner, std::size_t pitch, int width, int height) {
  for (int row = 0; row < height; ++row) {
    __builtin_prefetch(corner + std::size_t(row) * pitch);
    __builtin_prefetch(corner + std::size_t(row) * pitch + std::size_t(width - 1));
  }
}

// `to` made the same as `from`, through copy_pixels (no new storage once it has the size).
inline void copy_surface(Surface& to, const Surface& from) {
  to.width = from.width;
  to.height = from.height;
  to.pixels.resize(from.pixels.size());
  copy_pixels(to.pixels.data(), from.pixels.data(), from.pixels.size());
}

// The back buffer (empty until the screen is opened), every drawing asked for done; for reading.
Surface& screen_surface();
// A line of text: glyph coverage 0..255 (in each pixel of `coverage`) blended in one colour at
// (x, y). `content` is a number from new_content_number() that these coverage pixels alone have.
void draw_coverage(const std::shared_ptr<const Surface>& coverage, uint64_t content, int x, int y, uint32_t colour);
uint64_t new_content_number();
// Between these, drawings and writes go straight onto the back buffer, outside the frame (a box
// drawn over the last frame for a moment); after them the next frame is composed whole.
void begin_drawing_over_screen();
void end_drawing_over_screen();
// The places whose pixels may differ from the last frame shown, or nullptr when the whole screen may.
const std::vector<ScreenRect>* screen_changes_since_shown();
// The present has shown the whole back buffer: the changes start afresh.
void screen_shown();
// Makes the back buffer, black.
void software_open_screen(int width, int height);

// When the back buffer's pixels are worked out. Every frame: as each drawing is asked for (the
// window's present needs them). When looked at: the drawings are kept, with the pixels their
// sprites and pictures had, and done only when someone reads the screen or the frame shown last
// (a replay that digests a few frames). Nothing: the drawings are left out (a check that only plays).
enum ComposeMode { COMPOSE_EVERY_FRAME, COMPOSE_WHEN_LOOKED_AT, COMPOSE_NOTHING };
// Changes the mode from the next drawing on; every drawing asked for so far is done first.
void set_compose_mode(ComposeMode mode);
// The back buffer as it is now is the frame shown (a device's flip); kept for shown_frame().
void keep_shown_frame();
// The frame keep_shown_frame() last kept, worked out if it was not yet.
const Surface& shown_frame();
struct ComposeCounts {
  long long pixels_composed;          // written on the back buffer by drawings and clears
  long long pixels_copied_for_shown;  // copied to keep a shown frame
};
// Since the program started.
ComposeCounts compose_counts();
// The pixels behind a sprite or picture number, nullptr when there is none.
const Surface* sprite_surface(int number);
const Surface* picture_surface(int number);

// Copies source onto target at (x, y), clipped.
void blit_opaque(const Surface& source, Surface& target, int x, int y);
// Blends the non-black pixels of source onto target at opacity 0..255, clipped.
void blit_translucent(const Surface& source, Surface& target, int x, int y, int opacity);

// The picture limits, stated here only. Every valid BMP or JPEG picture up to PICTURE_MAX_SIDE a
// side loads; past them a file is no picture, whatever its header declares, so a small file never
// gets a decoder to allocate or to read more than this.
constexpr int PICTURE_MAX_SIDE = 4096;  // pixels, either way: no screen is larger
// The largest picture at 32 bits a pixel, with room for its headers, palette and any gap.
constexpr std::size_t PICTURE_MAX_BMP_FILE =
    std::size_t(PICTURE_MAX_SIDE) * PICTURE_MAX_SIDE * 4 + (std::size_t(1) << 20);
// Only bounds the reading: a JPEG of the largest side at the finest quality is far smaller.
constexpr std::size_t PICTURE_MAX_JPEG_FILE = std::size_t(256) << 20;
// libjpeg's own buffers: a progressive full-colour picture keeps a 16-bit coefficient for each of
// the 3 samples of every pixel until its last scan, plus its tables.
constexpr long PICTURE_MAX_JPEG_MEMORY = 3L * PICTURE_MAX_SIDE * PICTURE_MAX_SIDE * 2 + (16L << 20);
// The most scans a valid progression has (each of the 64 coefficients of each of 3 components at
// each of 14 bit positions in a scan of its own); a file with more only wants to cost us time.
constexpr int PICTURE_MAX_JPEG_SCANS = 64 * 3 * 14;
// The decoding a JPEG may ask for, in passes over all of its blocks and over all of its
// coefficients (summed over its scans, divided by the picture's blocks and coefficients). A
// sequential file takes 1 and 1; libjpeg's progression takes at most 6 and 3, and other encoders'
// stay near that. The finest valid progression would take 2,688 passes: seconds for a large picture.
constexpr int PICTURE_MAX_JPEG_BLOCK_PASSES = 16;
constexpr int PICTURE_MAX_JPEG_COEFFICIENT_PASSES = 5;

// Writes the part inside `region` of source scaled to width x height with linear filtering, at
// target (rows `pitch` pixels apart); any region gives the same pixels as the whole.
void stretch_linear(const Surface& source, uint32_t* target, int pitch, int width, int height,
                    const ScreenRect& region);
// The part of a width x height stretch that a change of source rectangle r can reach.
ScreenRect stretched_rect(const ScreenRect& r, int source_width, int source_height, int width, int height);

// Any BMP form (1 to 32 bits a pixel, bit fields, RLE8, RLE4, either row order) to a surface; false if unreadable.
bool decode_bmp(const unsigned char* data, std::size_t size, Surface& out);
// Baseline or progressive JPEG to a surface; false (never an exit) if unreadable.
bool decode_jpeg(const unsigned char* data, std::size_t size, Surface& out);
// Reads a regular file and decodes it as BMP or JPEG by its first bytes.
bool decode_picture_file(const std::string& path, Surface& out);

// Opens a regular file (links followed) for reading, or for reading and writing, created empty when
// missing, never truncated; nullptr for anything else (FIFO, folder, device, socket), at once.
std::FILE* open_regular_file(const char* name, bool for_update);
// The size the system gives for a regular file, without reading it; -1 when it cannot be opened.
long long regular_file_size(const char* name);
// A whole regular file into `bytes`, at most `limit` of it; its length (more than `limit` for a
// longer file, which leaves its first `limit` bytes), or -1 with `bytes` empty when it cannot be read.
long long read_regular_file(const char* name, std::string& bytes, long long limit);
// The open file's length as the system gives it, -1 when it cannot say.
long long open_file_length(std::FILE* file);
// 1 for a regular file this player may read, FILE_UNREADABLE for one he may not, 0 for none.
int regular_file_state(const char* name);
// Empties a file opened for update; false when it cannot be.
bool empty_open_file(std::FILE* file);
// A file for bytes kept a while, gone once closed; nullptr when none can be made.
std::FILE* scratch_file();
// file_replace's work on the disk: the bytes into a new file beside `name`, renamed over it.
int replace_regular_file(const char* name, const std::string& bytes);
// Makes a folder and its missing parents (private to their owner where the system has owners); true when it is there.
bool create_folders(const std::string& path);
// Makes a new folder of its own in the system's folder for temporary files, its name beginning with `prefix`; its path
// in a form the C and C++ libraries take as they are on every system (on Windows its short form, without accents),
// "" when none can be made.
std::string make_scratch_folder(const std::string& prefix);
// The names of the folders directly inside a folder, hidden ones left out, in the system's order.
std::vector<std::string> listed_folders(const std::string& folder);

// ---- Other programs: the level tool hands over to its editor, which starts the game and the tool.
// The folder holding this process's own program file, without a trailing '/'; "" when unknown. (The game asks
// program_folder(), which a recorded game keeps.)
std::string live_program_folder();
// The program file of this path without the system's suffix for programs (".exe" on Windows), when there is one that
// may be run; "" otherwise.
std::string runnable_program(const std::string& path);
// Starts a program with these arguments in `folder`, its standard output going into the file `output` unless that is
// ""; a number for it above 0, or 0 when it cannot be started.
long long start_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& folder, const std::string& output);
// Never waits: true once that program has ended, its exit status in `status` (-1 when it did not exit by itself).
bool program_ended(long long program, int& status);
// Ends that program and waits until it has.
void stop_program(long long program);
// Runs the program with these arguments in this process's place, which ends with its status; returns only when it
// cannot be started.
void hand_over_to_program(const std::string& program, const std::vector<std::string>& arguments);
// The file service's whole-file read of `path`, which recorded games know by `name`.
long long read_game_file(const char* name, const std::string& path, std::string& bytes);
// Decodes a BMP or JPEG file image by its first bytes; false if it is neither or unreadable.
bool decode_picture_bytes(const std::string& bytes, Surface& out);

// With PAVOLTA_EVENT_LOG set, one line of what the game asked (a random draw, a sound, a file read) into that file,
// after the number of frames shown so far; nothing otherwise.
void log_event(const std::string& event);
// A frame was shown, for the log's count.
void log_frame_shown();

// Seeds the one generator every build draws from (with the recorded game's seed in a replay).
void random_generator_seed(int seed);
// The next draw, 0 to n inclusive (0 when n <= 0); the same sequence for a seed on every platform.
int random_generator_draw(int n);
// Puts the generator in a given state, or back in the state it has before any seed (benches, tests).
void random_generator_set_state(uint32_t state);
void random_generator_reset();

// ---- what a replay viewer keeps of the compositor between two frames
// The sprites, 3D sprites and pictures as they stand, shared with the compositor (which copies a
// sprite before painting one a mark still holds, and replaces pictures whole), so a mark costs a
// few pointers per sprite and a backdrop is never copied. The back buffer's pixels are kept only
// when asked for: between two frames every frame starts on a black clear, which a return puts back.
struct CompositorMark {
  std::vector<std::pair<int, std::shared_ptr<Surface>>> sprites;
  std::vector<std::pair<int, int>> sprite3d_sources;  // 3D sprite, the sprite it shows
  std::vector<std::pair<int, std::shared_ptr<Surface>>> pictures;
  int screen_width = 0, screen_height = 0;
  std::shared_ptr<const Surface> screen;  // the back buffer, when it was asked for
};
CompositorMark compositor_mark(bool with_screen);
// The compositor as the mark has it, in the mode it is in now; the next frame is drawn whole.
void compositor_return_to(const CompositorMark& mark);
// The bytes a mark holds apart from what it shares (its own lists), and what the pictures and
// sprites it points to take, for the viewer's figures.
std::size_t compositor_mark_own_bytes(const CompositorMark& mark);

// While a replay viewer runs the game on to another frame, the devices show nothing, play
// nothing and wait for nothing: the frames are only worked out.
bool& replay_frames_hidden();
// Meanwhile, until the frame the viewer goes to: the frames' texts are left out too.
bool& replay_texts_hidden();
// The generator's state, as random_generator_set_state takes it.
uint32_t random_generator_state();

// Forgets every sprite, picture and the back buffer, and closes open files (tests start afresh).
void software_reset();
void close_all_files();
