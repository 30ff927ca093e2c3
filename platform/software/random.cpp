// The game's one random generator. Every build (the window, the headless twin, the browser) draws
// from this same arithmetic, so a seed gives the same stars, capsule rolls and atoms everywhere
// and a game recorded on one replays on any other.
#include <cstdint>
#include <string>

#include "platform/recording/recording.h"
#include "platform/software/software.h"

namespace {

constexpr uint32_t UNSEEDED_STATE = 12345;  // what draws start from before any seed

uint32_t& generator_state() {
  static uint32_t state = UNSEEDED_STATE;
  return state;
}

}  // namespace

void random_generator_seed(int seed) { generator_state() = uint32_t(recording_seed(seed)) * 2654435761u + 1u; }

int random_generator_draw(int n) {
  uint32_t& state = generator_state();
  state = state * 1103515245u + 12345u;
  const int value = n <= 0 ? 0 : int((state >> 8) % uint32_t(n + 1));
  log_event("random 0.." + std::to_string(n) + " = " + std::to_string(value));
  return value;
}

void random_generator_set_state(uint32_t state) { generator_state() = state; }

uint32_t random_generator_state() { return generator_state(); }

void random_generator_reset() { generator_state() = UNSEEDED_STATE; }
