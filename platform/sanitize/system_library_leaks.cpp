// The sanitized build's leak check (-DPAVOLTA_SANITIZE=ON) passes over what the system's libraries
// keep until the process ends (SDL and its fonts and sound, X, D-Bus, fontconfig): theirs, never
// freed by design, and they would fail every window test. The game's own leaks still count.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\n"
         "leak:libX11.so\n"
         "leak:libxcb\n"
         "leak:libdbus-1.so\n"
         "leak:libfontconfig.so\n"
         "leak:libfreetype.so\n"
         "leak:libpulse\n"
         "leak:libasound.so\n";
}
