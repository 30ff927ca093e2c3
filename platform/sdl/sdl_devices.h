// What the SDL device files share: the window, its renderer and the texture the back buffer is
// uploaded to, and the hooks each device offers to the others (event intake, giving back at exit).
// Only platform/sdl includes this header.
#pragma once

#include <SDL.h>

struct SdlDevices {
  bool video_ready = false;  // SDL video and events are up on a real display
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // streaming copy of the back buffer, shown stretched
};

SdlDevices& sdl_devices();

bool bring_up_video();
// SDL video and events on a real display (not an offscreen or dummy driver); true once up.
void take_pending_events();
// Empties SDL's event queue into the keyboard and mouse records; window events need nothing more.
void centre_pointer(int width, int height);
// Puts the game's pointer at the middle of a screen of this size, where the paddle waits at the start.
void give_back_pointer();
// Leaves relative mouse mode: the system pointer shows and moves freely again.
void close_sound();
// Stops every voice, frees the sounds and closes the sound output.
void close_text();
// Frees the rendered lines and the font.
void close_frame_log();
// Writes out the flip times gathered for PAVOLTA_FRAME_LOG, if asked for.
