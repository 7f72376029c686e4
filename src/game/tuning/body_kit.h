#pragma once
// The body kit of one vehicle: seven part categories (front bumper, rear bumper, side skirt, hood, roof,
// spoiler, wheels), each a list of parts where part 0 is what the vehicle shows until another is fitted. A
// part is one object, a wheel set four that always switch together. The garage's records carry a price and
// an owned flag; the driving scene's records only the objects. Also the stored keys: ownership by the
// vehicle's name, the fitted part by its index.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"
#include "game/object_switch.h"

namespace engine {
class Prefs;
}

namespace game {

inline constexpr int kKitCategoryCount = 7;
inline constexpr int kKitWheels = 6;

struct KitCategory {
  // The part's object field in its record ("FrontBumper"); empty for the wheel sets.
  std::string_view partField;
  std::string_view ownershipInfix;
  std::string_view fittedSuffix;
};

inline constexpr std::array<KitCategory, kKitCategoryCount> kKitCategories = {{
    {"FrontBumper", "_FrontBumper_", "FrontBumperSelected"},
    {"RearBumper", "_RearBumper_", "RearBumperSelected"},
    {"SideSkirt", "_SideSkirt_", "SideSkirtSelected"},
    {"Hood", "_Hood_", "HoodSelected"},
    {"Roof", "_Roof_", "RoofSelected"},
    {"Spoiler", "_Spoiler_", "SpoilerSelected"},
    {"", "_Wheels_", "WheelSelected"},
}};

// "M3_RearBumper_2": 1 when the vehicle named M3 owns rear bumper 2.
std::string kitOwnershipKey(std::string_view carName, int category, int part);
// "3SpoilerSelected": the spoiler fitted to vehicle 3.
std::string kitFittedKey(int vehicle, int category);

template <int Category, bool Priced>
struct KitPart {
  engine::Ref<engine::SceneObject> object;
  int Price = 0;
  bool unlocked = false;
  static void reflect(engine::RecordBuilder<KitPart>& r);
};

template <bool Priced>
struct KitWheelSet {
  engine::Ref<engine::SceneObject> WheelFR, WheelRR, WheelFL, WheelRL;
  int Price = 0;
  bool unlocked = false;
  static void reflect(engine::RecordBuilder<KitWheelSet>& r);
};

template <bool Priced>
struct Kit {
  std::string CarName;
  std::vector<KitPart<0, Priced>> FrontBumpers;
  std::vector<KitPart<1, Priced>> RearBumpers;
  std::vector<KitPart<2, Priced>> SideSkirts;
  std::vector<KitPart<3, Priced>> Hoods;
  std::vector<KitPart<4, Priced>> Roofs;
  std::vector<KitPart<5, Priced>> spoilers;
  std::vector<KitWheelSet<Priced>> Wheels;

  static void reflect(engine::RecordBuilder<Kit>& r);

  // Calls f with the part list of a category (0 to 6); does nothing for any other index.
  template <class F>
  void withCategory(int category, F&& f) {
    switch (category) {
      case 0:
        f(FrontBumpers);
        break;
      case 1:
        f(RearBumpers);
        break;
      case 2:
        f(SideSkirts);
        break;
      case 3:
        f(Hoods);
        break;
      case 4:
        f(Roofs);
        break;
      case 5:
        f(spoilers);
        break;
      case kKitWheels:
        f(Wheels);
        break;
      default:
        break;
    }
  }

  int partCount(int category) {
    int count = 0;
    withCategory(category, [&](auto& parts) { count = static_cast<int>(parts.size()); });
    return count;
  }
  std::array<int, kKitCategoryCount> partCounts() {
    std::array<int, kKitCategoryCount> counts{};
    for (int category = 0; category < kKitCategoryCount; ++category)
      counts[static_cast<size_t>(category)] = partCount(category);
    return counts;
  }
};

// The seven selection fields of a component, in category order.
using KitSelection = std::array<int*, kKitCategoryCount>;

// Shows the selected part of every category and hides the rest: per single-object category every part off,
// then the selected one on; the wheel sets' front-left wheels off, then the front-right, rear-left and
// rear-right ones, then the selected set's four on. A selection outside its list shows no part.
template <bool Priced>
void showKit(Kit<Priced>& kit, const KitSelection& selected) {
  for (int category = 0; category < kKitWheels; ++category) {
    kit.withCategory(category, [&](auto& parts) {
      if constexpr (requires { parts[0].object; }) {
        for (auto& part : parts) switchObject(part.object, false);
        int s = *selected[static_cast<size_t>(category)];
        if (s >= 0 && s < static_cast<int>(parts.size()))
          switchObject(parts[static_cast<size_t>(s)].object, true);
      }
    });
  }
  for (auto wheel : {&KitWheelSet<Priced>::WheelFL, &KitWheelSet<Priced>::WheelFR,
                     &KitWheelSet<Priced>::WheelRL, &KitWheelSet<Priced>::WheelRR})
    for (auto& set : kit.Wheels) switchObject(set.*wheel, false);
  int s = *selected[kKitWheels];
  if (s >= 0 && s < static_cast<int>(kit.Wheels.size())) {
    auto& set = kit.Wheels[static_cast<size_t>(s)];
    for (auto* wheel : {&set.WheelFL, &set.WheelFR, &set.WheelRL, &set.WheelRR}) switchObject(*wheel, true);
  }
}

// Reads the seven fitted-part keys of a vehicle into the selection. A stored part that is not in its list
// (a damaged store, or a kit that lost parts in an update) reads as part 0, so the vehicle never shows an
// empty slot.
void readFittedParts(engine::Prefs& prefs, int vehicle, const std::array<int, kKitCategoryCount>& partCounts,
                     const KitSelection& selected);

}  // namespace game
