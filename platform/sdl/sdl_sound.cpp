// Sound on SDL_mixer: each sound number has one voice, so playing a number stops only that
// number's voice and starts it again, while different numbers mix. A voice that is stopped, by a
// new play of its number or by the sound switch, fades out over a few milliseconds on a mixer
// channel of its own while the new one starts: cut dead mid-waveform, it would click.
#include "platform/sdl/sdl_sound.h"

#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"

namespace {

// Enough for every number's voice and the fading ends of the voices it replaced: a number played
// on many frames in a row leaves one fading end per mixer buffer.
constexpr int VOICE_CHANNELS = 64;
constexpr double FADE_SECONDS = 0.004;

// What the mixer thread and the game share about one channel's voice. The game sets `stopping`;
// the mixer fades the voice out from its next buffer on and then sets `silent`. A voice asked to
// stop before the mixer has sent any of it is never heard at all.
struct Voice {
  std::atomic<bool> stopping{false};
  std::atomic<bool> silent{false};
  long frames_sent = 0;  // the mixer's alone, from the play on
  int fade_done = 0;     // frames of the fade already applied, the mixer's alone
};

struct SoundDevice {
  bool open = false;
  int output_channels = SOUND_CHANNELS;
  int fade_frames = 1;
  std::map<int, Mix_Chunk*> chunks;
  std::map<int, int> channel_of;  // the channel each number's voice is on
  Voice voices[VOICE_CHANNELS];
  unsigned plays = 0;
  unsigned started[VOICE_CHANNELS] = {};  // the play count when each channel's voice began
};

SoundDevice sound;

// The mixer's effect on every voice: counts what is sent and, once the voice is stopping, fades
// it to nothing along half a cosine and keeps it silent until its channel is taken again.
void SDLCALL shape_voice(int, void* stream, int length, void* data) {
  Voice& voice = *static_cast<Voice*>(data);
  auto* samples = static_cast<int16_t*>(stream);
  const int frames = length / int(sizeof(int16_t)) / sound.output_channels;
  if (voice.stopping.load(std::memory_order_acquire)) {
    if (voice.frames_sent == 0) voice.fade_done = sound.fade_frames;
    for (int frame = 0; frame < frames; ++frame) {
      const int step = voice.fade_done < sound.fade_frames ? voice.fade_done++ : sound.fade_frames;
      const float gain = float(0.5 + 0.5 * std::cos(3.141592653589793 * step / sound.fade_frames));
      for (int c = 0; c < sound.output_channels; ++c) {
        int16_t& s = samples[frame * sound.output_channels + c];
        s = int16_t(std::lround(s * gain));
      }
    }
    if (voice.fade_done >= sound.fade_frames) voice.silent.store(true, std::memory_order_release);
  }
  voice.frames_sent += frames;
}

// Asks the voice on a channel to fade out, unless nothing plays there.
void stop_voice(int channel) {
  if (Mix_Playing(channel)) sound.voices[channel].stopping.store(true, std::memory_order_release);
}

// A channel for a new voice: an idle one, or one whose voice has faded out; failing both (a
// number played far more often than buffers go by), the one whose voice began longest ago.
int free_channel() {
  int oldest = 1;
  for (int channel = 1; channel < VOICE_CHANNELS; ++channel) {
    if (!Mix_Playing(channel) || sound.voices[channel].silent.load(std::memory_order_acquire)) return channel;
    if (sound.plays - sound.started[channel] > sound.plays - sound.started[oldest]) oldest = channel;
  }
  return oldest;
}

}  // namespace

int platform_init_sound() {
  if (sound.open) return 1;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  if (Mix_OpenAudio(SOUND_RATE, AUDIO_S16SYS, SOUND_CHANNELS, SOUND_BUFFER_FRAMES) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  int rate = SOUND_RATE, channels = SOUND_CHANNELS;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  sound.output_channels = channels > 0 ? channels : SOUND_CHANNELS;
  sound.fade_frames = int(std::lround(rate * FADE_SECONDS)) > 0 ? int(std::lround(rate * FADE_SECONDS)) : 1;
  Mix_AllocateChannels(VOICE_CHANNELS);
  sound.open = true;
  return 1;
}

void close_sound() {
  if (!sound.open) return;
  Mix_HaltChannel(-1);
  for (auto& [number, chunk] : sound.chunks) Mix_FreeChunk(chunk);
  sound.chunks.clear();
  sound.channel_of.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sound.open = false;
}

void sound_register_wav(int number, const unsigned char* data, std::size_t size) {
  if (!sound.open || number < 0 || !data || size == 0 || size > 0x7fffffff) return;
  auto old = sound.chunks.find(number);
  if (old != sound.chunks.end()) {
    // Mixer channels still sending the old sound, its voice or fading ends, let go of it first.
    for (int channel = 1; channel < VOICE_CHANNELS; ++channel)
      if (Mix_GetChunk(channel) == old->second) Mix_HaltChannel(channel);
    Mix_FreeChunk(old->second);
    sound.chunks.erase(old);
    sound.channel_of.erase(number);
  }
  SDL_RWops* image = SDL_RWFromConstMem(data, int(size));
  if (!image) return;
  if (Mix_Chunk* chunk = Mix_LoadWAV_RW(image, 1)) sound.chunks[number] = chunk;
}

void sound_stop_all() {
  if (!sound.open) return;
  for (int channel = 1; channel < VOICE_CHANNELS; ++channel) stop_voice(channel);
}

void sound_play(int number) {
  log_event("sound " + std::to_string(number));
  if (replay_frames_hidden()) return;
  note_sound_asked(number);
  auto found = sound.chunks.find(number);
  if (found == sound.chunks.end()) return;
  // The number's voice stops first (faded out), and the sound starts again from its beginning.
  auto playing = sound.channel_of.find(number);
  if (playing != sound.channel_of.end() && Mix_GetChunk(playing->second) == found->second) stop_voice(playing->second);
  const int channel = free_channel();
  // What is halted here is idle or already silent; the effect of its last voice goes with it.
  Mix_HaltChannel(channel);
  Mix_UnregisterAllEffects(channel);
  Voice& voice = sound.voices[channel];
  voice.stopping.store(false);
  voice.silent.store(false);
  voice.frames_sent = 0;
  voice.fade_done = 0;
  sound.started[channel] = ++sound.plays;
  Mix_RegisterEffect(channel, shape_voice, nullptr, &voice);
  if (Mix_PlayChannel(channel, found->second, 0) == channel) sound.channel_of[number] = channel;
}
