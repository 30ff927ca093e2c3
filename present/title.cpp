// The title screen: not built yet.
#include "present/present.h"
#include "platform/platform.h"
#include "shell/game_state.h"

void start_title_ball() {}
void move_title_ball() {}
void draw_title_texts() {}
void title_start_key() { if (key_held(KEY_SPACE)) game.restart_code = 1; } // {}
