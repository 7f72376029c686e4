/*
 * Takes the account component and the remote switches through the dependency check, sign-in, save,
 * load, sign-out and deletion, using fake account, database and browser services. Calls to the
 * account and database fakes stay pending until a test releases, fails or cancels them, and their
 * continuations run in a frame of the world, so a test can look at the state in between. Progress
 * travels between the device's preferences and the record under users/ID/savedPrefs. The stored
 * UserId and the service's own session together decide whether a start signs the player in.
 */
#include "game/progress/cloud_auth_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "game/game_fixture.h"
#include "game/garage_scene.h"
#include "game/progress/cloud_boolean_activator.h"
#include "services/account/fake_account_service.h"
#include "services/browser/browser.h"
#include "services/database/fake_tree_database.h"

namespace {

using engine::LogLevel;
using gametest::GarageView;
using services::DependencyStatus;
using services::Value;
using testing::ElementsAre;
using testing::IsEmpty;
constexpr float kFrame = 1.0f / 60;

// Notes each address in call order instead of opening it, so a test can also tell that nothing was
// opened.
class RecordingBrowser : public services::Browser {
 public:
  void openUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// A menu world on the service fakes. The world comes first so that it outlives the fakes, whose pending calls
// are cancelled (and handed to the world's queue) when they go.
struct Cloud {
  gametest::GameWorld w;
  services::FakeAccountService account;
  services::FakeTreeDatabase db;
  RecordingBrowser browser;
  GarageView view{*w};

