// Placeholder tables until the asset generator's output is compiled in.
#include "assets/builtin_assets.h"

const EmbeddedFile BUILTIN_PICTURES[1] = {{0, nullptr, 0}};
const int BUILTIN_PICTURE_COUNT = 0;
const EmbeddedFile BUILTIN_SOUNDS[1] = {{0, nullptr, 0}};
const int BUILTIN_SOUND_COUNT = 0;
