// The ball: not built yet.
#include "play/play.h"
#include "shell/game_state.h"

void update_ball() {}
void paddle_bounce() {}
void draw_ball() {}
int ball_sprite() { return SPRITE_BALL; } // {}
