/*
 * Collects SDL events into engine input. Keys and mouse buttons go to the engine as their events
 * arrive, while the pointer, touch and driving axes are kept here and written by beginFrame(). A
 * frame therefore feeds its events to handle() first, reads buttonDown() if it needs quick clicks,
 * and then calls beginFrame(), which forgets them.
 */
#include "desktop/input_mapper.h"

#include <cmath>

namespace desktop {

using engine::Key;

namespace {

constexpr float kStickDeadZone = 0.15f;

// Scales to -1..1. The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
// Raw 4000 gives about 0.12, inside the dead zone, so a stick at rest does not steer; 5000 gives
// about 0.15 and passes unscaled.
float stick(Sint16 raw) {
  float v = static_cast<float>(raw) / 32767.0f;
  if (v < -1) v = -1;
  if (std::fabs(v) < kStickDeadZone) return 0;
  return v;
}

// SDL numbers the middle button before the right one, the engine side after it. Other buttons give
// -1, which setButton() ignores.
int buttonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

std::optional<Key> padKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Return;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

// An empty `last` forces the first write, even of 0. After that an unchanged value is not written
// again.
void writeAxis(engine::Input& input, const char* name, float value, std::optional<float>& last) {
  if (last && *last == value) return;
  input.setAxis(name, value);
  last = value;
}

}  // namespace

std::optional<Key> InputMapper::keyFor(SDL_Keycode key) {
  // Offsets into the enum, so Key must list A to Z in sequence, and likewise the digits and F1 to
  // F5 below: SDLK_c becomes Key::A + 2.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F5) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSLASH:
      return Key::Backslash;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return std::nullopt;
  }
}

void InputMapper::handle(const SDL_Event& e, engine::Input& input, bool keyboardCaptured) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // The system's key repeat is not a new press.
      if (e.key.repeat) return;
      // Return confirms what was typed into a field, so it reaches the game even then.
      if (keyboardCaptured && e.key.keysym.sym != SDLK_RETURN && e.key.keysym.sym != SDLK_KP_ENTER) return;
      if (auto k = keyFor(e.key.keysym.sym)) input.pressKey(*k);
      return;
    case SDL_KEYUP:
      if (auto k = keyFor(e.key.keysym.sym)) input.releaseKey(*k);
      return;
    case SDL_MOUSEMOTION:
      movePointer({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The position goes first, so the press belongs to where it happened even if no motion event
      // came before it.
      movePointer({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      setButton(buttonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, input);
      return;
    case SDL_CONTROLLERAXISMOTION:
      // Only stored here; beginFrame() weighs these values against the keys.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padSteer_ = stick(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) padThrottle_ = stick(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) padBrake_ = stick(e.caxis.value);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto k = padKey(e.cbutton.button)) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
          input.pressKey(*k);
        else
          input.releaseKey(*k);
      }
      return;
    default:
      return;
  }
}

void InputMapper::movePointer(engine::Vec2 to) {
  pointer_ = to;
}

void InputMapper::setButton(int button, bool down, engine::Input& input) {
  // Also guards the array indexing below against the -1 of an unmapped button.
  if (button < 0 || button >= kButtons) return;
  auto i = static_cast<size_t>(button);
  if (down) {
    // Noted on the change from up to down, so a release before the next frame does not erase the
    // click.
    if (!held_[i]) pressedSinceFrame_[i] = true;
    held_[i] = true;
    input.pressMouse(button);
  } else {
    held_[i] = false;
    input.releaseMouse(button);
  }
}

bool InputMapper::buttonDown(int button) const {
  if (button < 0 || button >= kButtons) return false;
  auto i = static_cast<size_t>(button);
  return held_[i] || pressedSinceFrame_[i];
}

void InputMapper::beginFrame(engine::Input& input, bool pointerOnUi) {
  input.movePointer(pointer_);
  if (buttonDown(0) && !pointerOnUi) {
    engine::Touch t;
    t.position = pointer_;
    // The first frame of a touch has no previous position and reports no movement. Later, a
    // pointer going from (100, 50) to (104, 50) gives (4, 0).
    t.deltaPosition = touching_ ? pointer_ - lastTouch_ : engine::Vec2{};
    t.moved = t.deltaPosition.x != 0 || t.deltaPosition.y != 0;
    input.setTouches({t});
    touching_ = true;
    lastTouch_ = pointer_;
  } else if (touching_) {
    // An empty list is sent once, when the button is released or a UI control takes the pointer.
    input.setTouches({});
    touching_ = false;
  }
  // After buttonDown() above has used it; from here a released button reads as up.
  pressedSinceFrame_ = {};

  auto held = [&](Key a, Key b) { return input.key(a) || input.key(b); };
  // 1 for right, -1 for left, 0 for both or neither.
  float steer = (held(Key::RightArrow, Key::D) ? 1.0f : 0.0f) - (held(Key::LeftArrow, Key::A) ? 1.0f : 0.0f);
  float throttle = held(Key::UpArrow, Key::W) ? 1.0f : 0.0f;
  float brake = held(Key::DownArrow, Key::S) ? 1.0f : 0.0f;
  // Keys win over the controller while any of them is held.
  writeAxis(input, "Steering", steer != 0 ? steer : padSteer_, lastSteer_);
  writeAxis(input, "Throttle", throttle != 0 ? throttle : padThrottle_, lastThrottle_);
  writeAxis(input, "Brake", brake != 0 ? brake : padBrake_, lastBrake_);
}

}  // namespace desktop
