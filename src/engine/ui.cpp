/*
 * Lists the fields of the UI components for reflection and carries out the state changes of
 * buttons, sliders, toggles and input fields. The value setters ignore a value equal to the
 * current one and store a new one before firing their event, so a listener that reads the control
 * back sees the new state.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

void Canvas::reflect(ClassBuilder<Canvas>& c) {
  c.field("referenceSize", &Canvas::referenceSize).field("sortOrder", &Canvas::sortOrder);
}

void UiElement::reflect(ClassBuilder<UiElement>& c) {
  c.field("rect", &UiElement::rect);
}

void Label::reflect(ClassBuilder<Label>& c) {
  c.inherits<UiElement>()
      .field("text", &Label::text)
      .field("fontSize", &Label::fontSize)
      .field("color", &Label::color)
      .field("alignment", &Label::alignment);
}

void Image::reflect(ClassBuilder<Image>& c) {
  c.inherits<UiElement>()
      .field("color", &Image::color)
      .field("sprite", &Image::sprite)
      .field("fillAmount", &Image::fillAmount)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin);
}

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.fire();
}

// Marks the button as held for the current frame only; a lasting press must call this every frame.
// The point is clamped per axis, so (1.2, -0.5) becomes (1, 0).
void Button::hold(Vec2 point) {
  if (!interactable || !isActiveAndEnabled()) return;
  everHeld_ = true;
  heldFrame_ = world().time().frameCount();
  holdPoint_ = {clamp01(point.x), clamp01(point.y)};
}

bool Button::held() const {
  // everHeld_ keeps a button never held from matching on the frame number alone. Disabling the
  // button ends the hold within the same frame.
  return everHeld_ && heldFrame_ == world().time().frameCount() && interactable && isActiveAndEnabled();
}

void Button::reflect(ClassBuilder<Button>& c) {
  c.inherits<UiElement>()
      .field("interactable", &Button::interactable)
      .field("selected", &Button::selected)
      .field("color", &Button::color)
      .field("onClick", &Button::onClick);
}

float Slider::normalize(float v) const {
  // Sorting the bounds lets minValue exceed maxValue; std::clamp requires them in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float v) {
  float n = normalize(v);
  if (n == value_) return;
  value_ = n;
  onValueChanged.fire(value_);
}

void Slider::setMinValue(float v) {
  minValue = v;
  // Fits the current value to the new bound: raising the minimum from 0 to 5 turns a value of 3
  // into 5 and fires onValueChanged.
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  maxValue = v;
  setValue(value_);
}

void Slider::reflect(ClassBuilder<Slider>& c) {
  c.inherits<UiElement>()
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("value", &Slider::value_)
      .field("onValueChanged", &Slider::onValueChanged);
}

// Does not look at interactable, so code can switch a toggle the player cannot.
void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.fire(on);
}

void Toggle::reflect(ClassBuilder<Toggle>& c) {
  c.inherits<UiElement>()
      .field("interactable", &Toggle::interactable)
      .field("isOn", &Toggle::isOn_)
      .field("onValueChanged", &Toggle::onValueChanged);
}

// Replaces the whole text; nothing is appended.
void InputField::type(const std::string& t) {
  if (!interactable || !isActiveAndEnabled()) return;
  if (t == text) return;
  text = t;
  onValueChanged.fire(text);
}

void InputField::reflect(ClassBuilder<InputField>& c) {
  c.inherits<UiElement>()
      .field("text", &InputField::text)
      .field("placeholder", &InputField::placeholder)
      .field("password", &InputField::password)
      .field("interactable", &InputField::interactable)
      .field("onValueChanged", &InputField::onValueChanged);
}

}  // namespace engine
