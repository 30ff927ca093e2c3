// What only Windows does, behind the desktop's contracts: the program's folder and the player's
// application data folder asked of Windows in UTF-16, SDL's Windows message box, the pace kept with the system's timer,
// and a replayed frame held by suspending the game's thread.
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/software/software.h"
#include "platform/windows/windows_text.h"

namespace {

// Where Windows keeps each player's application data (C:/Users/NAME/AppData/Roaming).
std::string application_data_folder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK)
    folder = utf8_name(path, true);
  CoTaskMemFree(path);
  return folder;
}

std::string live_environment_value(const char* name) {
  const std::string variable = name ? name : "";
  // The folders the freedesktop variables name on Linux are the application data folder here.
  if (variable == "XDG_CONFIG_HOME" || variable == "XDG_DATA_HOME") return application_data_folder();
  const wchar_t* value = variable.empty() ? nullptr : _wgetenv(wide_name(variable).c_str());
  return value ? utf8_name(value, false) : "";
}

}  // namespace

// A recorded game keeps both answers: a replay gives the recorded game's, wherever it runs.
std::string program_folder() { return recording_answer(live_program_folder()); }

std::string environment_value(const char* name) { return recording_answer(live_environment_value(name)); }

bool show_system_box(const char* title, const char* text) {
  return show_box_keeping_window(title, text, sdl_devices().window) == 0;
}

// Windows sleeps in whole milliseconds of its timer, which is asked to tick every millisecond.
void sleep_until(long long monotonic_ns) {
  static const bool fine_timer = timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)fine_timer;
  for (;;) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long left = monotonic_ns - (now.tv_sec * 1000000000LL + now.tv_nsec);
    if (left < 1000000) return;
    Sleep(DWORD(left / 1000000));
  }
}

// PAVOLTA_HOLD_FRAME=N: the replay's thread stops once its Nth frame is in the window, for a
// screenshot of a known frame; a debugger or process tool lets it go on.
void hold_replayed_frame(long long frame) {
  static const long long asked = [] {
    const char* value = std::getenv("PAVOLTA_HOLD_FRAME");
    return value ? std::atoll(value) : 0LL;
  }();
  if (asked <= 0 || frame != asked) return;
  // The window's drawing reaches the screen as its thread looks at its messages (wine's even
  // only then): it is given a moment of that before it stops.
  GdiFlush();
  const ULONGLONG until = GetTickCount64() + 200;
  for (MSG message; GetTickCount64() < until; Sleep(10)) PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  SuspendThread(GetCurrentThread());
}
