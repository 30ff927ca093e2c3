// Capsules: not built yet.
#include "play/play.h"
#include "shell/game_state.h"

void release_capsule(int) {}
void capsule_step() {}
void count_down_at_paddle_bounce() {}
void count_down_at_brick_contact(int) {}
void chime_step() {}
