// The platform services the game is built on: screen and sprites, pictures, text, keyboard,
// mouse, window, sound, files, message boxes, time and chance. Everything is addressed by number.
// The game includes this header and nothing else of the platform; which implementation answers
// (the SDL one or the headless twin) is chosen when the program is linked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Start-up checks -------------------------------------------------------------------------
// Each returns 1 when the service is ready, 0 when it cannot be brought up.

// Mouse input; the game does not test the answer.
int platform_init_mouse();
// Keyboard input; it needs a real display, so 0 where there is none.
int platform_init_keyboard();
// The screen and its sprites: a real display and a way to show the picture in a window.
int platform_init_sprites();
// The translucent (3D) sprites, which the software compositor draws.
int platform_init_sprites3d();
// Sound output with one voice per sound number.
int platform_init_sound();

// ---- Window and screen -----------------------------------------------------------------------

// Opens the game window with this client size, centred on the desktop, shown and active; it asks the window manager for
// a title bar, a close button and a sizing border, no minimise or maximise.
void platform_open_window(int client_width, int client_height, const char* title);
// Creates the back buffer of this size, black, shown in the window from the next flip; with no way to show it, no back
// buffer either.
void platform_open_screen(int width, int height);
// Sets the window's client size; its top-left corner stays where it is.
void platform_set_client_size(int width, int height);
// Moves the window's outer top-left corner to this desktop position without resizing it; in fullscreen, the place it
// gets back afterwards.
void platform_move_window(int x, int y);
// 1: the window fills the desktop of its display; 0: it gets back the client size and place it had before.
void platform_set_fullscreen(int on);
// 1 while the window fills the desktop.
int platform_fullscreen();
// 1 while the window, having had the keyboard focus, is without it; the pointer is given back to the desktop meanwhile.
// Also 1 once, at the first asking after a gamepad was unplugged. A replay answers as the recorded game's window did.
int platform_focus_lost();
// Takes every pending window and input event into the device records; never waits. The close button is ignored.
void platform_handle_event();
// Shows the back buffer in the window (pixel for pixel at its own size, filtered to fill a window of any other size, in
// fullscreen as large as it fits with its proportions kept, centred between black bars; only what changed is copied),
// then holds the pace to at most 60 frames per second.
void platform_flip();
// Between two passes of the main loop, where no call is in progress: in a replay in the window, the viewer's turn
// (pause, steps, seeking, handing the game to the player); nothing otherwise.
void platform_between_passes();
// The whole back buffer is one colour from then on; only what the last frame drew is refilled, and nothing where a
// backdrop covering the screen follows.
void platform_clear_screen(int red, int green, int blue);
// The back buffer's size, 0 before it is opened.
int platform_screen_width();
int platform_screen_height();

// ---- Sprites ---------------------------------------------------------------------------------
// Sprite numbers run from 0 to SPRITE_NUMBER_LIMIT - 1. Black (0, 0, 0) is every sprite's
// transparent colour for contact and for translucent drawing.

constexpr int SPRITE_NUMBER_LIMIT = 23000;

// Makes (or replaces) sprite `number`, filled black; 1 on success, 0 if it cannot be made (no screen, bad size or
// number).
int sprite_create(int number, int width, int height);
// 1 while sprite `number` exists.
int sprite_exists(int number);
// Paints a picture into a sprite with its top-left corner at (x, y), at its own size, clipped to the sprite; a missing
// picture paints nothing.
void sprite_paint_picture(int sprite, int picture_handle, int x, int y);
// Fills a rectangle of a sprite with one colour, clipped to the sprite.
void sprite_fill_rect(int sprite, int x, int y, int width, int height, int red, int green, int blue);
// Copies the whole sprite, black included, onto the back buffer at (x, y), clipped at the screen edges.
void sprite_draw(int sprite, int x, int y);
// 1 when the two sprites' rectangles overlap (touching edges do not) and some overlapping position is non-black in
// both.
int sprite_contact(int sprite_a, int x_a, int y_a, int sprite_b, int x_b, int y_b);

// Makes 3D sprite `number` from a sprite; it always shows the sprite's current pixels.
void sprite3d_create(int number, int sprite);
// Bracket translucent drawing; the compositor needs nothing of them, the game calls them all the same.
void sprite3d_begin_scene();
void sprite3d_end_scene();
// Blends the 3D sprite onto the back buffer at (x, y) with opacity 0..255, black see-through, clipped.
void sprite3d_draw(int number, int x, int y, int opacity);

// ---- Pictures --------------------------------------------------------------------------------

