/*
 * On start, checks for a target and an account service, waits for the dependency check, then takes
 * the database root and starts both remote reads. A step that finds something lacking ends the
 * sequence, so databaseReference stays empty and websiteURL keeps the value it had. OpenWebsite
 * uses whatever websiteURL holds when it is called.
 */
#include "game/progress/cloud_boolean_activator.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/progress/remote_switch.h"
#include "services/account/account_service.h"
#include "services/task_awaiter.h"

namespace game {

void CloudBooleanActivator::reflect(engine::ClassBuilder<CloudBooleanActivator>& c) {
  c.field("cloudKey", &CloudBooleanActivator::cloudKey)
      .field("targetObject", &CloudBooleanActivator::targetObject)
      .field("fallbackURL", &CloudBooleanActivator::fallbackURL)
      .field("websiteURL", &CloudBooleanActivator::websiteURL)
      .method("OpenWebsite", &CloudBooleanActivator::OpenWebsite);
}

void CloudBooleanActivator::onStart() {
  // Without a target nothing starts, so the website link is not fetched either.
  if (!targetObject) {
    log().error("Target object is not assigned!");
    return;
  }
  auto* account = world().service<services::AccountService>();
  if (!account) {
    log().error("Could not resolve all cloud dependencies: no account service");
    return;
  }
  startRoutine(startCloud(*account));
}

engine::Routine CloudBooleanActivator::startCloud(services::AccountService& account) {
  const auto check = co_await account.checkDependencies();
  // The status below is read only from a check that succeeded, so this test comes first.
  if (!check.succeeded()) co_return;
  if (check.value() != services::DependencyStatus::Available) {
    log().error(std::string("Could not resolve all cloud dependencies: ") +
                services::dependencyStatusName(check.value()));
    co_return;
  }
  // Looked up after the wait, so the pointer is current when root() is called.
  auto* database = world().service<services::TreeDatabase>();
  if (!database) {
    log().error("Could not resolve all cloud dependencies: no database");
    co_return;
  }
  databaseReference = database->root();
  log().info("Cloud services initialized successfully.");
  RemoteSwitch::fetchFlag(*this, databaseReference);
  RemoteSwitch::fetchLink(*this, databaseReference);
}

void CloudBooleanActivator::OpenWebsite() {
  RemoteSwitch::openWebsite(world(), websiteURL);
}

}  // namespace game
