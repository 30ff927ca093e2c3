// Atoms: not built yet.
#include "play/play.h"
#include "shell/game_state.h"

void atom_step_all() {}
void test_ball_against_atoms() {}
void handle_atom_hits() {}
