// The page's replays play through from start to end: the viewer's pause, steps and seeking are
// the window's for now, so the page's main loop has nothing to do between two passes.
#include "platform/platform.h"

void platform_between_passes() {}
