// Stand-in pictures: what the built-in pictures hold, for sprites whose picture is missing.
#pragma once

// Paints what the real pictures would hold into every sprite whose picture is not registered:
// the 20 x 20 ball disc at sprite columns 7-26 and rows 6-25, the top 8 rows of the paddles,
// and each brick inside a 1-pixel black frame. Bricks are repainted by every level load, so
// call this again after a reload.
void paint_stand_in_pictures();
