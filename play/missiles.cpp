// Missiles: not built yet.
#include "play/play.h"
#include "shell/game_state.h"

void missile_step() {}
