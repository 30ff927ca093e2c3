// The level editor's pointer and keys on the headless twin: the pointer and the left button the
// test scripts, as the one step of each reading; no right button, wheel, key presses or close button.
#include "platform/headless/headless.h"
#include "platform/input/input_front.h"
#include "platform/platform.h"

namespace {
std::vector<DesktopPointerStep> steps;
}

void mouse_read_desktop() {
  input_front().button = bench().button;
  steps = {{input_front().pointer_x, input_front().pointer_y, bench().button, 0}};
}
int desktop_pointer_x() { return input_front().pointer_x; }
int desktop_pointer_y() { return input_front().pointer_y; }
int desktop_left_button() { return input_front().button; }
int desktop_right_button() { return 0; }
int desktop_wheel() { return 0; }
const std::vector<DesktopPointerStep>& desktop_pointer_steps() { return steps; }
int keyboard_next_press(int*, int*) { return 0; }
int platform_close_asked() { return 0; }
void desktop_copy_text(const std::string& text) { bench().clipboard = text; }
std::string desktop_pasted_text() { return bench().clipboard; }
