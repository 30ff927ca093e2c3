// Brick hits: not built yet.
#include "play/play.h"
#include "shell/game_state.h"

void hit_bricks() {}
void remove_brick(int) {}
