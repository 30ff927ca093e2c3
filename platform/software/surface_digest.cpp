// The digest that tells one frame from another, the same in every build: a replayed game's
// frames compare between the headless twin, the window and the browser.
#include "platform/recording/recording.h"
#include "platform/software/software.h"

// Four independent lanes of multiply and shift over pixel pairs: a whole frame in a fraction of
// the time it takes to draw, so every frame of a long game can be compared.
uint64_t surface_digest(const Surface& shown) {
  constexpr uint64_t MIX = 0x9e3779b97f4a7c15ULL;
  uint64_t lanes[4] = {1, 2, 3, 4};
  const uint32_t* pixels = shown.pixels.data();
  const std::size_t count = shown.pixels.size();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8)
    for (int lane = 0; lane < 4; ++lane) {
      const uint64_t pair = pixels[i + 2 * lane] | uint64_t(pixels[i + 2 * lane + 1]) << 32;
      lanes[lane] = (lanes[lane] ^ pair) * MIX;
      lanes[lane] ^= lanes[lane] >> 29;
    }
  uint64_t digest = digest_bytes(lanes, sizeof lanes);
  digest = digest_bytes(pixels + i, (count - i) * sizeof(uint32_t), digest);
  digest = digest_bytes(&shown.width, sizeof shown.width, digest);
  return digest_bytes(&shown.height, sizeof shown.height, digest);
}
