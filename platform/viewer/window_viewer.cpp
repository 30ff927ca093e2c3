#include "platform/platform.h"

void platform_between_passes() {}
