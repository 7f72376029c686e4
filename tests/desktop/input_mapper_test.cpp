/*
 * Feeds hand-built SDL events to an InputMapper and checks what engine::Input then reports, with
 * no window or device. Events go in through handle(), which updates keys at once; beginFrame()
 * then brings the axes and touches up to date, and endFrame() closes the frame so that presses and
 * movement do not count twice. Held keys and buttons live on between frames, so each test and each
 * row of the axes table starts with a new mapper and input.
 */
#include "desktop/input_mapper.h"

#include <gtest/gtest.h>

using desktop::InputMapper;
using engine::Key;

namespace {

// `repeat` marks the presses a keyboard sends by itself while a key is held down.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event mouseButton(int x, int y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Only the position is filled in; SDL's relative movement stays zero, so the deltas expected below
// have to come from the positions.
SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// `value` is SDL's raw axis reading: -32768 to 32767 for a stick, 0 to 32767 for a trigger.
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event padButton(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

TEST(InputMapper, KeysMapToTheEngineKeys) {
  // Two SDL keys may share an engine key, as both Enter keys do; nullopt marks keys that the
  // engine has no use for.
  const std::pair<SDL_Keycode, std::optional<Key>> cases[] = {
      {SDLK_a, Key::A},
      {SDLK_z, Key::Z},
      {SDLK_0, Key::Alpha0},
      {SDLK_9, Key::Alpha9},
      {SDLK_LEFT, Key::LeftArrow},
      {SDLK_RIGHT, Key::RightArrow},
      {SDLK_UP, Key::UpArrow},
      {SDLK_DOWN, Key::DownArrow},
      {SDLK_SPACE, Key::Space},
      {SDLK_RETURN, Key::Return},
      {SDLK_KP_ENTER, Key::Return},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_TAB, Key::Tab},
      {SDLK_BACKSLASH, Key::Backslash},
      {SDLK_LSHIFT, Key::LeftShift},
      {SDLK_RSHIFT, Key::RightShift},
      {SDLK_LCTRL, Key::LeftControl},
      {SDLK_RCTRL, Key::RightControl},
      {SDLK_LALT, Key::LeftAlt},
      {SDLK_RALT, Key::RightAlt},
      {SDLK_F1, Key::F1},
      {SDLK_F5, Key::F5},
      {SDLK_F6, std::nullopt},
      {SDLK_F11, std::nullopt},
      {SDLK_KP_5, std::nullopt},
  };
  for (auto [sdl, key] : cases) {
    SCOPED_TRACE(SDL_GetKeyName(sdl));
    EXPECT_EQ(InputMapper::keyFor(sdl), key);
  }
}

TEST(InputMapper, ArrowsWasdAndAControllerFillTheDrivingAxes) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    float steering, throttle, brake;
  };
  // Controller values are divided by 32767 and not rescaled after the dead zone: 16384 gives about
  // 0.5 and 8192 about 0.25. A stick at 2000, about 0.06, counts as centred. With the stick fully
  // left and D held the steering is 1, not a sum of 0, so keys replace the stick.
  const Case cases[] = {
      {"nothing", {}, 0, 0, 0},
      {"up and left arrows", {keyEvent(SDLK_UP, true), keyEvent(SDLK_LEFT, true)}, -1, 1, 0},
      {"W and D", {keyEvent(SDLK_w, true), keyEvent(SDLK_d, true)}, 1, 1, 0},
      {"S brakes", {keyEvent(SDLK_s, true)}, 0, 0, 1},
      {"left and right cancel", {keyEvent(SDLK_LEFT, true), keyEvent(SDLK_RIGHT, true)}, 0, 0, 0},
      {"released again", {keyEvent(SDLK_UP, true), keyEvent(SDLK_UP, false)}, 0, 0, 0},
      {"controller",
       {padAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384), padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
        padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8192)},
       16384 / 32767.0f,
       1,
       8192 / 32767.0f},
      {"stick inside its dead zone", {padAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000)}, 0, 0, 0},
      {"a held key wins over the stick",
       {padAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768), keyEvent(SDLK_d, true)},
       1,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputMapper mapper;
    engine::Input input;
    // The last argument says whether a text field has the keyboard; here none has.
    for (const auto& e : c.events) mapper.handle(e, input, false);
    // The axes are read only after this call, which sees all of the row's events together; that is
    // how left and right held at once cancel to 0.
    mapper.beginFrame(input);
    EXPECT_FLOAT_EQ(input.axis("Steering"), c.steering);
    EXPECT_FLOAT_EQ(input.axis("Throttle"), c.throttle);
    EXPECT_FLOAT_EQ(input.axis("Brake"), c.brake);
  }
}

