// The starfield: not built yet.
#include "present/present.h"
#include "shell/game_state.h"

void create_stars() {}
void draw_stars() {}
