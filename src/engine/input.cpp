/*
 * Pairs keys with their names, keeps the named axes and clears the input state at the end of a
 * frame. The feeding calls build the state up, the game reads it, and endFrame then drops what
 * held for that frame only. Held keys and buttons, axis values and the pointer position carry over
 * until they are fed again.
 */
#include "engine/input.h"

#include <utility>

namespace engine {

namespace {
struct KeyNameEntry {
  Key key;
  const char* name;
};
// Both lookups below walk this table, so a key added to the enum needs a row here; without one
// keyFromName cannot find it and keyName gives "None". Names match exactly, case included: "r" is
// not found.
constexpr KeyNameEntry kKeyNames[] = {{Key::A, "A"},
                                      {Key::B, "B"},
                                      {Key::C, "C"},
                                      {Key::D, "D"},
                                      {Key::E, "E"},
                                      {Key::F, "F"},
                                      {Key::G, "G"},
                                      {Key::H, "H"},
                                      {Key::I, "I"},
                                      {Key::J, "J"},
                                      {Key::K, "K"},
                                      {Key::L, "L"},
                                      {Key::M, "M"},
                                      {Key::N, "N"},
                                      {Key::O, "O"},
                                      {Key::P, "P"},
                                      {Key::Q, "Q"},
                                      {Key::R, "R"},
                                      {Key::S, "S"},
                                      {Key::T, "T"},
                                      {Key::U, "U"},
                                      {Key::V, "V"},
                                      {Key::W, "W"},
                                      {Key::X, "X"},
                                      {Key::Y, "Y"},
                                      {Key::Z, "Z"},
                                      {Key::Alpha0, "Alpha0"},
                                      {Key::Alpha1, "Alpha1"},
                                      {Key::Alpha2, "Alpha2"},
                                      {Key::Alpha3, "Alpha3"},
                                      {Key::Alpha4, "Alpha4"},
                                      {Key::Alpha5, "Alpha5"},
                                      {Key::Alpha6, "Alpha6"},
                                      {Key::Alpha7, "Alpha7"},
                                      {Key::Alpha8, "Alpha8"},
                                      {Key::Alpha9, "Alpha9"},
                                      {Key::LeftArrow, "LeftArrow"},
                                      {Key::RightArrow, "RightArrow"},
                                      {Key::UpArrow, "UpArrow"},
                                      {Key::DownArrow, "DownArrow"},
                                      {Key::Space, "Space"},
                                      {Key::Return, "Return"},
                                      {Key::Escape, "Escape"},
                                      {Key::Backspace, "Backspace"},
                                      {Key::Tab, "Tab"},
                                      {Key::Backslash, "Backslash"},
                                      {Key::LeftShift, "LeftShift"},
                                      {Key::RightShift, "RightShift"},
                                      {Key::LeftControl, "LeftControl"},
                                      {Key::RightControl, "RightControl"},
                                      {Key::LeftAlt, "LeftAlt"},
                                      {Key::RightAlt, "RightAlt"},
                                      {Key::F1, "F1"},
                                      {Key::F2, "F2"},
                                      {Key::F3, "F3"},
                                      {Key::F4, "F4"},
                                      {Key::F5, "F5"},
                                      {Key::None, "None"}};
}  // namespace

// An empty result means an unknown name, which differs from the text "None": that has a row of its
// own and gives Key::None.
std::optional<Key> keyFromName(std::string_view name) {
  for (auto& e : kKeyNames)
    if (name == e.name) return e.key;
  return std::nullopt;
}

const char* keyName(Key k) {
  for (auto& e : kKeyNames)
    if (e.key == k) return e.name;
  return "None";
}

// An axis that was never set reads as 0, the same as one at rest.
float Input::axis(std::string_view name) const {
  for (auto& a : axes_)
    if (a.first == name) return a.second;
  return 0;
}

// Overwrites the entry of a known axis, so a name has one entry at most. The value stays until the
// next call, as endFrame does not reset it.
void Input::setAxis(std::string name, float value) {
  for (auto& a : axes_) {
    if (a.first == name) {
      a.second = value;
      return;
    }
  }
  axes_.emplace_back(std::move(name), value);
}

void Input::endFrame() {
  // held_ is left alone: a key kept down stays held, and pressKey flags it as down again only
  // after a release.
  down_.clear();
  up_.clear();
  mouseDown_.clear();
  // movePointer adds up its steps, so the sum has to restart here: moves from x 10 to 14 and on to
  // 20 give a delta of 10.
  pointerDelta_ = {};
  // The touches stay until setTouches replaces the list; only their movement is cleared, so a
  // resting finger stops counting as moved.
  for (auto& t : touches_) {
    t.deltaPosition = {};
    t.moved = false;
  }
}

}  // namespace engine
