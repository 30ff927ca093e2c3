// Ball loss and level end: not built yet.
#include "play/play.h"
#include "shell/game_state.h"

void level_complete_test() {}
void handle_ball_loss() {}
