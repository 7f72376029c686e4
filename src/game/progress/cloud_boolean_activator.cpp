#include "game/progress/cloud_boolean_activator.h"

#include "engine/reflection.h"
#include "engine/world.h"
#include "game/progress/remote_switch.h"
#include "services/account/account_service.h"

namespace game {

void CloudBooleanActivator::reflect(engine::ClassBuilder<CloudBooleanActivator>& c) {
  c.field("cloudKey", &CloudBooleanActivator::cloudKey)
      .field("targetObject", &CloudBooleanActivator::targetObject)
      .field("fallbackURL", &CloudBooleanActivator::fallbackURL)
      .field("websiteURL", &CloudBooleanActivator::websiteURL)
      .method("OpenWebsite", &CloudBooleanActivator::OpenWebsite);
}

void CloudBooleanActivator::onStart() {
  if (!targetObject) {
    log().error("Target object is not assigned!");
    return;
  }
  auto* account = world().service<services::AccountService>();
  if (!account) {
    log().error("Could not resolve all cloud dependencies: no account service");
    return;
  }
  engine::Ref<CloudBooleanActivator> self(this);
  account->checkDependencies().thenOnMain(
      world().mainThread(), [self](const services::Task<services::DependencyStatus>& check) {
        if (!self || !check.succeeded()) return;
        if (check.value() != services::DependencyStatus::Available) {
          self->log().error(std::string("Could not resolve all cloud dependencies: ") +
                            services::dependencyStatusName(check.value()));
          return;
        }
        auto* database = self->world().service<services::TreeDatabase>();
        if (!database) {
          self->log().error("Could not resolve all cloud dependencies: no database");
          return;
        }
        self->databaseReference = database->root();
        self->log().info("Cloud services initialized successfully.");
        RemoteSwitch::fetchFlag(*self, self->databaseReference);
        RemoteSwitch::fetchLink(*self, self->databaseReference);
      });
}

void CloudBooleanActivator::OpenWebsite() {
  RemoteSwitch::openWebsite(world(), websiteURL);
}

}  // namespace game
