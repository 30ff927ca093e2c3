// The built-in pictures (BMP file images) and sounds (RIFF WAVE file images) that the game
// registers at start-up, each under its number.
#pragma once

#include <cstddef>

struct EmbeddedFile {
  int number;                 // picture or sound number
  const unsigned char* data;  // the whole file image
  std::size_t size;           // its length in bytes
};

extern const EmbeddedFile BUILTIN_PICTURES[];  // in registration order
extern const int BUILTIN_PICTURE_COUNT;
extern const EmbeddedFile BUILTIN_SOUNDS[];  // sounds 1 to 17
extern const int BUILTIN_SOUND_COUNT;
