#pragma once
// Turns SDL's keyboard, mouse and game-controller events into the engine's input: keys by engine::Key, mouse
// buttons, the pointer and a touch that follows the left button while it is held, and the driving axes
// "Steering", "Throttle" and "Brake" from the arrow keys, WASD or a controller. Pointer positions are window
// coordinates with the origin at the top left, as the UI's rectangles use.
#include <SDL.h>

#include <array>
#include <optional>

#include "engine/input.h"

namespace desktop {

class InputMapper {
 public:
  static std::optional<engine::Key> keyFor(SDL_Keycode key);

  // Feeds one event. While `keyboardCaptured` (a text field is being edited) key presses stay away from the
  // game, except Return, which confirms the text; releases always pass, so that no key stays held.
  void handle(const SDL_Event& event, engine::Input& input, bool keyboardCaptured);

  // The pointer, for callers that drive it themselves (a play-test script); the same path as the mouse.
  void movePointer(engine::Vec2 to);
  void setButton(int button, bool down, engine::Input& input);

  // Once per frame, before the world steps: the pointer, the touch and the axes. While `pointerOnUi` (a
  // button or slider is being held) the left button works that control and touches nothing else: holding an
  // on-screen pedal or steering wheel must not also turn the camera.
  void beginFrame(engine::Input& input, bool pointerOnUi = false);

  engine::Vec2 pointer() const { return pointer_; }
  // Held now, or pressed and released again since the last frame, so that a quick click is not lost.
  bool buttonDown(int button) const;

 private:
  static constexpr int kButtons = 3;
  engine::Vec2 pointer_;
  std::array<bool, kButtons> held_{}, pressedSinceFrame_{};
  bool touching_ = false;
  engine::Vec2 lastTouch_;
  // Controller state from its events: left stick x, right and left triggers, in -1..1 and 0..1.
  float padSteer_ = 0, padThrottle_ = 0, padBrake_ = 0;
  // What this mapper wrote last, so that it writes an axis only when its own value changes and leaves
  // on-screen controls free to set the same axis in between.
  std::optional<float> lastSteer_, lastThrottle_, lastBrake_;
};

}  // namespace desktop
