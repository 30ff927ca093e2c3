// The credits' e-mail address: where players can write to about the game, shown on the title
// screen. Change it here and nowhere else.
#pragma once

constexpr const char* CREDITS_EMAIL = "pavolta@example.org";
