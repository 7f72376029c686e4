#pragma once
// The operator's remote switch and website link, both read once from the root of the cloud database: a
// boolean under the component's cloudKey shows or hides its targetObject, and "websiteURL" is the address its
// website button opens. CloudAuthManager and CloudBooleanActivator both run these reads; each keeps the
// fields cloudKey, targetObject, fallbackURL and websiteURL itself, since scene files set them. Each read is
// a routine of the owner, so its answer reaches the owner only while the owner is there and switched on.
#include <optional>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "services/database/tree_database.h"
#include "services/task_awaiter.h"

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
  template <class C>
  static engine::Routine readFlag(C& owner, services::DatabaseRef root);
  template <class C>
  static engine::Routine readLink(C& owner, std::optional<services::DatabaseRef> root);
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
  owner.startRoutine(readFlag(owner, *root));
}

template <class C>
void RemoteSwitch::fetchLink(C& owner, const std::optional<services::DatabaseRef>& root) {
  owner.startRoutine(readLink(owner, root));
}

// The key as it was asked for; the target as it is when the answer comes.
template <class C>
engine::Routine RemoteSwitch::readFlag(C& owner, services::DatabaseRef root) {
  const std::string key = owner.cloudKey;
  const auto read = co_await root.child(key).get();
  applyFlag(owner.world().log(), owner.targetObject.get(), key, read);
}

template <class C>
engine::Routine RemoteSwitch::readLink(C& owner, std::optional<services::DatabaseRef> root) {
  // Named before the wait: GCC 12 frees the temporaries of a conditional inside a co_await too early.
  const auto reading = root ? root->child("websiteURL").get()
                            : services::Task<services::Snapshot>::failedWith("no database reference");
  const auto read = co_await reading;
  owner.websiteURL = linkFrom(owner.world().log(), owner.fallbackURL, read);
}

}  // namespace game
