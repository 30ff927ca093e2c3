// Gamepads on SDL's game-controller layer, which names a pad's buttons and sticks by where they
// sit (south, west, left stick...) from its mapping database, whatever make the pad is. Every pad
// plugged in, before the game or during it, is opened; their buttons and sticks count together.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/input/steering.h"
#include "platform/sdl/sdl_devices.h"

namespace {

struct Pads {
  bool tried = false;  // the game-controller layer was asked for
  bool ready = false;
  std::vector<SDL_GameController*> open;
  bool tapped[SDL_CONTROLLER_BUTTON_MAX] = {};  // went down since the reading that looks at it
};

// The buttons a keyboard snapshot takes; the mouse reading takes the others.
const SDL_GameControllerButton SNAPSHOT_BUTTONS[] = {SDL_CONTROLLER_BUTTON_X,
                                                     SDL_CONTROLLER_BUTTON_Y,
                                                     SDL_CONTROLLER_BUTTON_START,
                                                     SDL_CONTROLLER_BUTTON_BACK,
                                                     SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                     SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
const SDL_GameControllerButton READING_BUTTONS[] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                    SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                    SDL_CONTROLLER_BUTTON_DPAD_DOWN};

Pads pads;

void open_pad(int device_index) {
  if (!SDL_IsGameController(device_index)) return;  // a joystick the database does not know
  SDL_GameController* pad = SDL_GameControllerOpen(device_index);
  if (!pad) return;
  if (std::find(pads.open.begin(), pads.open.end(), pad) != pads.open.end()) {
    SDL_GameControllerClose(pad);  // already ours: opening it again only counted it twice
    return;
  }
  pads.open.push_back(pad);
}

void close_pad(SDL_JoystickID instance) {
  for (auto it = pads.open.begin(); it != pads.open.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != instance) continue;
    SDL_GameControllerClose(*it);
    pads.open.erase(it);
    return;
  }
}

int further_from_centre(int a, int b) { return std::abs(b) > std::abs(a) ? b : a; }

// Every pad together; a press shorter than a reading counts as held in the next one.
PadReading pad_reading() {
  PadReading reading;
  reading.pads = int(pads.open.size());
  for (SDL_GameController* pad : pads.open) {
    const auto button = [pad](SDL_GameControllerButton which) {
      return SDL_GameControllerGetButton(pad, which) != 0 || pads.tapped[which];
    };
    reading.stick_x = further_from_centre(reading.stick_x, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    reading.stick_y = further_from_centre(reading.stick_y, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    reading.left |= button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    reading.right |= button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    reading.up |= button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    reading.down |= button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    reading.south |= button(SDL_CONTROLLER_BUTTON_A);
    reading.west |= button(SDL_CONTROLLER_BUTTON_X);
    reading.north |= button(SDL_CONTROLLER_BUTTON_Y);
    reading.start |= button(SDL_CONTROLLER_BUTTON_START);
    reading.back |= button(SDL_CONTROLLER_BUTTON_BACK);
    reading.left_shoulder |= button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    reading.right_shoulder |= button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  }
  return reading;
}

template <std::size_t N>
void forget_taps(const SDL_GameControllerButton (&buttons)[N]) {
  for (SDL_GameControllerButton which : buttons) pads.tapped[which] = false;
}

}  // namespace

void bring_up_pads() {
  if (pads.tried) return;
  pads.tried = true;
  // The pads already plugged in arrive as "added" events, like those plugged in later.
  pads.ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void take_pad_event(const SDL_Event& event) {
  if (!pads.ready) return;
  if (event.type == SDL_CONTROLLERDEVICEADDED) open_pad(event.cdevice.which);
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) close_pad(event.cdevice.which);
  if (event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
    pads.tapped[event.cbutton.button] = true;
}

bool pads_open() { return !pads.open.empty(); }

PadReading pads_at_snapshot() {
  const PadReading reading = pad_reading();
  forget_taps(SNAPSHOT_BUTTONS);
  return reading;
}

PadReading pads_at_mouse_reading() {
  const PadReading reading = pad_reading();
  forget_taps(READING_BUTTONS);
  return reading;
}
