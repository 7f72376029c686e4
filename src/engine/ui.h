#pragma once
// The user-interface model: canvases and the elements on them (labels, images, buttons, sliders, toggles and
// input fields), each with a layout rectangle in its canvas's reference units. Values and events live here;
// the front end draws them and feeds clicks, drags and typed text back in.
#include <string>

#include "engine/assets.h"
#include "engine/event.h"
#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"

namespace engine {

class Canvas : public Component {
 public:
  // The layout's reference size; the front end scales it to the window.
  Vec2 referenceSize{1280, 720};
  int sortOrder = 0;
  static void reflect(ClassBuilder<Canvas>& c);
};

class UiElement : public Component {
 public:
  Rect rect;
  static void reflect(ClassBuilder<UiElement>& c);
  // The canvas this element is drawn on: the nearest one above it.
  Canvas* canvas() const { return object().componentInParent<Canvas>(); }
};

class Label : public UiElement {
 public:
  std::string text;
  float fontSize = 24;
  Color color{1, 1, 1, 1};
  // "left", "center" or "right".
  std::string alignment = "center";

  void setText(std::string t) { text = std::move(t); }
  static void reflect(ClassBuilder<Label>& c);
};

class Image : public UiElement {
 public:
  Color color{1, 1, 1, 1};
  std::shared_ptr<const Sprite> sprite;
  float fillAmount = 1.0f;
  // "horizontal" fills from the left edge; "radial" fills a ring clockwise from `fillOrigin`, degrees
  // clockwise from the top, and a fill of 1 closes the ring.
  std::string fillMethod = "horizontal";
  float fillOrigin = 0;
  static void reflect(ClassBuilder<Image>& c);
};

class Button : public UiElement {
 public:
  // A button the player cannot use yet (a level not reached) is drawn dimmed, with a lock.
  bool interactable = true;
  // A choice button that stands for the choice in force (the chosen map, mode or level) is drawn marked.
  bool selected = false;
  Color color{0.2f, 0.2f, 0.25f, 0.9f};
  Event<> onClick;

  // A click from the player: ignored while the button is not interactable or not shown.
  void click();
  // The player holding the button down, with the pointer's place across it (0..1 from the top left). The
  // front end reports a hold in every frame it lasts, so a button it stops reporting (let go, hidden, made
  // not interactable) is no longer held.
  void hold(Vec2 point);
  bool held() const;
  Vec2 holdPoint() const { return holdPoint_; }
  static void reflect(ClassBuilder<Button>& c);

 private:
  uint64_t heldFrame_ = 0;
  bool everHeld_ = false;
  Vec2 holdPoint_;
};

class Slider : public UiElement {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded for whole numbers); listeners hear of it only when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v) { value_ = normalize(v); }
  void setMinValue(float v);
  void setMaxValue(float v);
  static void reflect(ClassBuilder<Slider>& c);

 private:
  float normalize(float v) const;
  float value_ = 0;
};

class Toggle : public UiElement {
 public:
  bool interactable = true;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }
  static void reflect(ClassBuilder<Toggle>& c);

 private:
  bool isOn_ = false;
};

class InputField : public UiElement {
 public:
  std::string text;
  std::string placeholder;
  // Shown as dots.
  bool password = false;
  bool interactable = true;
  Event<std::string> onValueChanged;

  // Typed text from the player.
  void type(const std::string& t);
  void setText(std::string t) { text = std::move(t); }
  static void reflect(ClassBuilder<InputField>& c);
};

}  // namespace engine
