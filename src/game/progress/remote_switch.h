#pragma once
// The operator's remote switch and website link, both read once from the root of the cloud database: a
// boolean under the component's cloudKey shows or hides its targetObject, and "websiteURL" is the address its
// website button opens. CloudAuthManager and CloudBooleanActivator both run these reads; each keeps the
// fields cloudKey, targetObject, fallbackURL and websiteURL itself, since scene files set them.
#include <optional>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/world.h"
#include "services/database/tree_database.h"

namespace game {

class RemoteSwitch {
 public:
  // Shows or hides owner.targetObject by the boolean under owner.cloudKey.
  template <class C>
  static void fetchFlag(C& owner, const std::optional<services::DatabaseRef>& root);
  // Sets owner.websiteURL to the remote address, or to owner.fallbackURL when it cannot be read.
  template <class C>
  static void fetchLink(C& owner, const std::optional<services::DatabaseRef>& root);
  static void openWebsite(engine::World& world, const std::string& websiteURL);

  // "True" or "False" in any letter case; nothing else.
  static std::optional<bool> parseBool(std::string_view text);

 private:
  static void applyFlag(engine::Log& log, engine::SceneObject* target, const std::string& key,
                        const services::Task<services::Snapshot>& read);
  static std::string linkFrom(engine::Log& log, const std::string& fallbackURL,
                              const services::Task<services::Snapshot>& read);
};

template <class C>
void RemoteSwitch::fetchFlag(C& owner, const std::optional<services::DatabaseRef>& root) {
  engine::Log& log = owner.world().log();
  if (!root) {
    log.error("Cloud database reference is not initialized.");
    return;
  }
  if (!owner.targetObject) {
    log.error("Target object is not assigned!");
    return;
  }
  engine::Ref<C> self(&owner);
  std::string key = owner.cloudKey;
  root->child(key).get().thenOnMain(owner.world().mainThread(),
                                    [self, key](const services::Task<services::Snapshot>& read) {
                                      if (!self) return;
                                      applyFlag(self->world().log(), self->targetObject.get(), key, read);
                                    });
}

template <class C>
void RemoteSwitch::fetchLink(C& owner, const std::optional<services::DatabaseRef>& root) {
  engine::Ref<C> self(&owner);
  auto read = root ? root->child("websiteURL").get()
                   : services::Task<services::Snapshot>::failedWith("no database reference");
  read.thenOnMain(owner.world().mainThread(), [self](const services::Task<services::Snapshot>& done) {
    if (!self) return;
    self->websiteURL = linkFrom(self->world().log(), self->fallbackURL, done);
  });
}

}  // namespace game
