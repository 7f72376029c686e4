#pragma once
// The player's input as the game reads it in a frame: keys held and pressed this frame, mouse buttons,
// touches and the pointer. The front end (or a play-test script) feeds it; the world clears the per-frame
// flags after each frame.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class Key {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Backslash,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5
};

// Key names as scene files and scripts write them ("LeftArrow", "R", "Return").
std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key k);

struct Touch {
  int id = 0;
  Vec2 position;
  Vec2 deltaPosition;
  bool moved = false;
};

class Input {
 public:
  bool key(Key k) const { return held_.count(k) > 0; }
  bool keyDown(Key k) const { return down_.count(k) > 0; }
  bool keyUp(Key k) const { return up_.count(k) > 0; }
  bool mouseButton(int b) const { return mouseHeld_.count(b) > 0; }
  bool mouseButtonDown(int b) const { return mouseDown_.count(b) > 0; }
  bool anyKey() const { return !held_.empty() || !mouseHeld_.empty(); }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  Vec2 pointerPosition() const { return pointer_; }
  Vec2 pointerDelta() const { return pointerDelta_; }
  // Whether the pointer was over an interface element that takes it (or one was being dragged) when the
  // interface was last drawn; a drag that starts there is the interface's, not the world's.
  bool pointerOverUi() const { return pointerOverUi_; }
  void setPointerOverUi(bool over) { pointerOverUi_ = over; }
  // Steering, throttle and brake in -1..1 from keys, pads or on-screen controls.
  float axis(std::string_view name) const;

  // Feeding.
  void pressKey(Key k) {
    if (held_.insert(k).second) down_.insert(k);
  }
  void releaseKey(Key k) {
    if (held_.erase(k)) up_.insert(k);
  }
  void pressMouse(int b) {
    if (mouseHeld_.insert(b).second) mouseDown_.insert(b);
  }
  void releaseMouse(int b) { mouseHeld_.erase(b); }
  void setTouches(std::vector<Touch> t) { touches_ = std::move(t); }
  void movePointer(Vec2 to) {
    pointerDelta_ = pointerDelta_ + (to - pointer_);
    pointer_ = to;
  }
  void setAxis(std::string name, float value);

  // The world clears the flags that hold for one frame only.
  void endFrame();

 private:
  std::set<Key> held_, down_, up_;
  std::set<int> mouseHeld_, mouseDown_;
  std::vector<Touch> touches_;
  Vec2 pointer_, pointerDelta_;
  bool pointerOverUi_ = false;
  std::vector<std::pair<std::string, float>> axes_;
};

}  // namespace engine
