/*
 * Runs a browsable shop list whose index, count, key table and selection key are supplied by the
 * derived screen through virtual methods. Each frame redraws the entry at the browsed index, then
 * handles the arrow keys and refreshes the balance and bars. Buying and selecting write to the
 * stored preferences; Load and BackFunc return to the stored selection.
 */
#include "game/garage/catalogue_screen.h"

#include <algorithm>
#include <string>

#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"
#include "game/screen_text.h"

namespace game {

void CatalogueScreen::onStart() {
  total() = static_cast<int>(car.size());
  if (inList(browsed())) {
    const Cars& shown = car[static_cast<size_t>(browsed())];
    setText(CarName, shown.name);
    setText(CarName2, shown.name);
    setText(CarPrice, priceText(shown.price));
  }
  Load();
}

void CatalogueScreen::onFrame() {
  // A reference to the derived screen's own field, so the key handling below changes it too.
  int& index = browsed();
  showOnly(index);

  std::span<const std::string_view> table = names();
  if (inList(index) && index < static_cast<int>(table.size())) {
    // The fixed table, not the entry's own name: a mistyped entry still reads the right key.
    showOwnership(prefs().getInt(table[static_cast<size_t>(index)], 0), car[static_cast<size_t>(index)].price,
                  {Locked, CarPrice, Buy, Select});
  }
  if (inList(index)) {
    setText(CarName, car[static_cast<size_t>(index)].name);
    setText(CarName2, car[static_cast<size_t>(index)].name);
  }

  const engine::Input& input = world().input();
  // Keys are read after the entry is drawn: the object and names follow on the next frame, while
  // the bars already ease toward the new entry.
  if (input.keyDown(engine::Key::LeftArrow)) Previous();
  if (input.keyDown(engine::Key::RightArrow)) Next();

  Money = prefs().getInt("Money", 0);
  if (engine::Label* label = balanceLabel()) label->setText(priceText(Money));

  if (inList(browsed()))
    easeStats(car[static_cast<size_t>(browsed())], time().deltaTime(), CarTorqueUI, CarHpUI, CarBrakeUI);
}

void CatalogueScreen::Load() {
  browsed() = storedSelection();
  for (Cars& entry : car) entry.Unlocked = prefs().getInt(entry.name, 0) == 1;
}

void CatalogueScreen::Next() {
  if (total() <= 0) return;
  // With 3 entries the index runs 0, 1, 2 and back to 0; Previous runs the other way.
  browsed() = browsed() >= total() - 1 ? 0 : browsed() + 1;
}

void CatalogueScreen::Previous() {
  if (total() <= 0) return;
  browsed() = browsed() <= 0 ? total() - 1 : browsed() - 1;
}

void CatalogueScreen::BuyFunc() {
  if (!inList(browsed())) return;
  Cars& entry = car[static_cast<size_t>(browsed())];
  std::optional<int32_t> balance = chargeBalance(prefs(), entry.price);
  // An empty result means the charge was refused, so the purchase ends before ownership is
  // touched.
  if (!balance) {
    switchObject(NotMoney, true);
    return;
  }
  Money = *balance;
  entry.Unlocked = true;
  prefs().setInt(entry.name, 1);
  // One flush for the balance and the ownership: a process killed now keeps both or neither.
  prefs().flush();
  switchObject(Buy, false);
  switchObject(Select, true);
}

void CatalogueScreen::SelectFunc() {
  prefs().setInt(selectionKey(), browsed());
  showOnly(browsed());
}

void CatalogueScreen::BackFunc() {
  browsed() = storedSelection();
  showOnly(browsed());
}

int CatalogueScreen::storedSelection() const {
  int stored = prefs().getInt(selectionKey(), 0);
  // This checks the entry list alone, so onFrame tests the key table's length separately.
  return inList(stored) ? stored : 0;
}

void CatalogueScreen::showOnly(int index) {
  for (Cars& entry : car) switchObject(entry.carObj, false);
  if (inList(index)) switchObject(car[static_cast<size_t>(index)].carObj, true);
}

}  // namespace game
