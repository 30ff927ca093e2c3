// The paddle: not built yet.
#include "play/play.h"
#include "shell/game_state.h"

void update_paddle() {}
void clamp_paddle() {}
void draw_paddle() {}
int paddle_sprite() { return SPRITE_SMALL_PADDLE; } // {}