// Registers a BMP file image held in memory under `number`; returns its handle (> 0), or 0 if it cannot be read.
int picture_register_bmp(int number, const unsigned char* data, std::size_t size);
// Loads a BMP (any form) or JPEG file of at most 4096 pixels a side under `number`, freeing what that number held; a
// relative name is taken from the current folder. Returns the handle, or 0 (number left empty) if the file is
// missing, unreadable, too large or not a regular file.
int picture_load_file(int number, const char* file_name);
// Empties picture `number`.
void picture_free(int number);
// The handle of the picture registered under `number`, 0 when there is none.
int picture_handle(int number);
// Draws a picture onto the back buffer at its own size, clipped at the screen edges; a missing picture draws nothing.
void picture_draw(int picture_handle, int x, int y);

// ---- Text ------------------------------------------------------------------------------------

// Draws one line of text on the back buffer, top-left at (x, y), glyphs only, in the default font; lines 15 pixels
// apart do not overlap.
void text_draw(int x, int y, int red, int green, int blue, const std::string& utf8_text);

// ---- Keyboard and mouse ----------------------------------------------------------------------

// Takes the whole keyboard's state; a press that began and ended since the last snapshot counts as held in this one.
// A gamepad's buttons count as keys in it: Start as Space, the west button as C, the north button as P, the left and
// right shoulders as Page Up and Page Down, Back held for a second as Escape.
void keyboard_snapshot();
// 1 when the key with this game scan code was held in the last snapshot.
int keyboard_key_held(int scan_code);

// Adds the mouse's motion since the last reading to the pointer, held inside the screen; hides and confines the system
// pointer (again, after a message box or a lost focus gave it back). The motion includes what the steering keys (either
// side of S, by position), a gamepad's d-pad and its left stick add per reading (steering.h gives the speeds); the
// button is also down while a gamepad's south button is held, or a Space (or Start) that went down during play (one
// still held from the title screen or a pause counts only once it has been let go and pressed again).
void mouse_read();
// The pointer, within 0 .. screen width - 1 and 0 .. screen height - 1.
int mouse_x();
int mouse_y();
// 1 when the left button was down at the last reading (a click shorter than a reading counts as down once).
int mouse_button();

// ---- The level editor's pointer and keys --------------------------------------------------------
// The game never calls these: it reads the mouse's motion with the pointer hidden (mouse_read).

// Reads the system pointer where it is over the window, with both buttons and the wheel, leaving it shown and free.
void mouse_read_desktop();
// The pointer at that reading in back-buffer pixels; -1 while it is outside the picture.
int desktop_pointer_x();
int desktop_pointer_y();
// 1 when that button was down at the reading (a click shorter than a reading counts as down once).
int desktop_left_button();
int desktop_right_button();
// Wheel notches between the last two readings, away from the user positive.
int desktop_wheel();
// One place the pointer was seen at, in back-buffer pixels (-1, -1 outside the picture), with the buttons as they
// were there (1 down).
struct DesktopPointerStep {
  int x, y, left, right;
};
// Every place and every press and release of a button since the reading before, in the order they came, each button
// change at the place it happened, ending with the reading's own place and the buttons as they are then. A press and
// a drag, or a release and the next press, that come between two readings are all in it.
const std::vector<DesktopPointerStep>& desktop_pointer_steps();
// The game scan code of the oldest key press not yet taken (key repeats included), 0 when none is left; character
// gets the lower-case letter or digit the keyboard layout gives that key (0 for others), modifiers 1 for Ctrl, 2 for
// Shift, added.
int keyboard_next_press(int* character, int* modifiers);
// 1 once the window's close button was pressed since the last call.
int platform_close_asked();
// The desktop's clipboard: a text put there for other programs, and the text there now ("" when none).
void desktop_copy_text(const std::string& text);
std::string desktop_pasted_text();

// ---- Sound -----------------------------------------------------------------------------------

// Registers a RIFF WAVE image under `number`; one that cannot be read leaves the number silent.
void sound_register_wav(int number, const unsigned char* data, std::size_t size);
// Stops that number's voice and plays it once from its start; other numbers keep playing; an empty number does nothing.
void sound_play(int number);
// Stops every voice at once; the numbers stay registered and play again when asked.
void sound_stop_all();

// ---- Files -----------------------------------------------------------------------------------
// Handles are > 0; 0 means the file could not be opened. Reads past the end give 0 and empty lines.
// Only regular files open: a FIFO, folder, device or socket of that name gives 0 at once.

