// What the generator makes of the catalogue (assets/catalogue.h): one picture or sound per entry.
#pragma once

#include <vector>

#include "assets/catalogue.h"
#include "tools/assetgen/canvas.h"

// The length in samples, the seconds rounded to the nearest sample.
inline int sample_count(const SoundSpec& spec) { return (spec.hundredths * spec.rate + 50) / 100; }

// Draws one picture at its size; black is the colour key.
Image draw_picture(const PictureSpec& spec);

// Synthesises one sound, sample_count(spec) samples in -1..1, silent at both ends.
std::vector<float> synthesize_sound(const SoundSpec& spec);
