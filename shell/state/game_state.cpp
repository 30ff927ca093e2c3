// The single game record.
#include "shell/state/game_state.h"

GameState game;

void reset_game_state() { game = GameState(); }
