// The account journey on the embedded services: two data directories that share one cloud directory are two
// devices of one player.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs.h"
#include "game/game_fixture.h"
#include "game/garage_scene.h"
#include "services/account/embedded_account_service.h"
#include "services/database/embedded_tree_database.h"
#include "services/task_wait.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using gametest::GarageView;
using gametest::stepUntil;
using services::Value;
using testing::ElementsAre;

constexpr const char* kEmail = "driver@city.test";
constexpr const char* kPassword = "Gr33n-Light-Go";

// The prefs file and the data directory both lie under the given directory, so a later world built
// on the same path starts from what an earlier one left there. The test relies on this to restart
// a device.
engine::WorldConfig configFor(const fs::path& data) {
  engine::WorldConfig cfg;
  cfg.prefsFile = (data / "prefs").string();
  cfg.dataDir = data.string();
  return cfg;
}

// One start of the game on one device: its world with the store in its data directory, and the two embedded
// services. The world is declared first so that it outlives the services' threads.
struct Device {
  gametest::GameWorld w;
  services::EmbeddedAccountService account;
  services::EmbeddedTreeDatabase db;
  GarageView view{*w};

  Device(const fs::path& data, const fs::path& cloud)
      : w(configFor(data)),
        account({.cloudDir = cloud,
                 .dataDir = data,
                 .sessionLifetime = std::chrono::hours(24),
                 .hashLimits = services::PasswordHashLimits::weakest(),
                 .clock = {}}),
        db({.cloudDir = cloud,
            .currentUserId = [this]() -> std::optional<std::string> {
              // The user is looked up when the database asks, so signing in or out takes effect
              // without rebuilding it. The lambda holds this, so a Device has to stay where it was
              // built, and account is declared before db so that it outlives it.
              if (auto u = account.currentUser()) return u->id;
              return std::nullopt;
            },
            .operatorMode = false}) {
    // Both services are provided before the scene opens, so that its components can find them. The
    // wait below is an EXPECT because a fatal gtest assertion cannot be used in a constructor.
    w->provide<services::AccountService>(&account);
    w->provide<services::TreeDatabase>(&db);
    w.open("MainMenu", gametest::garageScene());
    EXPECT_TRUE(waitFor([&] { return w->log().contains("Cloud services initialized successfully."); }));
  }
  // Each device scans the lines still in its log for the password when its block ends. Lines
  // dropped by an earlier clear() are not covered.
  ~Device() {
    for (const engine::LogLine& line : w->log().lines())
      EXPECT_EQ(line.text.find(kPassword), std::string::npos) << "logged: " << line.text;
    w->requestQuit();
  }

  bool waitFor(const std::function<bool()>& done) { return stepUntil(*w, done); }
  // The count covers the whole log, not just new lines. A second save has to wait for 2, since the
  // line from the first save would satisfy 1 at once.
  bool waitForLine(const std::string& line, size_t count = 1) {
    return waitFor([&] { return w->log().count(line) >= count; });
  }
  bool waitForFeedback(const std::string& text) {
    return waitFor([&] { return view.label("Feedback") == text; });
  }
  void typeCredentials(const std::string& password = kPassword) {
    view.type("Canvas/Login/Email", kEmail);
    view.type("Canvas/Login/Password", password);
  }
  // Reads the cloud record directly, past the game's own loading code. A failed read yields an
  // empty Value, so value() is not called on a failed task and the caller's comparison still runs.
  Value record(const std::string& uid) {
    auto read = db.root().child("users/" + uid + "/savedPrefs").get();
    EXPECT_TRUE(testing_support::waitFor(read));
    return read.succeeded() ? read.value().value() : Value();
  }
};

bool fileHolds(const fs::path& file, const std::string& text) {
  return testing_support::readFile(file).find(text) != std::string::npos;
}

