// The level editor's pointer and keys on the headless twin: the pointer and the left button the
// test scripts, as the one step of each reading; no right button, wheel, key presses or close button.
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {
std::vector<DesktopPointerStep> steps;
}

void mouse_read_desktop() {
  bench().button_at_reading = bench().button;
  steps = {{bench().pointer_x, bench().pointer_y, bench().button, 0}};
}
int desktop_pointer_x() { return bench().pointer_x; }
int desktop_pointer_y() { return bench().pointer_y; }
int desktop_left_button() { return bench().button_at_reading; }
int desktop_right_button() { return 0; }
int desktop_wheel() { return 0; }
const std::vector<DesktopPointerStep>& desktop_pointer_steps() { return steps; }
int keyboard_next_press(int*, int*) { return 0; }
int platform_close_asked() { return 0; }
