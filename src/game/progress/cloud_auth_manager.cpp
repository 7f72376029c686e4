/*
 * Runs the account and cloud-save flow as button handlers that check their preconditions and then
 * start a routine, which awaits a service call and reports the result. onStart leads through the
 * dependency check to InitializeCloud, which sets auth and dbReference; until then the account
 * handlers refuse or do nothing. user marks who is signed in and selects the record, while
 * recordMatchesDevice_ decides whether the save after a reward may replace that record. Saving
 * sends the listed keys as one map, and loading passes each child through restoreEntry.
 */
#include "game/progress/cloud_auth_manager.h"

#include <algorithm>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/progress/prefs_utility.h"
#include "game/progress/remote_switch.h"
#include "game/vehicle_names.h"
#include "services/task_awaiter.h"

namespace game {

namespace {

// A float goes out as a double, which holds it exactly. The last line can rely on a string because
// the other two types have returned by then.
services::Value toValue(const PrefValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return services::Value(*i);
  if (auto* f = std::get_if<float>(&v)) return services::Value(static_cast<double>(*f));
  return services::Value(std::get<std::string>(v));
}

// Keys whose negative values restoreEntry refuses; zero still passes.
bool isLevelKey(const std::string& key) {
  return key == "CurrentParkingLevel" || key == "CurrentTransportLevel" || key == "ParkinglevelReached" ||
         key == "TransportlevelReached";
}

std::string textOf(const engine::Ref<engine::InputField>& field) {
  return field ? field->text : std::string();
}

}  // namespace

// Scene files refer to these strings, not to the C++ members, so changing a string breaks the
// scenes that use it.
void CloudAuthManager::reflect(engine::ClassBuilder<CloudAuthManager>& c) {
  c.field("Carselector", &CloudAuthManager::Carselector)
      .field("emailInputField", &CloudAuthManager::emailInputField)
      .field("passwordInputField", &CloudAuthManager::passwordInputField)
      .field("feedbackText", &CloudAuthManager::feedbackText)
      .field("UserIDtext", &CloudAuthManager::UserIDtext)
      .field("ProblemUI", &CloudAuthManager::ProblemUI)
      .field("CloudUI", &CloudAuthManager::CloudUI)
      .field("LoginUI", &CloudAuthManager::LoginUI)
      .field("cloudKey", &CloudAuthManager::cloudKey)
      .field("targetObject", &CloudAuthManager::targetObject)
      .field("fallbackURL", &CloudAuthManager::fallbackURL)
      .field("websiteURL", &CloudAuthManager::websiteURL)
      .method("CreateAccount", &CloudAuthManager::CreateAccount)
      .method("Login", &CloudAuthManager::Login)
      .method("Logout", &CloudAuthManager::Logout)
      .method("DeleteAccount", &CloudAuthManager::DeleteAccount)
      .method("SaveAllPrefs", &CloudAuthManager::SaveAllPrefs)
      .method("LoadAllPrefs", &CloudAuthManager::LoadAllPrefs)
      .method("OpenWebsite", &CloudAuthManager::OpenWebsite);
}

void CloudAuthManager::onStart() {
  auto* account = world().service<services::AccountService>();
  // The database is only tested for here; startCloud looks up both services again after its wait.
  if (!account || !world().service<services::TreeDatabase>()) {
    log().error("Failed to resolve database dependencies");
    return;
  }
  startRoutine(startCloud(*account));
}

engine::Routine CloudAuthManager::startCloud(services::AccountService& account) {
  const auto check = co_await account.checkDependencies();
  // The services may have been withdrawn while the check was under way.
  auto* ready = world().service<services::AccountService>();
  auto* database = world().service<services::TreeDatabase>();
  if (!check.succeeded() || check.value() != services::DependencyStatus::Available || !ready || !database) {
    log().error("Failed to resolve database dependencies");
    co_return;
  }
  InitializeCloud(*ready, *database);
  // Both reads take dbReference and AutoLogin uses auth, so all three must come after
  // InitializeCloud.
  RemoteSwitch::fetchFlag(*this, dbReference);
  RemoteSwitch::fetchLink(*this, dbReference);
  AutoLogin();
}

void CloudAuthManager::InitializeCloud(services::AccountService& account, services::TreeDatabase& database) {
  auth = &account;
  dbReference = database.root();
  log().info("Cloud services initialized successfully.");
}

void CloudAuthManager::AutoLogin() {
  if (!prefs().hasKey(UserIdKey)) return;
  std::string stored = prefs().getString(UserIdKey);
  if (stored.empty()) return;
  user = auth->currentUser();
  // The service's session and the stored id must agree: a stored "a1" while the service reports
  // "b2" counts as expired, as does no session.
  if (user && user->id == stored) {
    recordMatchesDevice_ = true;
    setFeedback("Auto-logged in successfully!");
    showPanels(true);
    if (UserIDtext) UserIDtext->setText("UserID: " + user->id);
    return;
  }
  // The service's session is not the one this device remembers: saving or loading now would reach an account
  // the player did not sign in to here.
  user.reset();
  // The stored id stays, so the next start compares again.
  setFeedback("User session expired, please log in again.");
  showPanels(false);
}

void CloudAuthManager::CreateAccount() {
  // auth is set only in InitializeCloud, so this also catches a press before the services are
  // ready.
  if (!auth) {
    log().error("Cloud services are not initialized.");
    showProblem("Account creation failed");
    return;
  }
  startRoutine(createAccount());
}

engine::Routine CloudAuthManager::createAccount() {
  // Both fields are read before the wait begins, so typing while the request is under way does not
  // change what was sent.
  const auto created = co_await auth->createUser(textOf(emailInputField), textOf(passwordInputField));
  if (!created.succeeded()) {
    showProblem("Account creation failed");
    co_return;
  }
  // This must come before the session and progress saves below, since both return early while user
  // is empty.
  user = created.value().user;
  setFeedback("Account created successfully!");
  // Signed in, as after Login.
  showPanels(true);
  if (UserIDtext) UserIDtext->setText("User ID: " + user->id);
  SaveUserSession();
  // The new account's record starts as a copy of this device's progress.
  SaveAllPrefs();
}

void CloudAuthManager::Login() {
  if (!auth) {
    log().error("Cloud services are not initialized.");
    showProblem("Login failed");
    return;
  }
  startRoutine(signIn());
}

engine::Routine CloudAuthManager::signIn() {
  const auto signedIn = co_await auth->signIn(textOf(emailInputField), textOf(passwordInputField));
  if (!signedIn.succeeded()) {
    showProblem("Login failed");
    co_return;
  }
  user = signedIn.value().user;
  // The account may hold progress this device has never seen: nothing replaces it until it is loaded or
  // saved on purpose.
  recordMatchesDevice_ = false;
  setFeedback("Logged in successfully!");
  showPanels(true);
  // Shows the id of the service's current user, or of the user the sign-in returned when the
  // service reports none.
  auto current = auth->currentUser();
  if (UserIDtext) UserIDtext->setText("User ID: " + (current ? current->id : user->id));
  SaveUserSession();
}

void CloudAuthManager::SaveUserSession() {
  if (!user) return;
  prefs().setString(UserIdKey, user->id);
  prefs().flush();
}

// Shared by Logout and deleteAccount. With user cleared, saves and loads stop at
// signedInWithDatabase until the next sign-in.
void CloudAuthManager::forgetSession() {
  user.reset();
  recordMatchesDevice_ = false;
  prefs().deleteKey(UserIdKey);
  prefs().flush();
}

void CloudAuthManager::Logout() {
  // Tests the service's session rather than user, so a session that AutoLogin turned down can
  // still be signed out here.
  if (!auth || !auth->currentUser()) return;
  auth->signOut();
  forgetSession();
  setFeedback("Logged out successfully!");
  showPanels(false);
}

void CloudAuthManager::DeleteAccount() {
  if (!user || !auth) return;
  startRoutine(deleteAccount());
}

// The session is forgotten only after the service confirms the deletion; a failure keeps the user
// signed in with the cloud panel shown.
engine::Routine CloudAuthManager::deleteAccount() {
  const auto deleted = co_await auth->deleteUser(*user);
  if (!deleted.succeeded()) {
    setFeedback("Account deletion failed");
    showPanels(true);
    co_return;
  }
  forgetSession();
  setFeedback("Account deleted successfully!");
  showPanels(false);
}

// Gate for saving and loading: recordOf dereferences dbReference and the routines dereference
// user, so both must hold a value first.
bool CloudAuthManager::signedInWithDatabase() {
  if (!user) {
    log().error("User is not logged in.");
    return false;
  }
  if (!dbReference) {
    log().error("Database reference is not initialized.");
    return false;
  }
  return true;
}

// An id of "a1" gives the path users/a1/savedPrefs under the root. The id is the one part that
// keeps accounts apart.
services::DatabaseRef CloudAuthManager::recordOf(const services::User& u) const {
  return dbReference->child("users").child(u.id).child("savedPrefs");
}

void CloudAuthManager::SaveAllPrefs() {
  if (!signedInWithDatabase()) return;
  recordMatchesDevice_ = true;
  startRoutine(saveRecord());
}

void CloudAuthManager::SaveAfterReward() {
  if (!signedInWithDatabase()) return;
  if (!recordMatchesDevice_) {
    log().info(
        "The reward is kept on this device; the account's saved progress is not replaced before it has been "
        "loaded or saved here.");
    return;
  }
  startRoutine(saveRecord());
}

engine::Routine CloudAuthManager::saveRecord() {
  services::Value::Map record;
  for (const std::string& key : PrefsUtility::GetAllPrefsKeys()) {
    // A key the store lacks is left out of the record rather than sent as a default, so one
    // missing key does not stop the others from being saved.
    auto value = PrefsUtility::GetPrefValue(prefs(), log(), key);
    if (!value) {
      log().warning("Failed to save data");
      continue;
    }
    record[key] = toValue(*value);
  }
  const auto saved = co_await recordOf(*user).set(std::move(record));
  if (saved.succeeded())
    log().info("All data saved successfully!");
  else
    log().error("Failed to save data");
}

void CloudAuthManager::LoadAllPrefs() {
  if (!signedInWithDatabase()) return;
  startRoutine(loadRecord());
}

engine::Routine CloudAuthManager::loadRecord() {
  const auto read = co_await recordOf(*user).get();
  if (!read.succeeded()) {
    log().error("Failed to load data");
    co_return;
  }
  const services::Snapshot& record = read.value();
  // From here on the record and this device agree, so automatic saves may replace it.
  recordMatchesDevice_ = true;
  // An account without a record leaves the device's progress unchanged, and Carselector does not
  // fire.
  if (!record.exists()) {
    log().info("No data found for this account.");
    co_return;
  }
  for (const services::Snapshot& entry : record.children()) restoreEntry(entry);
  // Fired after the last entry is written, because its listener re-reads the store.
  Carselector.fire();
  prefs().flush();
  log().info("All data loaded successfully!");
}

void CloudAuthManager::restoreEntry(const services::Snapshot& entry) {
  const std::string& key = entry.key();
  const std::string text = entry.value().toText();
  auto skip = [&](const std::string& why) {
    log().warning("Cloud record entry '" + key + "' was not restored: " + why);
  };
  // Only the saved keys come back: a record could otherwise rewrite the session key or the bundle addresses.
  auto keys = PrefsUtility::GetAllPrefsKeys();
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) return skip("it is not a cloud-saved key.");
  PrefValue value = PrefsUtility::TypeFromText(text);
  // The type is decided anew from the text and only ints pass: "500" is kept, while "12.5" types
  // as a float and "abc" as a string, and both are skipped.
  auto* number = std::get_if<int32_t>(&value);
  if (!number) return skip("'" + text + "' is not a whole number.");
  if (key == "CarSelected" && (*number < 0 || *number >= kVehicleCount))
    return skip(std::to_string(*number) + " is not a vehicle index (0 to " +
                std::to_string(kVehicleCount - 1) + ").");
  if (isLevelKey(key) && *number < 0) return skip(std::to_string(*number) + " is not a level.");
  // value still holds the int that number points to, so this is an int write, flushed for each
  // entry.
  PrefsUtility::SetPrefValue(prefs(), log(), key, value);
}

void CloudAuthManager::OpenWebsite() {
  // The link fetch begun in startCloud fills websiteURL; while it is empty this call only logs an
  // error.
  RemoteSwitch::openWebsite(world(), websiteURL);
}

void CloudAuthManager::showPanels(bool signedIn) {
  if (CloudUI) CloudUI->setActive(signedIn);
  if (LoginUI) LoginUI->setActive(!signedIn);
}

void CloudAuthManager::setFeedback(const std::string& text) {
  if (feedbackText) feedbackText->setText(text);
}

void CloudAuthManager::showProblem(const std::string& text) {
  setFeedback(text);
  if (ProblemUI) ProblemUI->setActive(true);
}

}  // namespace game