  // With provide set to false the account and database services are missing, but the browser is
  // still there.
  explicit Cloud(bool provide = true) {
    if (provide) {
      w->provide<services::AccountService>(&account);
      w->provide<services::TreeDatabase>(&db);
    }
    w->provide<services::Browser>(&browser);
  }
  void open(const gametest::GarageSceneOptions& o = {}) { w.open("MainMenu", gametest::garageScene(o)); }
  // Releases every pending call, including those the continuations make, and plays the frames that run them.
  void settle() {
    // One round releases what is pending and runs a frame, in which a continuation may make new
    // calls for the next round. At a start, the first round answers the dependency check and the
    // second the two remote reads it led to. Ten rounds limit how long such a chain may be.
    for (int i = 0; i < 10; ++i) {
      account.releaseAll();
      db.releaseAll();
      w->step(kFrame);
    }
  }
  // Started, with the services ready and the two remote reads answered.
  void start(const gametest::GarageSceneOptions& o = {}) {
    open(o);
    settle();
  }
  game::CloudAuthManager& manager() { return view.account(); }
  std::vector<std::string> lines(LogLevel level) { return w->log().texts(level); }
  // Goes through the input fields and the button as a player would. It does not check the outcome,
  // so a test that depends on being signed in notices a failure only in its later checks.
  void signIn(const std::string& email, const std::string& password) {
    view.type("Canvas/Login/Email", email);
    view.type("Canvas/Login/Password", password);
    view.click("Canvas/Login/SignIn");
    settle();
  }
};

TEST(CloudAuthManager, GoesOnOnlyWhenEveryDependencyIsAvailable) {
  struct Case {
    const char* name;
    bool provide;
    std::function<void(services::FakeAccountService&)> answer;
    bool ready;
  };
  // Each row answers the pending dependency check differently. An unavailable status, a failure, a
  // cancellation and missing services must all end in the same error line.
  const Case cases[] = {
      {"available", true, [](auto& a) { a.releaseNext(); }, true},
      {"storage unavailable", true,
       [](auto& a) {
         a.setDependencyStatus(DependencyStatus::StorageUnavailable);
         a.releaseNext();
       },
       false},
      {"check failed", true, [](auto& a) { a.failNext("no cloud directory"); }, false},
      {"check cancelled", true, [](auto& a) { a.cancelNext(); }, false},
      {"no services provided", false, [](auto&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cloud cloud(c.provide);
    // With an id stored, a ready manager goes on to the automatic sign-in, finds no session and
    // says so. In the other rows the empty feedback label therefore shows that this step was not
    // reached.
    cloud.w.prefs().setString("UserId", "fake-user-1");
    cloud.open();
    c.answer(cloud.account);
    // A single frame runs the continuation of the check but leaves the two remote reads
    // unanswered, so they can be listed here. settle() would have released them.
    cloud.w->step(kFrame);
    if (c.ready) {
      EXPECT_THAT(cloud.lines(LogLevel::Info), ElementsAre("Cloud services initialized successfully."));
      EXPECT_THAT(cloud.db.pendingCalls(), ElementsAre("get updateNotification", "get websiteURL"));
      EXPECT_EQ(cloud.view.label("Feedback"), "User session expired, please log in again.");
    } else {
      EXPECT_THAT(cloud.lines(LogLevel::Error), ElementsAre("Failed to resolve database dependencies"));
      EXPECT_EQ(cloud.db.pendingCount(), 0u);
      EXPECT_EQ(cloud.view.label("Feedback"), "") << "no automatic sign-in";
      EXPECT_EQ(cloud.manager().auth, nullptr);
    }
  }
}

TEST(CloudAuthManager, AutomaticSignInNeedsTheServicesOwnSessionForTheStoredUser) {
  struct Case {
    const char* name;
    const char* stored;          // nullptr: no key
    const char* serviceSession;  // e-mail signed in on the service, or nullptr
    const char* feedback;
    bool signedIn;
  };
  const Case cases[] = {
      {"nothing stored", nullptr, "driver@city.test", "", false},
      {"empty id stored", "", "driver@city.test", "", false},
      {"matching session", "fake-user-1", "driver@city.test", "Auto-logged in successfully!", true},
      {"session lapsed", "fake-user-1", nullptr, "User session expired, please log in again.", false},
      {"another account's session", "fake-user-1", "rival@city.test",
       "User session expired, please log in again.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cloud cloud;
    // The fake numbers its users in the order they are added: driver becomes fake-user-1 and rival
    // fake-user-2, so a session for rival does not match the stored id.
    cloud.account.addUser("driver@city.test", "secret1");
    cloud.account.addUser("rival@city.test", "secret2");
    // Gives the service a session before the scene opens, like one kept from an earlier run.
    if (c.serviceSession) cloud.account.signInNow(c.serviceSession);
    if (c.stored) cloud.w.prefs().setString("UserId", c.stored);
    cloud.w.prefs().setInt("Money", 900);
    cloud.start();
    EXPECT_EQ(cloud.view.label("Feedback"), c.feedback);
    EXPECT_EQ(cloud.manager().user.has_value(), c.signedIn);
    // With no id, or an empty one, the manager decides nothing: the feedback stays empty and the
    // login panel stays visible. A stored id leads to a decision, and the panel goes only if that
    // ends signed in.
    bool decided = c.stored && *c.stored;
    EXPECT_EQ(cloud.view.active("Canvas/Cloud"), c.signedIn);
    EXPECT_EQ(cloud.view.active("Canvas/Login"), !decided || !c.signedIn);
    // The automatic sign-in writes "UserID: ", while the two buttons in the next test write "User
    // ID: " with a space.
    EXPECT_EQ(cloud.view.label("UserId"), c.signedIn ? "UserID: fake-user-1" : "");

    // Nothing reaches an account the player did not sign in to on this device.
    cloud.w->log().clear();
    cloud.manager().SaveAllPrefs();
    cloud.settle();
    if (c.signedIn) {
      EXPECT_EQ(cloud.db.peek("users/fake-user-1/savedPrefs/Money").value(), Value(900));
    } else {
      // This holds even in the rows where the service has a session of its own: saving depends on
      // the user the manager took over, not on the service's current one.
      EXPECT_THAT(cloud.lines(LogLevel::Error), ElementsAre("User is not logged in."));
      EXPECT_FALSE(cloud.db.peek("users").exists());
    }
  }
}

TEST(CloudAuthManager, CreateAndSignInReportTheirOutcome) {
  struct Case {
    const char* name;
    const char* button;
    const char* email;
    const char* password;
    const char* feedback;
    bool ok;
    bool cloudPanel;
    const char* userIdLabel;
  };
  const Case cases[] = {
      {"sign-in", "Canvas/Login/SignIn", "driver@city.test", "secret1", "Logged in successfully!", true, true,
       "User ID: fake-user-1"},
      {"sign-in with a wrong password", "Canvas/Login/SignIn", "driver@city.test", "secret9", "Login failed",
       false, false, ""},
      {"creation", "Canvas/Login/Create", "new@city.test", "secret3", "Account created successfully!", true,
       true, "User ID: fake-user-2"},
      {"creation of a taken address", "Canvas/Login/Create", "driver@city.test", "secret3",
       "Account creation failed", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cloud cloud;
    cloud.account.addUser("driver@city.test", "secret1");
    // Two stored keys are enough to recognise the copy: a new account's record must hold exactly
    // these two entries.
    cloud.w.prefs().setInt("Money", 4200);
    cloud.w.prefs().setInt("M3", 1);
    cloud.start();
    cloud.view.type("Canvas/Login/Email", c.email);
    cloud.view.type("Canvas/Login/Password", c.password);
    cloud.view.click(c.button);
    // The click has made the call but nothing has answered it yet, so exactly one request with the
    // typed address must be waiting.
    EXPECT_THAT(cloud.account.pendingCalls(), ElementsAre(std::string(c.button).ends_with("SignIn")
                                                              ? std::string("signIn ") + c.email
                                                              : std::string("createUser ") + c.email));
    cloud.settle();
    EXPECT_EQ(cloud.view.label("Feedback"), c.feedback);
    EXPECT_EQ(cloud.view.active("Canvas/Problem"), !c.ok);
    EXPECT_EQ(cloud.view.active("Canvas/Cloud"), c.cloudPanel);
    EXPECT_EQ(cloud.view.active("Canvas/Login"), !c.cloudPanel);
    EXPECT_EQ(cloud.view.label("UserId"), c.userIdLabel);
    EXPECT_EQ(cloud.manager().user.has_value(), c.ok);
    // A failed attempt must not leave an id behind, or the next start would try to sign in with
    // it.
    EXPECT_EQ(cloud.w.prefs().hasKey("UserId"), c.ok);
    if (c.ok) {
      EXPECT_EQ(cloud.w.prefs().getString("UserId"), cloud.manager().user->id);
      // Removes anything not yet written, so the id read next can come only from storage.
      cloud.w.prefs().discardUnsaved();
      EXPECT_EQ(cloud.w.prefs().getString("UserId"), cloud.manager().user->id)
          << "the session key is flushed";
    }
    // A new account's record starts as a copy of the device's progress; signing in writes nothing.
    bool created = c.ok && std::string(c.button).ends_with("Create");
    // In this test driver holds the first id, so a created account gets fake-user-2. In the other
    // rows this path must not exist.
    EXPECT_EQ(cloud.db.peek("users/fake-user-2/savedPrefs").exists(), created);
    if (created) {
      EXPECT_EQ(cloud.db.peek("users/fake-user-2/savedPrefs").value(),
                Value(Value::Map{{"Money", 4200}, {"M3", 1}}));
      EXPECT_TRUE(cloud.w->log().contains("All data saved successfully!"));
    }
    // The passwords in the table all begin with "secret", so one search covers them, including the
    // wrong one.
    for (const std::string& line : cloud.w->log().texts(LogLevel::Info))
      EXPECT_EQ(line.find("secret"), std::string::npos);
  }
}

TEST(CloudAuthManager, SaveLeavesOutMissingKeysAndReportsTheWrite) {
  Cloud cloud;
  cloud.account.addUser("driver@city.test", "secret1");
  cloud.start();
  cloud.signIn("driver@city.test", "secret1");
  // These are the only two cloud-saved keys on the device. The UserId stored by the sign-in is not
  // among the saved keys and must not turn up in the record.
  cloud.w.prefs().setInt("Money", 1500);
  cloud.w.prefs().setInt("CarSelected", 4);
  cloud.w->log().clear();

  cloud.view.click("Canvas/Cloud/Save");
  EXPECT_THAT(cloud.db.pendingCalls(), ElementsAre("set users/fake-user-1/savedPrefs"));
  cloud.settle();
  // Missing keys are left out of the record rather than written as 0, so a later load cannot
  // overwrite progress with zeros.
  EXPECT_EQ(cloud.db.peek("users/fake-user-1/savedPrefs").value(),
            Value(Value::Map{{"Money", 1500}, {"CarSelected", 4}}));
  auto errors = cloud.lines(LogLevel::Error);
  auto warnings = cloud.lines(LogLevel::Warning);
  // Of the 36 cloud keys two are present, which leaves 34. Each missing one logs an error and a
  // warning, and the write goes ahead all the same. Money is stored, so the first error names the
  // second key.
  ASSERT_EQ(errors.size(), 34u);
  EXPECT_EQ(errors[0], "Prefs key 'CarUnlocked' does not exist!");
  EXPECT_EQ(errors[33], "Prefs key 'RS5' does not exist!");
  EXPECT_EQ(warnings, std::vector<std::string>(34, "Failed to save data"));
  EXPECT_THAT(cloud.lines(LogLevel::Info), ElementsAre("All data saved successfully!"));

  cloud.w->log().clear();
  cloud.db.failPath("users/fake-user-1/savedPrefs", "Permission denied");
  cloud.view.click("Canvas/Cloud/Save");
  cloud.settle();
  // Only the last error counts here, since the 34 missing keys are reported again before it. The
  // text equals that of the warnings above; the error level marks the failed write itself.
  EXPECT_EQ(cloud.lines(LogLevel::Error).back(), "Failed to save data");
  EXPECT_THAT(cloud.lines(LogLevel::Info), IsEmpty());
}

TEST(CloudAuthManager, LoadMergesTheRecordAndTheGarageFollowsFromTheNextFrame) {
  Cloud cloud;
  cloud.account.addUser("driver@city.test", "secret1");
  cloud.w.prefs().setInt("Money", 100);
  // Present on the device but not in the record, to show that loading merges and does not replace.
  cloud.w.prefs().setInt("ParkinglevelReached", 4);
  cloud.start();
  cloud.signIn("driver@city.test", "secret1");
  // Written straight into the database after the sign-in, as if another device had saved it.
  cloud.db.put("users/fake-user-1/savedPrefs",
               Value::Map{{"Money", 7300}, {"CarSelected", 5}, {"S63", 1}, {"CarUnlocked", 1}});
  cloud.w->log().clear();

  cloud.view.click("Canvas/Cloud/Load");
  cloud.settle();
  EXPECT_THAT(cloud.lines(LogLevel::Info), ElementsAre("All data loaded successfully!"));
  EXPECT_EQ(cloud.w.prefs().getInt("Money"), 7300);
  EXPECT_EQ(cloud.w.prefs().getInt("CarSelected"), 5);
  EXPECT_EQ(cloud.w.prefs().getInt("CarUnlocked"), 1);
  EXPECT_EQ(cloud.w.prefs().getInt("ParkinglevelReached"), 4) << "keys outside the record stay";
  // The test does not call Load() on the selector: the restore makes the garage take over the new
  // choice, and the frames inside settle() refresh the labels.
  EXPECT_EQ(cloud.view.selector().CarSelected, 5);
  EXPECT_TRUE(cloud.view.selector().car[5].Unlocked);
  EXPECT_EQ(cloud.view.label("CarName"), "S63");
  EXPECT_EQ(cloud.view.label("Locked"), "Owned");
  EXPECT_EQ(cloud.view.label("Money"), "7300 $");
  EXPECT_EQ(cloud.view.shownVehicle(), "S63");
  cloud.w.prefs().discardUnsaved();
  EXPECT_EQ(cloud.w.prefs().getInt("Money"), 7300) << "a restore is flushed";
}

TEST(CloudAuthManager, RestoreTakesOnlySavedKeysWithValuesTheGameCanHold) {
  Cloud cloud;
  cloud.account.addUser("driver@city.test", "secret1");
  // Local values that the rejected entries must leave as they are.
  cloud.w.prefs().setInt("Money", 2500);
  cloud.w.prefs().setInt("CarSelected", 2);
  cloud.w.prefs().setString("scenesURL", "file:///bundles/scene");
  cloud.start();
  cloud.signIn("driver@city.test", "secret1");
  // The entries fail for different reasons: 12.5 is not whole, 40 lies beyond index 28, -1 is not
  // a level, and UserId and scenesURL are not saved keys. The remaining three are restored, among
  // them the text "1", which is read as the number 1.
  cloud.db.put("users/fake-user-1/savedPrefs", Value::Map{{"Money", 12.5},
                                                          {"CarSelected", 40},
                                                          {"UserId", "someone-else"},
                                                          {"scenesURL", "http://elsewhere.test/scene"},
                                                          {"ParkinglevelReached", -1},
                                                          {"TransportlevelReached", 3},
                                                          {"Scirocco", "1"},
                                                          {"M3", 1}});
  // Browses from the stored 2 to 3 without storing. Finding 2 again at the end shows that the
  // garage was reloaded even though the record's own selection was refused.
  cloud.view.selector().Next();
  cloud.w->log().clear();
  cloud.view.click("Canvas/Cloud/Load");
  cloud.settle();
  // The warnings follow the sorted keys, capitals before small letters, not the order in which the
  // record was written above.
  EXPECT_THAT(
      cloud.lines(LogLevel::Warning),
      ElementsAre("Cloud record entry 'CarSelected' was not restored: 40 is not a vehicle index (0 to 28).",
                  "Cloud record entry 'Money' was not restored: '12.5' is not a whole number.",
                  "Cloud record entry 'ParkinglevelReached' was not restored: -1 is not a level.",
                  "Cloud record entry 'UserId' was not restored: it is not a cloud-saved key.",
                  "Cloud record entry 'scenesURL' was not restored: it is not a cloud-saved key."));
  // Refused entries do not make the load fail; the rest is restored and success is reported.
  EXPECT_THAT(cloud.lines(LogLevel::Info), ElementsAre("All data loaded successfully!"));
  auto& p = cloud.w.prefs();
  EXPECT_EQ(p.getInt("Money"), 2500);
  EXPECT_EQ(p.getInt("CarSelected"), 2);
  EXPECT_EQ(p.getString("UserId"), "fake-user-1");
  EXPECT_EQ(p.getString("scenesURL"), "file:///bundles/scene");
  EXPECT_FALSE(p.hasKey("ParkinglevelReached"));
  EXPECT_EQ(p.getInt("TransportlevelReached"), 3);
  EXPECT_EQ(p.getInt("Scirocco"), 1);
  EXPECT_EQ(p.getInt("M3"), 1);
  EXPECT_EQ(cloud.view.selector().CarSelected, 2);
  EXPECT_EQ(cloud.view.label("CarName"), "TTrs");
  EXPECT_EQ(cloud.view.label("Money"), "2500 $");
}

TEST(CloudAuthManager, LoadWithoutARecordOrWithAFailedReadChangesNothing) {
  struct Case {
    const char* name;
    bool fail;
    const char* line;
    LogLevel level;
  };
  const Case cases[] = {{"never saved", false, "No data found for this account.", LogLevel::Info},
                        {"read failed", true, "Failed to load data", LogLevel::Error}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cloud cloud;
    cloud.account.addUser("driver@city.test", "secret1");
    cloud.w.prefs().setInt("Money", 300);
    cloud.start();
    cloud.signIn("driver@city.test", "secret1");
    if (c.fail) cloud.db.failPath("users/fake-user-1/savedPrefs", "Permission denied");
    // No selection is stored, so browsing goes from 0 to 1. A reload would put it back to 0, which
    // the last check would catch.
    cloud.view.selector().Next();
    cloud.w->log().clear();
    cloud.view.click("Canvas/Cloud/Load");
    cloud.settle();
    // An account without a record is a normal case and logged as information; only a read that
    // fails counts as an error.
    EXPECT_THAT(cloud.lines(c.level), ElementsAre(c.line));
    EXPECT_EQ(cloud.w.prefs().getInt("Money"), 300);
    EXPECT_EQ(cloud.view.selector().CarSelected, 1) << "the garage is not reloaded";
  }
}

TEST(CloudAuthManager, SignOutAndDeletion) {
  Cloud cloud;
  cloud.account.addUser("driver@city.test", "secret1");
  // There is an id on the device but no session on the service, so the start reports an expired
  // session and signs nobody in.
  cloud.w.prefs().setString("UserId", "fake-user-1");
  cloud.start();
  cloud.manager().Logout();
  EXPECT_EQ(cloud.view.label("Feedback"), "User session expired, please log in again.")
      << "without the service's own session sign-out does nothing";
  EXPECT_TRUE(cloud.w.prefs().hasKey("UserId"));

  cloud.signIn("driver@city.test", "secret1");
  cloud.view.click("Canvas/Cloud/SignOut");
  EXPECT_EQ(cloud.view.label("Feedback"), "Logged out successfully!");
  EXPECT_FALSE(cloud.w.prefs().hasKey("UserId"));
  // On storage at once: a game killed now does not sign the player back in at the next start.
  cloud.w.prefs().discardUnsaved();
  EXPECT_FALSE(cloud.w.prefs().hasKey("UserId"));
  EXPECT_FALSE(cloud.account.currentUser());
  EXPECT_FALSE(cloud.view.active("Canvas/Cloud"));
  EXPECT_TRUE(cloud.view.active("Canvas/Login"));

  cloud.signIn("driver@city.test", "secret1");
  cloud.w.prefs().setInt("Money", 10);
  // Creates a record, so that its survival after the deletion can be checked further down.
  cloud.manager().SaveAllPrefs();
  cloud.settle();
  cloud.view.click("Canvas/Cloud/Delete");
  // Answers the waiting deletion with an error, and the single frame after it runs the
  // continuation. The player must stay signed in, with the cloud panel still open, so that the
  // second attempt is possible.
  cloud.account.failNext("network down");
  cloud.w->step(kFrame);
  EXPECT_EQ(cloud.view.label("Feedback"), "Account deletion failed");
  EXPECT_TRUE(cloud.view.active("Canvas/Cloud"));
  EXPECT_FALSE(cloud.view.active("Canvas/Login"));

  cloud.view.click("Canvas/Cloud/Delete");
  cloud.settle();
  EXPECT_EQ(cloud.view.label("Feedback"), "Account deleted successfully!");
  EXPECT_FALSE(cloud.w.prefs().hasKey("UserId"));
  cloud.w.prefs().discardUnsaved();
  EXPECT_FALSE(cloud.w.prefs().hasKey("UserId"));
  EXPECT_FALSE(cloud.manager().user);
  EXPECT_TRUE(cloud.db.peek("users/fake-user-1/savedPrefs").exists()) << "the record stays";
  cloud.w->log().clear();
  cloud.manager().SaveAllPrefs();
  // The manager forgets the user along with the account, so saving is refused at once and no
  // database call needs to be released first.
  EXPECT_THAT(cloud.lines(LogLevel::Error), ElementsAre("User is not logged in."));
}

TEST(CloudAuthManager, ACompletionAfterTheComponentIsGoneTouchesNothing) {
  Cloud cloud;
  cloud.account.addUser("driver@city.test", "secret1");
  cloud.start();
  cloud.view.type("Canvas/Login/Email", "driver@city.test");
  cloud.view.type("Canvas/Login/Password", "secret1");
  // Clicked directly instead of through signIn(), which would settle: the request has to be still
  // open when the component is destroyed.
  cloud.view.click("Canvas/Login/SignIn");
  cloud.w->destroy(cloud.view.at("Account"));
  cloud.w->step(kFrame);
  cloud.w->log().clear();
  // Now the sign-in is answered with valid credentials. Its continuation runs without its
  // component and must neither store the id nor write to the label, which belongs to another
  // object.
  cloud.settle();
  EXPECT_THAT(cloud.lines(LogLevel::Error), IsEmpty());
  EXPECT_FALSE(cloud.w.prefs().hasKey("UserId"));
  EXPECT_EQ(cloud.view.label("Feedback"), "");
}

TEST(RemoteSwitch, TheFlagShowsOrHidesTheNoticeOnlyForABoolean) {
  struct Case {
    const char* name;
    std::optional<Value> flag;
    bool startsOn;
    bool endsOn;
    const char* line;
    LogLevel level;
  };
  // Booleans and the words true and false count, the words in any letter case. Other text, a
  // number or a missing node leave the notice as it was, which is why those rows start and end in
  // the same state.
  const Case cases[] = {
      {"text false", Value("false"), true, false, "Target object active state set to: False", LogLevel::Info},
      {"text TRUE", Value("TRUE"), false, true, "Target object active state set to: True", LogLevel::Info},
      {"boolean true", Value(true), false, true, "Target object active state set to: True", LogLevel::Info},
      {"text yes", Value("yes"), true, true,
       "Key 'updateNotification' does not exist or is not a valid boolean.", LogLevel::Warning},
      {"a number", Value(1), false, false,
       "Key 'updateNotification' does not exist or is not a valid boolean.", LogLevel::Warning},
      {"absent", std::nullopt, true, true,
       "Key 'updateNotification' does not exist or is not a valid boolean.", LogLevel::Warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cloud cloud;
    if (c.flag) cloud.db.put("updateNotification", *c.flag);
    cloud.open();
    // Set after opening but before anything is answered, so the start state is in place when the
    // flag arrives.
    cloud.view.at("Canvas/Notice")->setActive(c.startsOn);
    cloud.settle();
    EXPECT_EQ(cloud.view.active("Canvas/Notice"), c.endsOn);
    // Searches for the line instead of comparing the whole list, because the start logs other
    // lines at the same levels.
    auto lines = cloud.lines(c.level);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
  }

  Cloud failing;
  failing.db.failPath("updateNotification", "Permission denied");
  failing.start();
  EXPECT_THAT(failing.lines(LogLevel::Error),
              ElementsAre("Error retrieving data from the cloud: Permission denied"));
  EXPECT_FALSE(failing.view.active("Canvas/Notice"));
}

TEST(RemoteSwitch, TheWebsiteButtonOpensTheRemoteLinkOrTheFallback) {
  struct Case {
    const char* name;
    const char* remote;  // nullptr: no node
    const char* fallback;
    std::vector<std::string> opened;
    const char* line;
  };
  const Case cases[] = {
      {"remote link",
       "https://citydrive.test/news",
       "https://fallback.test",
       {"https://citydrive.test/news"},
       "Website URL fetched: https://citydrive.test/news"},
      {"fallback",
       nullptr,
       "https://fallback.test",
       {"https://fallback.test"},
       "Failed to fetch website URL, using fallback."},
      {"empty fallback", nullptr, "", {}, "Failed to fetch website URL, using fallback."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cloud cloud;
    if (c.remote) cloud.db.put("websiteURL", c.remote);
    cloud.open();
    // The website read is still waiting, so the fallback is in place when the answer turns out to
    // be missing.
    cloud.manager().fallbackURL = c.fallback;
    cloud.manager().OpenWebsite();
    EXPECT_THAT(cloud.lines(LogLevel::Error), ElementsAre("Website URL is not set or is empty."))
        << "before the link is read";
    cloud.settle();
    EXPECT_TRUE(cloud.w->log().contains(c.line));
    cloud.w->log().clear();
    cloud.manager().OpenWebsite();
    // The early call above must not have opened anything either, or the list would hold more than
    // the one expected address.
    EXPECT_EQ(cloud.browser.opened, c.opened);
    // An empty fallback leaves the link empty after the read, so the button reports the same error
    // as before it.
    if (c.opened.empty()) {
      EXPECT_THAT(cloud.lines(LogLevel::Error), ElementsAre("Website URL is not set or is empty."));
    }
  }
}

TEST(RemoteSwitch, TheAccountReadsItsOwnKeyAndGuardsAMissingTarget) {
  Cloud other;
  other.db.put("maintenanceNotice", "True");
  // cloudKey replaces updateNotification as the node to read; the website link keeps its own path.
  other.open({.notice = "Canvas/Notice", .cloudKey = "maintenanceNotice"});
  other.account.releaseNext();
  other.w->step(kFrame);
  EXPECT_THAT(other.db.pendingCalls(), ElementsAre("get maintenanceNotice", "get websiteURL"));
  other.settle();
  EXPECT_TRUE(other.view.active("Canvas/Notice"));

  Cloud untargeted;
  // An empty notice leaves the target unset. The manager reports that and skips the flag, but
  // still reads the website link.
  untargeted.open({.notice = ""});
  untargeted.account.releaseNext();
  untargeted.w->step(kFrame);
  EXPECT_THAT(untargeted.lines(LogLevel::Error), ElementsAre("Target object is not assigned!"));
  EXPECT_THAT(untargeted.db.pendingCalls(), ElementsAre("get websiteURL"));
}

TEST(CloudBooleanActivator, StartsOnlyWithATargetAndAvailableServices) {
  const char* scene = R"({"format": 1, "objects": [{"name": "Notice", "active": false},
      {"name": "Switch", "components": [{"type": "CloudBooleanActivator", "targetObject": "Notice",
                                         "fallbackURL": "https://fallback.test"}]}]})";
  const char* untargeted = R"({"format": 1, "objects": [
      {"name": "Switch", "components": [{"type": "CloudBooleanActivator"}]}]})";

  // Stricter than the account component above: without a target the activator stops before the
  // dependency check, so not even the link is read.
  Cloud none;
  none.w.open("Menu", untargeted);
  EXPECT_THAT(none.lines(LogLevel::Error), ElementsAre("Target object is not assigned!"));
  EXPECT_EQ(none.account.pendingCount(), 0u) << "no dependency check, so no link read either";

  Cloud unavailable;
  unavailable.account.setDependencyStatus(DependencyStatus::StorageFormatTooNew);
  unavailable.w.open("Menu", scene);
  unavailable.settle();
  // The message names the status that was found, whereas the account component logs one fixed line
  // for every cause.
  EXPECT_THAT(unavailable.lines(LogLevel::Error),
              ElementsAre("Could not resolve all cloud dependencies: StorageFormatTooNew"));
  EXPECT_EQ(unavailable.db.pendingCount(), 0u);

  Cloud ready;
  ready.db.put("updateNotification", "True");
  ready.w.open("Menu", scene);
  ready.settle();
  EXPECT_THAT(ready.lines(LogLevel::Info), ElementsAre("Cloud services initialized successfully.",
                                                       "Target object active state set to: True"));
  // No websiteURL node was put into the database, so the read finds nothing and OpenWebsite()
  // below uses the fallback from the scene.
  EXPECT_THAT(ready.lines(LogLevel::Warning), ElementsAre("Failed to fetch website URL, using fallback."));
  // The notice is inactive in the scene data, so finding it among the active objects shows that
  // the flag switched it on.
  EXPECT_TRUE(ready.w->findActive("Notice"));
  auto* activator = ready.w->findActive("Switch")->component<game::CloudBooleanActivator>();
  activator->OpenWebsite();
  EXPECT_THAT(ready.browser.opened, ElementsAre("https://fallback.test"));
}

}  // namespace
