// SDL's virtual joystick as a pad the game-controller layer knows: every axis and button of a
// standard controller, numbered as SDL numbers them, so SDL_JoystickSetVirtualAxis and
// SDL_JoystickSetVirtualButton take SDL_CONTROLLER_AXIS_* and SDL_CONTROLLER_BUTTON_* directly.
#pragma once

#include <SDL.h>

// Plugs one in; its device index, or -1 (SDL_GetError says why).
inline int attach_virtual_pad() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Manette virtuelle";
  return SDL_JoystickAttachVirtualEx(&desc);
}
