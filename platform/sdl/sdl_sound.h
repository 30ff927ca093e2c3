// The format the sounds are mixed in: what the sound card (or a recording of its output) gets.
#pragma once

constexpr int SOUND_RATE = 44100;          // frames per second
constexpr int SOUND_CHANNELS = 2;          // stereo, signed 16-bit samples in machine order
constexpr int SOUND_BUFFER_FRAMES = 1024;  // about 23 ms between a play and its first sample
