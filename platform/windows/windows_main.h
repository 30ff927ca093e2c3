// Given to every Windows program's main file by the build: its main becomes SDL_main, called by
// SDL's own entry point with the command line taken from Windows in UTF-16 and handed over in
// UTF-8, so that a name such as "C:/Users/Hélène/partie.pavrec" reaches the program whole.
#pragma once

extern "C" int SDL_main(int argument_count, char** arguments);
#define main SDL_main
