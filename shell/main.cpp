// Pavolta's entry point: the game takes no arguments and no settings besides vitesse.txt.
#include "shell/shell.h"

int main() { run_game(); }
