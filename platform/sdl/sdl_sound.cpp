// Sound on SDL_mixer: one mixer channel per sound number, so playing a number stops only that
// number's voice and restarts it, while different numbers mix.
#include "platform/sdl/sdl_sound.h"

#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"

namespace {

constexpr int FIRST_CHANNELS = 18;  // sounds 1 to 17, channel 0 unused

struct SoundDevice {
  bool open = false;
  std::map<int, Mix_Chunk*> chunks;
};

SoundDevice sound;

}  // namespace

int platform_init_sound() {
  if (sound.open) return 1;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  if (Mix_OpenAudio(SOUND_RATE, AUDIO_S16SYS, SOUND_CHANNELS, SOUND_BUFFER_FRAMES) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  Mix_AllocateChannels(FIRST_CHANNELS);
  sound.open = true;
  return 1;
}

void close_sound() {
  if (!sound.open) return;
  Mix_HaltChannel(-1);
  for (auto& [number, chunk] : sound.chunks) Mix_FreeChunk(chunk);
  sound.chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sound.open = false;
}

void sound_register_wav(int number, const unsigned char* data, std::size_t size) {
  if (!sound.open || number < 0 || !data || size == 0 || size > 0x7fffffff) return;
  auto old = sound.chunks.find(number);
  if (old != sound.chunks.end()) {
    if (number < Mix_AllocateChannels(-1)) Mix_HaltChannel(number);
    Mix_FreeChunk(old->second);
    sound.chunks.erase(old);
  }
  SDL_RWops* image = SDL_RWFromConstMem(data, int(size));
  if (!image) return;
  if (Mix_Chunk* chunk = Mix_LoadWAV_RW(image, 1)) sound.chunks[number] = chunk;
}

void sound_stop_all() {
  if (sound.open) Mix_HaltChannel(-1);
}

void sound_play(int number) {
  log_event("sound " + std::to_string(number));
  if (replay_frames_hidden()) return;
  auto found = sound.chunks.find(number);
  if (found == sound.chunks.end()) return;
  if (number >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(number + 1);
  Mix_HaltChannel(number);
  Mix_PlayChannel(number, found->second, 0);
}
