// The status line: not built yet.
#include "present/present.h"
#include "shell/game_state.h"

void draw_status_line() {}