TEST(InputMapper, KeysTypedIntoATextFieldDoNotReachTheGame) {
  InputMapper mapper;
  engine::Input input;
  mapper.handle(keyEvent(SDLK_UP, true), input, false);
  // Same kind of press as the one before, but now a text field has the keyboard, so W must stay
  // up.
  mapper.handle(keyEvent(SDLK_w, true), input, true);
  mapper.beginFrame(input);
  EXPECT_TRUE(input.key(Key::UpArrow));
  EXPECT_FALSE(input.key(Key::W));
  // A key held before the field took the keyboard still lets go, or the car would drive on.
  mapper.handle(keyEvent(SDLK_UP, false), input, true);
  mapper.beginFrame(input);
  EXPECT_FALSE(input.key(Key::UpArrow));
  EXPECT_FLOAT_EQ(input.axis("Throttle"), 0);
  // Return confirms the field's text, so the game hears it.
  mapper.handle(keyEvent(SDLK_RETURN, true), input, true);
  mapper.beginFrame(input);
  EXPECT_TRUE(input.keyDown(Key::Return));
  mapper.handle(keyEvent(SDLK_RETURN, false), input, true);
  // Auto-repeat is not a new press.
  input.endFrame();
  // The endFrame() calls on both sides matter: the first clears the presses made above, the second
  // turns A from just pressed into merely held. Only then does keyDown() tell whether the repeat
  // was taken for a new press.
  mapper.handle(keyEvent(SDLK_a, true), input, false);
  input.endFrame();
  mapper.handle(keyEvent(SDLK_a, true, true), input, false);
  EXPECT_TRUE(input.key(Key::A));
  EXPECT_FALSE(input.keyDown(Key::A));
}

TEST(InputMapper, ControllerButtonsActAsReturnAndEscape) {
  InputMapper mapper;
  engine::Input input;
  mapper.handle(padButton(SDL_CONTROLLER_BUTTON_A, true), input, false);
  mapper.handle(padButton(SDL_CONTROLLER_BUTTON_B, true), input, false);
  // Read without a beginFrame(): controller buttons, like keys, reach the input within handle().
  EXPECT_TRUE(input.keyDown(Key::Return));
  EXPECT_TRUE(input.keyDown(Key::Escape));
  // Letting go of one button must release its own key and leave the other held.
  mapper.handle(padButton(SDL_CONTROLLER_BUTTON_A, false), input, false);
  EXPECT_FALSE(input.key(Key::Return));
  EXPECT_TRUE(input.key(Key::Escape));
}

TEST(InputMapper, AMouseDragIsATouchWithItsMovement) {
  InputMapper mapper;
  engine::Input input;
  // Moving with no button held places the pointer but makes no touch.
  mapper.handle(mouseMotion(100, 50), input, false);
  mapper.beginFrame(input);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.pointerPosition(), (engine::Vec2{100, 50}));
  input.endFrame();

  mapper.handle(mouseButton(100, 50, true), input, false);
  mapper.beginFrame(input);
  EXPECT_TRUE(input.mouseButtonDown(0));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).position, (engine::Vec2{100, 50}));
  // The press came where the pointer already was, so the touch starts without movement.
  EXPECT_FALSE(input.touch(0).moved);
  input.endFrame();

  // Two motions in one frame add up: from (100, 50) by way of (110, 45) to (130, 40) is (30, -10),
  // not just the last step of (20, -5).
  mapper.handle(mouseMotion(110, 45), input, false);
  mapper.handle(mouseMotion(130, 40), input, false);
  mapper.beginFrame(input);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).deltaPosition, (engine::Vec2{30, -10}));
  EXPECT_TRUE(input.touch(0).moved);
  EXPECT_EQ(input.pointerDelta(), (engine::Vec2{30, -10}));
  input.endFrame();

  // A frame without events keeps the touch, as the button is still held, but its movement must not
  // carry over.
  mapper.beginFrame(input);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_FALSE(input.touch(0).moved);
  input.endFrame();

  mapper.handle(mouseButton(130, 40, false), input, false);
  mapper.beginFrame(input);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.mouseButton(0));
}

TEST(InputMapper, ADragThatHoldsAnOnScreenControlIsNoTouch) {
  InputMapper mapper;
  engine::Input input;
  // In the frame of the press the UI has not claimed the pointer yet, so this still counts as a
  // touch.
  mapper.handle(mouseButton(100, 600, true), input, false);
  mapper.beginFrame(input);
  ASSERT_EQ(input.touchCount(), 1);
  input.endFrame();
  // From the next frame the UI holds the pointer (a pedal, the steering wheel): the camera is not dragged.
  mapper.handle(mouseMotion(160, 600), input, false);
  // The second argument says that the UI holds the pointer. It takes away the touch but not the
  // mouse button, which the test still sees held below.
  mapper.beginFrame(input, true);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.mouseButton(0));
  input.endFrame();
  // Further movement must not bring the touch back while the UI keeps its hold.
  mapper.handle(mouseMotion(200, 600), input, false);
  mapper.beginFrame(input, true);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputMapper, AClickShorterThanAFrameStillCounts) {
  InputMapper mapper;
  engine::Input input;
  mapper.handle(mouseButton(20, 30, true), input, false);
  // The release arrives before any beginFrame(), so the mapper has to remember the press; going by
  // the button's present state alone would lose the click.
  mapper.handle(mouseButton(20, 30, false), input, false);
  EXPECT_TRUE(mapper.buttonDown(0));
  mapper.beginFrame(input);
  EXPECT_TRUE(input.mouseButtonDown(0));
  EXPECT_EQ(input.touchCount(), 1);
  input.endFrame();
  // One beginFrame() uses the click up: the mapper no longer reports it, and the next frame has no
  // touch.
  EXPECT_FALSE(mapper.buttonDown(0));
  mapper.beginFrame(input);
  EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
