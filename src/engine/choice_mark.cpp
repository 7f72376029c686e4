/*
 * Compares, in every frame, the value in force with the one a button stands for and writes the
 * result to the button's selected flag, so nothing has to tell the marks that a choice changed.
 * The stored kind checks its text once at start and stays idle if that does not parse.
 */
#include "engine/choice_mark.h"

#include <charconv>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/render.h"
#include "engine/world.h"

namespace engine {

namespace {

void mark(const Ref<Button>& set, const Component& self, bool chosen) {
  // A button that is set wins over the one on the mark's own object; with neither, nothing
  // happens.
  if (Button* b = set ? set.get() : self.component<Button>()) b->selected = chosen;
}

template <class T>
bool parse(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, out);
  // The whole text must be used up: "3" is an int, "3.5" and an empty text are not.
  return error == std::errc() && at == end;
}

}  // namespace

void StoredChoiceMark::onStart() {
  int i = 0;
  float f = 0;
  usable_ =
      keyType == "string" || (keyType == "int" && parse(value, i)) || (keyType == "float" && parse(value, f));
  if (!usable_)
    log().error("StoredChoiceMark on '" + object().path() + "' cannot compare '" + value + "' as " + keyType +
                "; the button is never marked.");
}

bool StoredChoiceMark::stored() const {
  if (keyType == "string") return prefs().getString(key) == value;
  // A key of another type reads as the default, which the sentinel tells apart from every value a button
  // stands for.
  if (keyType == "int") {
    int v = 0;
    parse(value, v);
    // With value "2" the fallback is 3, so a key of another type gives 3 == 2 and no mark.
    return prefs().getInt(key, v + 1) == v;
  }
  float v = 0;
  parse(value, v);
  return prefs().getFloat(key, v + 1) == v;
}

void StoredChoiceMark::onFrame() {
  if (!usable_) return;
  mark(button, *this, prefs().hasKey(key) ? stored() : chosenWhenAbsent);
}

void StoredChoiceMark::reflect(ClassBuilder<StoredChoiceMark>& c) {
  c.field("button", &StoredChoiceMark::button)
      .field("key", &StoredChoiceMark::key)
      .field("keyType", &StoredChoiceMark::keyType)
      .field("value", &StoredChoiceMark::value)
      .field("chosenWhenAbsent", &StoredChoiceMark::chosenWhenAbsent);
}

void QualityChoiceMark::onFrame() {
  mark(button, *this, world().render().qualityLevel() == value);
}

void QualityChoiceMark::reflect(ClassBuilder<QualityChoiceMark>& c) {
  c.field("button", &QualityChoiceMark::button).field("value", &QualityChoiceMark::value);
}

}  // namespace engine
