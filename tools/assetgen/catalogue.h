// The game's built-in pictures and sounds as the generator makes them: numbers in registration
// order, sizes, and the sound formats and lengths.
#pragma once

#include <vector>

#include "tools/assetgen/canvas.h"

struct PictureSpec {
  int number;
  int width, height;
};

struct SoundSpec {
  int number;
  int rate;        // samples per second
  int bits;        // 8 (unsigned) or 16 (signed)
  int hundredths;  // length in hundredths of a second
};

extern const PictureSpec PICTURE_SPECS[46];  // registration order
extern const SoundSpec SOUND_SPECS[17];      // sounds 1 to 17

// The length in samples, the seconds rounded to the nearest sample.
int sample_count(const SoundSpec& spec);

// Draws one picture at its size; black is the colour key.
Image draw_picture(const PictureSpec& spec);

// Synthesises one sound, sample_count(spec) samples in -1..1, silent at both ends.
std::vector<float> synthesize_sound(const SoundSpec& spec);
