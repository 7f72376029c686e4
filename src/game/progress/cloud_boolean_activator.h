#pragma once
// The remote switch and website link for a scene without an account panel: once the cloud services are
// ready, shows or hides targetObject by the boolean under cloudKey and reads the website address.
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "services/database/tree_database.h"

namespace services {
class AccountService;
}

namespace game {

class CloudBooleanActivator : public engine::Behaviour {
 public:
  std::string cloudKey = "updateNotification";
  engine::Ref<engine::SceneObject> targetObject;
  std::string fallbackURL;
  // Empty until the link fetch has completed.
  std::string websiteURL;
  std::optional<services::DatabaseRef> databaseReference;

  void onStart() override;
  void OpenWebsite();

  static void reflect(engine::ClassBuilder<CloudBooleanActivator>& c);

 private:
  engine::Routine startCloud(services::AccountService& account);
};

}  // namespace game