TEST(CloudJourney, TwoDevicesShareOneAccount) {
  testing_support::TempDir root;
  const fs::path cloud = root.path() / "cloud", phone = root.path() / "phone",
                 tablet = root.path() / "tablet";
  for (const fs::path& dir : {cloud, phone, tablet}) fs::create_directories(dir);
  {
    // Money is put on the phone before its first start. The block ends before the Device opens, so
    // only one Prefs object uses the file at a time.
    engine::Log log;
    engine::Prefs prepared(log, phone / "prefs");
    prepared.setInt("Money", 30000);
    prepared.flush();
  }

  // Kept outside the blocks so that the later devices can be checked against the same account.
  std::string uid;
  {
    SCOPED_TRACE("device 1 creates the account, buys a car and saves");
    Device d(phone, cloud);
    d.typeCredentials();
    d.view.click("Canvas/Login/Create");
    ASSERT_TRUE(d.waitForFeedback("Account created successfully!"));
    ASSERT_TRUE(d.waitForLine("All data saved successfully!"));
    uid = d.w.prefs().getString("UserId");
    ASSERT_FALSE(uid.empty());
    // Creating the account saves without a separate request. The record holds Money alone,
    // although UserId is in the prefs by now.
    EXPECT_EQ(d.record(uid), Value(Value::Map{{"Money", 30000}}));

    // Three moves bring the selection to index 3, the M3, and the step lets the scene follow
    // before Buy is clicked. The car costs 4000, so 30000 becomes 26000 in the record below.
    for (int i = 0; i < 3; ++i) d.view.selector().Next();
    d.w->step(1.0f / 60);
    d.view.click("Canvas/Buy");
    d.view.click("Canvas/Select");
    d.view.account().SaveAllPrefs();
    ASSERT_TRUE(d.waitForLine("All data saved successfully!", 2));
    EXPECT_EQ(d.record(uid), Value(Value::Map{{"Money", 26000}, {"CarSelected", 3}, {"M3", 1}}));
  }
  {
    SCOPED_TRACE("device 2 signs in, loads and signs out");
    Device d(tablet, cloud);
    // The tablet's directory is new and holds no session, so nothing is reported until the player
    // signs in.
    EXPECT_EQ(d.view.label("Feedback"), "");
    d.typeCredentials();
    d.view.click("Canvas/Login/SignIn");
    ASSERT_TRUE(d.waitForFeedback("Logged in successfully!"));
    EXPECT_EQ(d.view.label("UserId"), "User ID: " + uid);
    EXPECT_TRUE(d.view.active("Canvas/Cloud"));
    EXPECT_EQ(d.w.prefs().getInt("Money"), 0) << "signing in loads nothing";

    d.view.click("Canvas/Cloud/Load");
    ASSERT_TRUE(d.waitForLine("All data loaded successfully!"));
    // The labels and the shown car are checked one frame after the load, which gives the garage a
    // chance to redraw from the new prefs.
    d.w->step(1.0f / 60);
    EXPECT_EQ(d.view.label("CarName"), "M3");
    EXPECT_EQ(d.view.label("Locked"), "Owned");
    EXPECT_EQ(d.view.label("Money"), "26000 $");
    EXPECT_EQ(d.view.shownVehicle(), "M3");
    EXPECT_EQ(d.w.prefs().getInt("CarSelected"), 3);

    d.view.click("Canvas/Cloud/SignOut");
    // Checked with no wait, so signing out has to finish within the click.
    EXPECT_EQ(d.view.label("Feedback"), "Logged out successfully!");
    EXPECT_FALSE(d.w.prefs().hasKey("UserId"));
  }
  {
    SCOPED_TRACE("device 1 starts again signed in");
    Device d(phone, cloud);
    // No credentials are typed here. The phone was never signed out, so its stored session is
    // enough, and the tablet's sign-out did not end it.
    ASSERT_TRUE(d.waitForFeedback("Auto-logged in successfully!"));
    EXPECT_EQ(d.view.label("UserId"), "UserID: " + uid);
    EXPECT_TRUE(d.view.active("Canvas/Cloud"));
    // Ends the session without waiting out its 24 hours, as the last act of this start, so that
    // the next start finds it lapsed.
    d.account.expireSessionNow();
  }
  {
    SCOPED_TRACE("device 1 after its session lapsed");
    Device d(phone, cloud);
    ASSERT_TRUE(d.waitForFeedback("User session expired, please log in again."));
    EXPECT_TRUE(d.view.active("Canvas/Login"));
    // Cleared so that the exact match below sees only errors from this save. The refusal is
    // expected at once, with no step in between.
    d.w->log().clear();
    d.view.account().SaveAllPrefs();
    EXPECT_THAT(d.w->log().texts(LogLevel::Error), ElementsAre("User is not logged in."));

    d.typeCredentials();
    d.view.click("Canvas/Login/SignIn");
    ASSERT_TRUE(d.waitForFeedback("Logged in successfully!"));
    d.view.click("Canvas/Cloud/Delete");
    ASSERT_TRUE(d.waitForFeedback("Account deleted successfully!"));
    EXPECT_FALSE(d.w.prefs().hasKey("UserId"));
    d.w->log().clear();
    d.view.account().SaveAllPrefs();
    EXPECT_THAT(d.w->log().texts(LogLevel::Error), ElementsAre("User is not logged in."));
    // The same credentials that worked a moment ago must now be refused, because the account is
    // gone from the cloud directory.
    d.typeCredentials();
    d.view.click("Canvas/Login/SignIn");
    ASSERT_TRUE(d.waitForFeedback("Login failed"));
    EXPECT_TRUE(d.view.active("Canvas/Problem"));
  }

  // Runs after all devices are destroyed, so their final writes are included. The walk covers the
  // cloud and both data directories.
  for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
    if (entry.is_regular_file()) {
      EXPECT_FALSE(fileHolds(entry.path(), kPassword)) << entry.path() << " holds the password";
    }
  }
}

}  // namespace