// The most bytes a whole-file read takes (256 MiB): four times the largest level, past the largest picture.
constexpr long long FILE_READ_LIMIT = 256LL << 20;
// Reads a whole regular file into `bytes` at once, at most FILE_READ_LIMIT of it; returns its length in bytes (more
// than FILE_READ_LIMIT for a longer file, which leaves its first FILE_READ_LIMIT bytes), or -1 with `bytes` empty when
// no regular file of that name can be read. A recorded game keeps what it read; a replay answers with the same.
long long file_read_whole(const char* name, std::string& bytes);
// Names the game's settings files ("vitesse.txt"; a file of that name in any folder is one), once at start-up, before
// any is opened: a recorded game keeps what the game read of them, and a replay reads them from the recording and
// keeps what the game writes to them in memory.
void file_note_settings(const std::vector<std::string>& file_names);
// 1 when a regular file of this name is there and may be read, FILE_UNREADABLE when one is there that
// this player may not read, FILE_NOT_REGULAR when something else is (a folder, a device, a FIFO), 0
// otherwise (nothing is opened, so a recorded game does not see it).
enum { FILE_UNREADABLE = 2, FILE_NOT_REGULAR = 3 };
int file_exists(const char* name);
// Opens an existing regular file for reading.
int file_open_read(const char* name);
// Opens a regular file for reading and writing, creating it empty when missing, never truncating it.
int file_open_update(const char* name);
// Opens a regular file for writing, creating it when missing and emptying it when not.
int file_open_write(const char* name);
// Puts `bytes` in the file's place: they go to a new file beside it, which is then renamed over it, so that at every
// moment the file holds either its old content or the new one whole (a kill or a full disk midway loses nothing).
// 1 once done, 0 when it cannot be, the file then left as it was; a replay writes nothing and gives 0.
int file_replace(const char* name, const std::string& bytes);
// Signed little-endian values.
int file_read_int8(int handle);
int file_read_int16(int handle);
int file_read_int32(int handle);
// Bytes up to CR, LF or NUL (consumed, not kept); CR LF counts as one line end.
std::string file_read_line(int handle);
// The open file's length in bytes, 0 for a bad handle; the read position is kept.
long long file_length(int handle);
// Writes one byte at the current position and hands it to the system: 1 once stored, 0 when it cannot be (disk full,
// bad handle).
int file_write_byte(int handle, int value);
// Closes the file; its handle may be given to the next file opened.
void file_close(int handle);

// ---- Folders ---------------------------------------------------------------------------------

// The folder holding the running program's executable, without a trailing '/'; "" when unknown.
std::string program_folder();
// The value of an environment variable, "" when it is unset.
std::string environment_value(const char* name);
// Creates a folder and any missing parents (readable by their owner only); 1 when it exists afterwards.
int make_folder(const char* path);
// The names of the folders directly inside a folder (hidden ones left out), sorted; none when it cannot be read.
std::vector<std::string> folders_inside(const char* path);
// A choice the player made on the command line, as a recorded game keeps it: `live` itself when playing or recording,
// the recorded game's choice in a replay (whatever this command line says), so that the replay plays the same game.
std::string platform_command_choice(const std::string& live);

// ---- Recorded games --------------------------------------------------------------------------
// Called before the game starts, at most one of them.

// From now on what the game reads from its devices also goes into this file, frame by frame; 0 (said on standard error)
// if it cannot be written.
int platform_record_to(const char* file_name);
// From now on the game's device reads are answered from this recording, files it updates stay in memory and none is
// written (file_open_write and file_replace give 0), Escape ends it; 0 after an " AIE !!" box if it cannot be replayed.
int platform_replay_from(const char* file_name);
// Beside a replay: when the player takes the replayed game over, its recording (the replayed game up to there, the
// player's from there) goes into this file.
void platform_take_over_to(const char* file_name);

// ---- Boxes, time, chance and the end ---------------------------------------------------------

// A modal box with one OK button over the game window, the pointer given back to reach it; returns once it is closed.
// Meanwhile the window keeps showing the last frame shown, whatever passes over it. Title and text go to standard
// error too wherever the box cannot have reached the player (no display, no video, or the box failed). In a replay the
// game's own boxes are drawn over the last frame shown (never over one the game abandoned) for a moment and go by
// themselves: nobody is there to close them.
void platform_message_box(const char* title, const char* text);
// Sleeps; 0 or less returns at once.
void platform_wait_ms(int milliseconds);
// Milliseconds since the machine started (the system's monotonic clock), as a 32-bit count that wraps; the headless
// twin counts its waits instead.
int platform_tick_count();
// Seeds the generator; the game does it once, at start-up.
void platform_random_seed(int seed);
// A uniform whole number from 0 to n inclusive.
int platform_random_number(int n);
// Gives everything back (pointer, window, sound, files) and ends the process with this status.
[[noreturn]] void platform_exit(int status);
