/*
 * Tests account creation, sign-in, sessions and deletion, first with one set of tests that the
 * embedded and the fake service must both pass, then with tests for what each does on its own.
 * Calls return a Task, which has to end before its result is read: the embedded service is waited
 * for, the fake one must be told to release its pending calls. For the embedded service a cloud
 * directory holds the accounts and a data directory holds one device's session, so sharing the
 * first and varying the second gives several devices. Restarts are played by building a new
 * service on the same directories.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "services/account/credential_rules.h"
#include "services/account/embedded_account_service.h"
#include "services/account/fake_account_service.h"
#include "services/sqlite_connection.h"
#include "services/task_wait.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using services::AccountService;
using services::AuthResult;
using services::DependencyStatus;
using services::EmbeddedAccountService;
using services::FakeAccountService;
using services::Task;
using services::User;
using testing_support::TempDir;
using testing_support::waitFor;
namespace errors = services::account_errors;
namespace fs = std::filesystem;

// The weakest hash limits keep each password hash cheap, as many accounts are created here. The
// clock is left empty; a test that depends on time puts in its own.
EmbeddedAccountService::Options deviceOptions(const fs::path& cloud, const fs::path& data) {
  return {.cloudDir = cloud,
          .dataDir = data,
          .sessionLifetime = std::chrono::hours(24),
          .hashLimits = services::PasswordHashLimits::weakest(),
          .clock = {}};
}

// Ends a task of either implementation: the fake's pending calls are released first.
template <class T>
Task<T> settle(AccountService& service, Task<T> task) {
  // The cast gives null for the embedded service, whose calls end without help.
  if (auto* fake = dynamic_cast<FakeAccountService*>(&service)) fake->releaseAll();
  EXPECT_TRUE(waitFor(task)) << "the task never ended";
  return task;
}

class AccountServiceTest : public testing::TestWithParam<std::string> {
 protected:
  std::unique_ptr<AccountService> make() {
    if (GetParam() == "fake") return std::make_unique<FakeAccountService>();
    return std::make_unique<EmbeddedAccountService>(
        deviceOptions(dir_.path() / "cloud", dir_.path() / "data"));
  }
  // Belongs to the fixture, so it outlives the service that a test body creates in it.
  TempDir dir_;
};

TEST_P(AccountServiceTest, CreateSignInSignOutDelete) {
  auto service = make();
  EXPECT_FALSE(service->currentUser());

  auto created = settle(*service, service->createUser("Driver@City.test", "abc123"));
  ASSERT_TRUE(created.succeeded()) << created.errorText();
  User user = created.value().user;
  EXPECT_FALSE(user.id.empty());
  // The address keeps the letter case it was created with, and signing in later with small letters
  // returns this same user.
  EXPECT_EQ(user.email, "Driver@City.test");
  EXPECT_EQ(service->currentUser(), user);

  service->signOut();
  EXPECT_FALSE(service->currentUser());

  // Addresses match whatever their letter case.
  auto signedIn = settle(*service, service->signIn("driver@city.test", "abc123"));
  ASSERT_TRUE(signedIn.succeeded()) << signedIn.errorText();
  EXPECT_EQ(signedIn.value().user, user);
  EXPECT_EQ(service->currentUser(), user);

  // An id other than the signed-in one is refused, and the refusal leaves the session as it was.
  auto other = settle(*service, service->deleteUser(User{"someone-else", "x@city.test"}));
  EXPECT_EQ(other.errorText(), errors::kNotSignedIn);
  EXPECT_EQ(service->currentUser(), user);

  auto deleted = settle(*service, service->deleteUser(user));
  ASSERT_TRUE(deleted.succeeded()) << deleted.errorText();
  EXPECT_FALSE(service->currentUser());
  // Unknown user rather than wrong password: the account itself is gone, not only its session.
  EXPECT_EQ(settle(*service, service->signIn("driver@city.test", "abc123")).errorText(),
            errors::kUnknownUser);
}

TEST_P(AccountServiceTest, BadCredentialsFailWithTheirReason) {
  enum Op { Create, SignIn };
  struct Case {
    Op op;
    std::string email;
    std::string password;
    std::string error;
  };
  const std::vector<Case> cases = {
      {Create, "driver@city.test", "another1", errors::kDuplicateEmail},
      {Create, "DRIVER@city.TEST", "another1", errors::kDuplicateEmail},
      {Create, "driver.city.test", "another1", errors::kMalformedEmail},
      {Create, "driver@city", "another1", errors::kMalformedEmail},
      {Create, "@city.test", "another1", errors::kMalformedEmail},
      {Create, "dri ver@city.test", "another1", errors::kMalformedEmail},
      {Create, "a@b@city.test", "another1", errors::kMalformedEmail},
      {Create, "", "another1", errors::kMalformedEmail},
      {Create, "new@city.test", "12345", errors::kShortPassword},
      {Create, "new@city.test", "", errors::kShortPassword},
      // Five characters in ten bytes are still five characters.
      {Create, "new@city.test", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", errors::kShortPassword},
      {SignIn, "driver@city.test", "secret2", errors::kWrongPassword},
      {SignIn, "driver@city.test", "", errors::kWrongPassword},
      {SignIn, "nobody@city.test", "secret1", errors::kUnknownUser},
      {SignIn, "driver", "secret1", errors::kMalformedEmail},
  };
  auto service = make();
  ASSERT_TRUE(settle(*service, service->createUser("driver@city.test", "secret1")).succeeded());
  // Creating the account also signed it in. Without this the check after each case, that no one is
  // signed in, could not hold.
  service->signOut();
  for (const auto& c : cases) {
    SCOPED_TRACE((c.op == Create ? "create " : "sign in ") + c.email + " / " + c.password);
    auto task =
        c.op == Create ? service->createUser(c.email, c.password) : service->signIn(c.email, c.password);
    // The returned copy can be dropped, because copies of a task share one outcome and the
    // original can be checked below.
    settle(*service, task);
    EXPECT_TRUE(task.failed());
    EXPECT_EQ(task.errorText(), c.error);
    EXPECT_FALSE(service->currentUser());
  }
}

// Names each run after its parameter, so a failure tells which implementation it came from.
INSTANTIATE_TEST_SUITE_P(Implementations, AccountServiceTest, testing::Values("embedded", "fake"),
                         [](const auto& info) { return info.param; });

// A clock the test moves by hand.
struct ManualClock {
  // Shared, so that advance also reaches clocks already handed to a service, and atomic, so that a
  // service may read it from another thread.
  std::shared_ptr<std::atomic<std::int64_t>> seconds =
      std::make_shared<std::atomic<std::int64_t>>(1'700'000'000);
  // The function keeps its own share of the counter and does not refer back to this object.
  EmbeddedAccountService::Clock clock() const {
    return [s = seconds] { return std::chrono::system_clock::time_point(std::chrono::seconds(s->load())); };
  }
  void advance(std::chrono::seconds by) { *seconds += by.count(); }
};

TEST(EmbeddedAccountService, SessionSurvivesRestartAndLapses) {
  TempDir dir;
  ManualClock time;
  auto options = deviceOptions(dir.path() / "cloud", dir.path() / "data");
  // One hour in place of the 24 from deviceOptions, to be passed in two moves of the clock.
  options.sessionLifetime = std::chrono::hours(1);
  options.clock = time.clock();
  User user;
  {
    EmbeddedAccountService service(options);
    auto created = service.createUser("driver@city.test", "secret1");
    ASSERT_TRUE(waitFor(created));
    ASSERT_TRUE(created.succeeded()) << created.errorText();
    user = created.value().user;
  }
  {
    EmbeddedAccountService restarted(options);
    EXPECT_EQ(restarted.currentUser(), user);
    // At 59 minutes the session holds; one more minute makes exactly the full hour, and it is
    // over. The end of the lifetime is thus no longer part of it.
    time.advance(59min);
    EXPECT_EQ(restarted.currentUser(), user);
    time.advance(1min);
    EXPECT_FALSE(restarted.currentUser());
  }
  EXPECT_FALSE(EmbeddedAccountService(options).currentUser()) << "a lapsed session came back after a restart";

  {
    EmbeddedAccountService service(options);
    // A new sign-in starts a full lifetime from the clock's present time, although the earlier
    // session has lapsed.
    auto signedIn = service.signIn("driver@city.test", "secret1");
    ASSERT_TRUE(waitFor(signedIn));
    ASSERT_TRUE(signedIn.succeeded()) << signedIn.errorText();
    EXPECT_EQ(service.currentUser(), user);
    service.expireSessionNow();
    EXPECT_FALSE(service.currentUser());
  }
  // The forced end has to be lasting as well: a service built anew on the same directories must
  // not find the session again.
  EXPECT_FALSE(EmbeddedAccountService(options).currentUser());

  {
    EmbeddedAccountService service(options);
    auto signedIn = service.signIn("driver@city.test", "secret1");
    ASSERT_TRUE(waitFor(signedIn));
    ASSERT_TRUE(signedIn.succeeded());
    service.signOut();
  }
  EXPECT_FALSE(EmbeddedAccountService(options).currentUser()) << "signing out did not last";
}

TEST(EmbeddedAccountService, DeletingAnAccountEndsItsSessionsOnEveryDevice) {
  TempDir dir;
  // Same cloud, different data directories: two devices that know the same accounts but keep
  // separate sessions.
  auto first = deviceOptions(dir.path() / "cloud", dir.path() / "phone");
  auto second = deviceOptions(dir.path() / "cloud", dir.path() / "tablet");
  EmbeddedAccountService phone(first);
  auto created = phone.createUser("driver@city.test", "secret1");
  ASSERT_TRUE(waitFor(created));
  ASSERT_TRUE(created.succeeded());
  {
    // Closed again before the deletion, so the tablet cannot be told of it while running. Its
    // saved session must turn out to be void when it next starts.
    EmbeddedAccountService tablet(second);
    auto signedIn = tablet.signIn("driver@city.test", "secret1");
    ASSERT_TRUE(waitFor(signedIn));
    ASSERT_EQ(signedIn.value().user, created.value().user);
  }
  auto deleted = phone.deleteUser(created.value().user);
  ASSERT_TRUE(waitFor(deleted));
  ASSERT_TRUE(deleted.succeeded()) << deleted.errorText();
  EXPECT_FALSE(EmbeddedAccountService(second).currentUser());
  EXPECT_FALSE(EmbeddedAccountService(first).currentUser());
}

// Goes through all levels below each root and leaves out directories. A root that does not exist
// makes the iterator throw, so the services must have created their directories first.
std::vector<fs::path> filesUnder(const std::vector<fs::path>& roots) {
  std::vector<fs::path> out;
  for (const auto& root : roots) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) out.push_back(entry.path());
    }
  }
  return out;
}

TEST(EmbeddedAccountService, SecretsNeverReachAFileInClear) {
  TempDir dir;
  const std::string password = "Gr33n-Light-Password";
  const std::string wrongPassword = "Red-Light-Password-77";
  auto cloud = dir.path() / "cloud";
  auto phoneDir = dir.path() / "phone";
  auto tabletDir = dir.path() / "tablet";
  EmbeddedAccountService phone(deviceOptions(cloud, phoneDir));
  EmbeddedAccountService tablet(deviceOptions(cloud, tabletDir));
  std::vector<Task<AuthResult>> calls = {phone.createUser("driver@city.test", password)};
  // The account has to exist before the tablet tries it, so this call is awaited alone.
  ASSERT_TRUE(waitFor(calls.back()));
  // The wrong password is searched for below too: a rejected attempt must leave no trace of it. It
  // is later used as the second account's real password, so both uses are covered.
  calls.push_back(tablet.signIn("driver@city.test", wrongPassword));
  calls.push_back(tablet.signIn("driver@city.test", password));
  calls.push_back(phone.createUser("second@city.test", wrongPassword));
  for (auto& call : calls) ASSERT_TRUE(waitFor(call));
  EXPECT_TRUE(calls[1].failed());
  EXPECT_TRUE(calls[2].succeeded());

  auto sessionFile = tabletDir / "account_session";
  ASSERT_TRUE(fs::exists(sessionFile));
  // The word struct is needed because stat is also the name of a function.
  struct stat info {};
  ASSERT_EQ(::stat(sessionFile.c_str(), &info), 0);
  // Read and write for the owner, nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::string token = nlohmann::json::parse(testing_support::readFile(sessionFile)).at("token");
  // An empty token would be found at position 0 of any file and make the search below meaningless.
  ASSERT_FALSE(token.empty());

  // Listed while both services are still open, so files that exist only during use are searched as
  // well.
  auto files = filesUnder({cloud, phoneDir, tabletDir});
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    std::string bytes = testing_support::readFile(file);
    EXPECT_EQ(bytes.find(password), std::string::npos) << file;
    EXPECT_EQ(bytes.find(wrongPassword), std::string::npos) << file;
    // The device's own session file does hold the token, so the token is looked for only in the
    // cloud. There group and others must have no rights at all, which is what the mask 0077 picks
    // out.
    if (file.parent_path() == cloud) {
      EXPECT_EQ(bytes.find(token), std::string::npos) << "the cloud holds a session token in clear: " << file;
      ASSERT_EQ(::stat(file.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0077, 0u) << file;
    }
  }
}

TEST(EmbeddedAccountService, DependencyCheckNamesWhatIsMissing) {
  struct Case {
    std::string name;
    std::function<void(const fs::path& cloud, const fs::path& data)> prepare;
    DependencyStatus expected;
  };
  // Each prepare function spoils one thing before the service is built. 4096 letters z do not form
  // an SQLite header, so the store cannot be opened as a database. The last store is a valid
  // database, but its user_version of 99 is above what the service accepts.
  const std::vector<Case> cases = {
      {"fresh directories", [](const fs::path&, const fs::path&) {}, DependencyStatus::Available},
      {"cloud directory is a file",
       [](const fs::path& cloud, const fs::path&) { testing_support::writeFile(cloud, "x"); },
       DependencyStatus::CloudDirectoryUnavailable},
      {"data directory is a file",
       [](const fs::path&, const fs::path& data) { testing_support::writeFile(data, "x"); },
       DependencyStatus::DataDirectoryUnavailable},
      {"account store is damaged",
       [](const fs::path& cloud, const fs::path&) {
         fs::create_directories(cloud);
         testing_support::writeFile(cloud / "accounts.sqlite", std::string(4096, 'z'));
       },
       DependencyStatus::StorageUnavailable},
      {"account store from a newer game",
       [](const fs::path& cloud, const fs::path&) {
         fs::create_directories(cloud);
         services::SqliteConnection(cloud / "accounts.sqlite").exec("PRAGMA user_version = 99");
       },
       DependencyStatus::StorageFormatTooNew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare(dir.path() / "cloud", dir.path() / "data");
    EmbeddedAccountService service(deviceOptions(dir.path() / "cloud", dir.path() / "data"));
    auto check = service.checkDependencies();
    ASSERT_TRUE(waitFor(check));
    // A missing dependency is no failure of the check: the task succeeds and its value names the
    // problem.
    ASSERT_TRUE(check.succeeded()) << check.errorText();
    EXPECT_EQ(check.value(), c.expected) << services::dependencyStatusName(check.value());
  }
}

TEST(EmbeddedAccountService, DevicesRunningAtOnceShareOneAccountStore) {
  TempDir dir;
  auto cloud = dir.path() / "cloud";
  constexpr int kDevices = 3;
  constexpr int kAccountsEach = 4;
  auto email = [](int device, int n) {
    return "d" + std::to_string(device) + "n" + std::to_string(n) + "@city.test";
  };
  std::vector<pid_t> children;
  for (int device = 0; device < kDevices; ++device) {
    // Real processes, not threads, so the devices share nothing but the files. The parent opens
    // its own service only after the children have ended, as an open SQLite connection must not be
    // carried across a fork.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Failures are counted by hand, since a failed expectation in the child would not reach the
      // parent's test result. The service lives in an inner block because _exit runs no
      // destructors; the block closes it first. The exit status then carries the verdict.
      int failures = 0;
      {
        EmbeddedAccountService service(
            deviceOptions(cloud, dir.path() / ("device" + std::to_string(device))));
        for (int n = 0; n < kAccountsEach; ++n) {
          auto created = service.createUser(email(device, n), "secret1");
          if (!waitFor(created) || !created.succeeded()) {
            ++failures;
            std::fprintf(stderr, "device %d: %s\n", device, created.errorText().c_str());
          }
        }
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status of its own, so a normal exit is required as
    // well as the value 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a device failed to create its accounts";
  }
  // A further device with an empty data directory: each of the 12 accounts must be found through
  // the shared store alone.
  EmbeddedAccountService reader(deviceOptions(cloud, dir.path() / "reader"));
  for (int device = 0; device < kDevices; ++device) {
    for (int n = 0; n < kAccountsEach; ++n) {
      auto signedIn = reader.signIn(email(device, n), "secret1");
      ASSERT_TRUE(waitFor(signedIn));
      EXPECT_TRUE(signedIn.succeeded()) << email(device, n) << ": " << signedIn.errorText();
    }
  }
}

TEST(FakeAccountService, CallsWaitUntilReleasedOneByOne) {
  FakeAccountService fake;
  auto create = fake.createUser("driver@city.test", "secret1");
  auto signIn = fake.signIn("driver@city.test", "secret1");
  auto check = fake.checkDependencies();
  auto fourth = fake.checkDependencies();
  // Calls are listed in the order they were made, and equal ones are kept apart.
  EXPECT_EQ(fake.pendingCalls(),
            (std::vector<std::string>{"createUser driver@city.test", "signIn driver@city.test",
                                      "checkDependencies", "checkDependencies"}));
  EXPECT_FALSE(create.done());
  EXPECT_FALSE(fake.currentUser());

  // The oldest call goes first. It takes effect on release and not when it is made, which is why
  // no one was signed in before.
  ASSERT_TRUE(fake.releaseNext());
  ASSERT_TRUE(create.succeeded());
  EXPECT_EQ(fake.currentUser(), create.value().user);
  EXPECT_FALSE(signIn.done());

  ASSERT_TRUE(fake.failNext("The network is down."));
  EXPECT_TRUE(signIn.failed());
  EXPECT_EQ(signIn.errorText(), "The network is down.");

  ASSERT_TRUE(fake.cancelNext());
  EXPECT_TRUE(check.cancelled());

  // The status is looked up on release: the fourth call was made before this change and still
  // reports it.
  fake.setDependencyStatus(DependencyStatus::StorageUnavailable);
  ASSERT_TRUE(fake.releaseNext());
  EXPECT_EQ(fourth.value(), DependencyStatus::StorageUnavailable);
  // With nothing left pending there is nothing to release, and the result says so.
  EXPECT_FALSE(fake.releaseNext());

  // Ends the session but keeps the account, so signInNow finds it again, in another letter case
  // and without a pending call.
  fake.lapseSession();
  EXPECT_FALSE(fake.currentUser());
  EXPECT_TRUE(fake.signInNow("DRIVER@city.test"));
  EXPECT_EQ(fake.currentUser(), create.value().user);
}

TEST(FakeAccountService, WorkerDeliveryHandsContinuationsToTheMainThread) {
  FakeAccountService fake({.deliverOnWorker = true});
  engine::MainThreadQueue mainQueue;
  auto testThread = std::this_thread::get_id();
  // Atomic because the worker writes it. The other flag is written only by a function that the
  // test thread takes from the queue and runs itself.
  std::atomic<bool> completedOffMain{false};
  bool ranOnMain = false;
  auto task = fake.createUser("driver@city.test", "secret1");
  // Both continuations are attached before the release, while the call is certain to be pending.
  task.then([&](const Task<AuthResult>&) { completedOffMain = std::this_thread::get_id() != testThread; });
  task.thenOnMain(mainQueue, [&](const Task<AuthResult>& t) {
    ranOnMain = std::this_thread::get_id() == testThread && t.succeeded();
  });
  fake.releaseNext();
  // Waits until the worker has finished delivering; only then is it settled that the main-thread
  // continuation has been queued and not run.
  fake.waitDelivered();
  EXPECT_TRUE(completedOffMain);
  EXPECT_FALSE(ranOnMain);
  // Running the queue here stands for a turn of the main loop, on the thread whose id was noted
  // above.
  for (auto& fn : mainQueue.take()) fn();
  EXPECT_TRUE(ranOnMain);
}

}  // namespace
