#pragma once
// The player's optional e-mail account and the cloud copy of the progress: starts the account and database
// services, signs the player in again when the store remembers a session, offers create, sign-in, sign-out
// and delete, saves the cloud-saved keys to the account's record and restores them, and tells the outcome in
// the feedback label. It also runs the remote switch and website link when the services are ready.
//
// The password goes from its input field straight to the account service; it is never logged, shown or kept.
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "services/account/account_service.h"
#include "services/database/tree_database.h"

namespace game {

class CloudAuthManager : public engine::Behaviour {
 public:
  static constexpr const char* UserIdKey = "UserId";

  // The garage catalogue's reload, bound in the scene (CarSelector's Load); it re-reads the store after a
  // load.
  engine::Event<> Carselector;
  services::AccountService* auth = nullptr;
  std::optional<services::User> user;
  std::optional<services::DatabaseRef> dbReference;
  engine::Ref<engine::InputField> emailInputField;
  engine::Ref<engine::InputField> passwordInputField;
  engine::Ref<engine::Label> feedbackText;
  engine::Ref<engine::Label> UserIDtext;
  engine::Ref<engine::SceneObject> ProblemUI;
  engine::Ref<engine::SceneObject> CloudUI;
  engine::Ref<engine::SceneObject> LoginUI;
  std::string cloudKey = "updateNotification";
  engine::Ref<engine::SceneObject> targetObject;
  std::string fallbackURL;
  // Empty until the link fetch has completed.
  std::string websiteURL;

  void onStart() override;

  void CreateAccount();
  void Login();
  void Logout();
  void DeleteAccount();
  void SaveAllPrefs();
  void LoadAllPrefs();
  void OpenWebsite();
  // The save that follows a rewarded advert. It replaces the account's record, so it runs only while this
  // device and the record are known to agree; otherwise the reward stays on this device alone.
  void SaveAfterReward();

  static void reflect(engine::ClassBuilder<CloudAuthManager>& c);

 private:
  // Each waits for its service call and then tells the outcome.
  engine::Routine startCloud(services::AccountService& account);
  engine::Routine createAccount();
  engine::Routine signIn();
  engine::Routine deleteAccount();
  engine::Routine saveRecord();
  engine::Routine loadRecord();

  void InitializeCloud(services::AccountService& account, services::TreeDatabase& database);
  void AutoLogin();
  void SaveUserSession();
  // Forgets the session this device remembers, on storage at once, so a killed game does not sign back in.
  void forgetSession();
  // Writes one child of the account's record into the store when it is a cloud-saved key with a value the
  // game can hold there; anything else is skipped with one warning line.
  void restoreEntry(const services::Snapshot& entry);
  bool signedInWithDatabase();
  services::DatabaseRef recordOf(const services::User& u) const;
  void showPanels(bool signedIn);
  void setFeedback(const std::string& text);
  // The failure's feedback line, with the problem panel shown.
  void showProblem(const std::string& text);

  // Whether this session knows the account's record to hold this device's progress: it loaded the record or
  // found none, saved it on purpose, created the account here, or signed in again on the stored session.
  bool recordMatchesDevice_ = false;
};

}  // namespace game
