// The contact sheet: every built-in picture at four times its size on one image, its number
// written under it, so an artist can review the whole set at a glance.
#pragma once

#include "tools/assetgen/canvas.h"

Image contact_sheet();
