/*
 * Checks the tree database through its public calls, running the same cases against the on-disk
 * kind and the in-memory fake so that the two stay interchangeable. A call returns a task, and the
 * task has to be waited for, or released first when the fake holds it, before its result means
 * anything. Who may read or write depends on a user id that the database asks for through a
 * function, so a change of sign-in takes effect without reopening the database. Later cases join
 * several accounts, databases and processes through one shared cloud directory: two devices, the
 * command-line admin tool, and a writer killed in the middle of its work. The last ones pin down
 * the fake's own queue of held calls.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "services/account/embedded_account_service.h"
#include "services/database/access_rules.h"
#include "services/database/embedded_tree_database.h"
#include "services/database/fake_tree_database.h"
#include "services/sqlite_connection.h"
#include "services/task_wait.h"
#include "support/test_support.h"

// The process environment, handed on to the admin tool when it is spawned.
extern char** environ;

namespace {

using services::DatabaseRef;
using services::EmbeddedTreeDatabase;
using services::FakeTreeDatabase;
using services::Snapshot;
using services::Task;
using services::TreeDatabase;
using services::Unit;
using services::Value;
using testing_support::TempDir;
using testing_support::waitFor;
namespace fs = std::filesystem;

// Pins the text a value turns into, which the admin tool's output also has to match: a stored true
// is printed as "True".
TEST(DatabaseValue, TextForms) {
  struct Case {
    Value value;
    std::string text;
  };
  // Whole doubles lose their decimal point, so 100.0 and the integer 100 both read "100", and -0.0
  // loses its sign. 1e21 is past the 64-bit integer range yet is still spelled out in full, while
  // 1.5e-7 takes an exponent. 0.1 stays short, but 0.30000000000000004 needs all 17 digits to
  // remain distinct from 0.3. None and the empty string give the same text, so text alone cannot
  // tell them apart.
  const std::vector<Case> cases = {
      {Value(100.0), "100"},
      {Value(2.5), "2.5"},
      {Value(true), "True"},
      {Value(false), "False"},
      {Value(100), "100"},
      {Value(-7), "-7"},
      {Value(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
      {Value(0.1), "0.1"},
      {Value(-0.0), "0"},
      {Value(-3.0), "-3"},
      {Value(1e21), "1000000000000000000000"},
      {Value(1.5e-7), "1.5e-07"},
      {Value(0.30000000000000004), "0.30000000000000004"},
      {Value("abc"), "abc"},
      {Value(""), ""},
      {Value(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.toText(), c.text);
}

TEST(DatabaseSnapshot, ChildrenInKeyOrderAndMissingChildren) {
  Snapshot snapshot("savedPrefs",
                    Value(Value::Map{{"b", 2}, {"Money", 5}, {"a", Value::Map{{"x", "deep"}}}}));
  std::vector<std::string> keys;
  for (const auto& child : snapshot.children()) keys.push_back(child.key());
  // Keys sort by byte value, not alphabetically: the capital M of "Money" comes before "a" and
  // "b", though the map was written with "b" first.
  EXPECT_EQ(keys, (std::vector<std::string>{"Money", "a", "b"}));
  EXPECT_EQ(snapshot.child("a/x").value().toText(), "deep");
  // Four ways to miss: an unknown key, an unknown key one level down, a path that goes on below
  // the number stored at "b", and an empty path. Each must give a snapshot that can still be asked
  // for its value, not an error.
  for (const char* missing : {"nothing", "a/y", "b/under-a-leaf", ""}) {
    SCOPED_TRACE(missing);
    Snapshot child = snapshot.child(missing);
    EXPECT_FALSE(child.exists());
    EXPECT_TRUE(child.value().isNone());
  }
  // An empty map counts as nothing stored, the same as none.
  EXPECT_FALSE(Snapshot("empty", Value(Value::Map{})).exists());
}

// One database of either kind, with the signed-in user a test can change.
class Backend {
 public:
  // The kind is the test parameter; any text other than "fake" selects the on-disk database, which
  // keeps its data under the given cloud directory. The fake has no use for that directory.
  Backend(const std::string& kind, const fs::path& cloud, bool operatorMode = false) {
    // The function holds its own share of the user slot, so the database sees a later signIn at
    // its next check and the slot lives as long as the function does.
    auto userId = [user = user_] { return *user; };
    if (kind == "fake") {
      // Rules are switched on so that the fake refuses what the on-disk database refuses. With no
      // worker delivery, results arrive through the release made in settle.
      auto fake = std::make_unique<FakeTreeDatabase>(FakeTreeDatabase::Options{.enforceRules = true,
                                                                               .currentUserId = userId,
                                                                               .operatorMode = operatorMode,
                                                                               .deliverOnWorker = false});
      // The plain pointer is taken before the move, because db_ knows only the common base and has
      // no way to release held calls.
      fake_ = fake.get();
      db_ = std::move(fake);
    } else {
      db_ = std::make_unique<EmbeddedTreeDatabase>(EmbeddedTreeDatabase::Options{
          .cloudDir = cloud, .currentUserId = userId, .operatorMode = operatorMode});
    }
  }
  // Writes into the shared slot and does not replace the pointer; a new pointer would leave the
  // database looking at the old user.
  void signIn(std::optional<std::string> user) { *user_ = std::move(user); }
  DatabaseRef root() { return db_->root(); }

  // Brings a started call to its end for either kind. The fake holds calls until told to go on, so
  // the release has to come before the wait. A timeout is reported with EXPECT because ASSERT
  // returns without a value and cannot be used in a function that returns one.
  template <class T>
  Task<T> settle(Task<T> task) {
    if (fake_) fake_->releaseAll();
    EXPECT_TRUE(waitFor(task)) << "the task never ended";
    return task;
  }
  Task<Snapshot> get(const std::string& path) { return settle(root().child(path).get()); }
  Task<Unit> set(const std::string& path, Value value) {
    return settle(root().child(path).set(std::move(value)));
  }

 private:
  // Starts out holding no user, so a fresh Backend is signed out until signIn is called.
  std::shared_ptr<std::optional<std::string>> user_ = std::make_shared<std::optional<std::string>>();
  std::unique_ptr<TreeDatabase> db_;
  // Points into the object db_ owns and stays null for the on-disk kind; settle uses that to tell
  // the two apart.
  FakeTreeDatabase* fake_ = nullptr;
};

// Runs every TEST_P below once per kind of database, each run with a temporary directory of its
// own.
class TreeDatabaseTest : public testing::TestWithParam<std::string> {
 protected:
  fs::path cloud() const { return dir_.path() / "cloud"; }
  TempDir dir_;
};

TEST_P(TreeDatabaseTest, SetReplacesTheWholeNodeAndReadsBackTyped) {
  Backend db(GetParam(), cloud());
  db.signIn("u1");
  // One entry per kind of value, with a negative number inside a nested map, so a store that
  // flattened or retyped anything would fail the comparison after the read.
  Value::Map record = {{"Money", 1500},
                       {"CarSelected", 3},
                       {"Ratio", 2.5},
                       {"Whole", 100.0},
                       {"Name", "Kilo"},
                       {"Flag", true},
                       {"Nested", Value::Map{{"inner", -1}}}};
  ASSERT_TRUE(db.set("users/u1/savedPrefs", record).succeeded());
  auto read = db.get("users/u1/savedPrefs");
  ASSERT_TRUE(read.succeeded()) << read.errorText();
  EXPECT_EQ(read.value().key(), "savedPrefs");
  EXPECT_EQ(read.value().value(), Value(record));
  // The double 100.0 must come back with the same text as before it was stored.
  EXPECT_EQ(read.value().child("Whole").value().toText(), "100");
  EXPECT_EQ(read.value().child("Nested/inner").value().asInteger(), -1);

  // No merge: keys left out of the new record are gone.
  ASSERT_TRUE(db.set("users/u1/savedPrefs", Value::Map{{"Money", 10}}).succeeded());
  EXPECT_EQ(db.get("users/u1/savedPrefs").value().value(), Value(Value::Map{{"Money", 10}}));

  // A write below a leaf turns it into a map; a write of none removes the node and leaves its siblings.
  ASSERT_TRUE(db.set("users/u1/savedPrefs/Money/coins", 4).succeeded());
  // A sibling of savedPrefs, there to show that the removal below touches only the node it names.
  ASSERT_TRUE(db.set("users/u1/other", "kept").succeeded());
  EXPECT_EQ(db.get("users/u1/savedPrefs/Money").value().value(), Value(Value::Map{{"coins", 4}}));
  ASSERT_TRUE(db.set("users/u1/savedPrefs", Value()).succeeded());
  EXPECT_FALSE(db.get("users/u1/savedPrefs").value().exists());
  // Removing a node takes everything beneath it, including the deeper path written a few steps
  // earlier.
  EXPECT_FALSE(db.get("users/u1/savedPrefs/Money/coins").value().exists());
  EXPECT_EQ(db.get("users/u1/other").value().value().toText(), "kept");
}

// Each row is one call by one user on an empty database. A permitted read succeeds even though
// nothing is stored, so success here speaks of permission and not of data.
TEST_P(TreeDatabaseTest, AccessRules) {
  enum Op { Get, Set };
  struct Case {
    Op op;
    std::string path;
    std::optional<std::string> user;
    bool operatorMode;
    bool allowed;
  };
  // A user reaches only the subtree under the own id, never the "users" node or the root as a
  // whole. An empty user id counts as nobody. The operator gains writes to single root keys, but
  // not to paths beneath them and not to any user's record.
  const std::vector<Case> cases = {
      {Set, "users/A/savedPrefs", "A", false, true},
      {Get, "users/A/savedPrefs", "A", false, true},
      {Get, "users/A", "A", false, true},
      {Get, "users/A/savedPrefs", "B", false, false},
      {Set, "users/A/savedPrefs", "B", false, false},
      {Set, "users/A", "B", false, false},
      {Get, "users/A/savedPrefs", std::nullopt, false, false},
      {Get, "users/A/savedPrefs", "", false, false},
      {Get, "users", "A", false, false},
      {Set, "users", "A", false, false},
      {Get, "", "A", false, false},
      // Any key of the root is the operator's: clients read it, only the operator writes it.
      {Get, "somethingElse", "A", false, true},
      {Get, "somethingElse", std::nullopt, false, true},
      {Set, "somethingElse", "A", false, false},
      {Set, "somethingElse", std::nullopt, true, true},
      {Set, "somethingElse/part", std::nullopt, true, false},
      {Get, "users", std::nullopt, true, false},
      {Get, "websiteURL", std::nullopt, false, true},
      {Get, "updateNotification", "A", false, true},
      {Get, "sceneBundleURL", std::nullopt, false, true},
      {Set, "websiteURL", "A", false, false},
      {Set, "vehiclesBundleURL", std::nullopt, false, false},
      {Set, "websiteURL", std::nullopt, true, true},
      {Set, "builtInDataURL/part", std::nullopt, true, false},
      {Get, "users/A/savedPrefs", std::nullopt, true, false},
  };
  // Numbers a separate cloud directory for each row, so a write allowed in one row cannot be found
  // by a later one.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op == Get ? "get " : "set ") + "'" + c.path + "' as " +
                 c.user.value_or("nobody") + (c.operatorMode ? " (operator)" : ""));
    Backend db(GetParam(), cloud() / std::to_string(n++), c.operatorMode);
    db.signIn(c.user);
    // The root is used directly for an empty path, because child("") is a malformed path and would
    // fail with a different error than the one expected here.
    auto ref = c.path.empty() ? db.root() : db.root().child(c.path);
    bool succeeded;
    std::string error;
    if (c.op == Get) {
      auto task = db.settle(ref.get());
      succeeded = task.succeeded();
      error = task.errorText();
    } else {
      auto task = db.settle(ref.set("value"));
      succeeded = task.succeeded();
      error = task.errorText();
    }
    EXPECT_EQ(succeeded, c.allowed) << error;
    // The wording must match exactly, so a call that failed for some other reason does not pass as
    // a refusal.
    if (!c.allowed) {
      EXPECT_EQ(error, "Permission denied");
    }
  }
}

TEST_P(TreeDatabaseTest, MalformedPathsAndValuesAreRefused) {
  Backend db(GetParam(), cloud());
  db.signIn("u1");
  // Covers an empty part in the middle, at the end and at the start, the parts ".." and ".",
  // control characters, and an entirely empty path. The user is u1, so "users/u1/../u2" would
  // begin inside the permitted subtree; it has to fail as malformed before that could matter.
  for (const char* path : {"users//u1", "users/u1/", "/users/u1", "users/u1/../u2", "users/./u1",
                           "users/u1/a\x01", "users/u1/a\nb", ""}) {
    SCOPED_TRACE(path);
    auto read = db.get(path);
    EXPECT_TRUE(read.failed());
    EXPECT_NE(read.errorText().find("Invalid database path"), std::string::npos) << read.errorText();
    // The message may describe the path, but a raw control character in it could break up a log
    // line or terminal output.
    EXPECT_EQ(read.errorText().find_first_of("\x01\n"), std::string::npos) << "control characters echoed";
    EXPECT_TRUE(db.set(path, 1).failed());
  }
  // A bad child path spoils every reference made from it.
  EXPECT_TRUE(db.settle(db.root().child("users/u1/..").child("fine").get()).failed());

  // Keys inside a value follow the same limits as path parts, at any depth: the bad key with \x7f
  // sits one map down beside a valid one. NaN and infinity are numbers the store does not accept.
  const std::vector<Value> unstorable = {Value(Value::Map{{"a/b", 1}}),
                                         Value(Value::Map{{"..", 1}}),
                                         Value(Value::Map{{"", 1}}),
                                         Value(Value::Map{{"ok", Value::Map{{"bad\x7f", 1}}}}),
                                         Value(std::numeric_limits<double>::quiet_NaN()),
                                         Value(std::numeric_limits<double>::infinity())};
  for (const auto& value : unstorable) {
    auto write = db.set("users/u1/savedPrefs", value);
    EXPECT_TRUE(write.failed());
    EXPECT_NE(write.errorText().find("Invalid database"), std::string::npos) << write.errorText();
  }
  // A refused write stores nothing, not even the valid outer part of the nested case.
  EXPECT_FALSE(db.get("users/u1/savedPrefs").value().exists());
  // A reference made without a database answers with a task that has already failed, so there is
  // nothing to wait for.
  EXPECT_TRUE(DatabaseRef().get().failed());
}

// The parameter doubles as the test name suffix, so a failure shows which kind of database it came
// from.
INSTANTIATE_TEST_SUITE_P(Implementations, TreeDatabaseTest, testing::Values("embedded", "fake"),
                         [](const auto& info) { return info.param; });

// Options for one simulated device. Devices given the same cloud directory share accounts and
// records, while each keeps a data directory of its own. The weakest hash limits keep password
// hashing quick, and the empty clock leaves time to the service.
services::EmbeddedAccountService::Options device(const fs::path& cloud, const fs::path& data) {
  return {.cloudDir = cloud,
          .dataDir = data,
          .sessionLifetime = std::chrono::hours(24),
          .hashLimits = services::PasswordHashLimits::weakest(),
          .clock = {}};
}

// The returned function refers to the account service without owning it, so the service must
// outlive every database that holds the function. The tests declare the service first, which makes
// it the last to be destroyed.
services::CurrentUserId signedInUserOf(services::AccountService& account) {
  return [&account]() -> std::optional<std::string> {
    if (auto user = account.currentUser()) return user->id;
    return std::nullopt;
  };
}

TEST(EmbeddedCloud, RecordWrittenOnOneDeviceIsReadOnAnother) {
  TempDir dir;
  auto cloud = dir.path() / "cloud";
  services::EmbeddedAccountService phone(device(cloud, dir.path() / "phone"));
  EmbeddedTreeDatabase phoneDb(
      {.cloudDir = cloud, .currentUserId = signedInUserOf(phone), .operatorMode = false});
  // Creating an account also signs it in on that device: the write to this user's record below
  // succeeds with no separate signIn.
  auto created = phone.createUser("driver@city.test", "secret1");
  ASSERT_TRUE(waitFor(created));
  ASSERT_TRUE(created.succeeded()) << created.errorText();
  std::string uid = created.value().user.id;
  Value::Map record = {{"Money", 2500}, {"CarSelected", 4}, {"M3", 1}};
  auto saved = phoneDb.root().child("users").child(uid).child("savedPrefs").set(record);
  ASSERT_TRUE(waitFor(saved));
  ASSERT_TRUE(saved.succeeded()) << saved.errorText();

  services::EmbeddedAccountService tablet(device(cloud, dir.path() / "tablet"));
  EmbeddedTreeDatabase tabletDb(
      {.cloudDir = cloud, .currentUserId = signedInUserOf(tablet), .operatorMode = false});
  // The tablet has no user yet, so sharing the cloud directory alone must not be enough to read
  // the record.
  auto early = tabletDb.root().child("users/" + uid + "/savedPrefs").get();
  ASSERT_TRUE(waitFor(early));
  EXPECT_EQ(early.errorText(), "Permission denied") << "read before signing in";

  auto signedIn = tablet.signIn("driver@city.test", "secret1");
  ASSERT_TRUE(waitFor(signedIn));
  ASSERT_TRUE(signedIn.succeeded()) << signedIn.errorText();
  // The id comes from the shared cloud, not from the device, which is why the path built from the
  // phone's uid works here too.
  EXPECT_EQ(signedIn.value().user.id, uid);
  auto loaded = tabletDb.root().child("users/" + uid + "/savedPrefs").get();
  ASSERT_TRUE(waitFor(loaded));
  ASSERT_TRUE(loaded.succeeded()) << loaded.errorText();
  EXPECT_EQ(loaded.value().value(), Value(record));

  // Another account on the same cloud sees none of it and cannot overwrite it.
  auto other = tablet.createUser("rival@city.test", "secret2");
  ASSERT_TRUE(waitFor(other));
  ASSERT_TRUE(other.succeeded());
  auto peek = tabletDb.root().child("users/" + uid + "/savedPrefs").get();
  auto overwrite = tabletDb.root().child("users/" + uid + "/savedPrefs").set(Value::Map{{"Money", 0}});
  ASSERT_TRUE(waitFor(peek) && waitFor(overwrite));
  EXPECT_EQ(peek.errorText(), "Permission denied");
  EXPECT_EQ(overwrite.errorText(), "Permission denied");
  // The phone is still signed in as the first user, so it can confirm that the refused overwrite
  // changed nothing.
  auto still = phoneDb.root().child("users/" + uid + "/savedPrefs").get();
  ASSERT_TRUE(waitFor(still));
  EXPECT_EQ(still.value().value(), Value(record));
}

TEST(EmbeddedCloud, DeletingTheAccountKeepsItsRecord) {
  TempDir dir;
  auto cloud = dir.path() / "cloud";
  services::EmbeddedAccountService account(device(cloud, dir.path() / "phone"));
  EmbeddedTreeDatabase db(
      {.cloudDir = cloud, .currentUserId = signedInUserOf(account), .operatorMode = false});
  auto created = account.createUser("driver@city.test", "secret1");
  ASSERT_TRUE(waitFor(created));
  std::string uid = created.value().user.id;
  auto saved = db.root().child("users/" + uid + "/savedPrefs").set(Value::Map{{"Money", 77}});
  ASSERT_TRUE(waitFor(saved));
  ASSERT_TRUE(saved.succeeded());
  // Removes the account only; the record written under its id must survive.
  auto deleted = account.deleteUser(created.value().user);
  ASSERT_TRUE(waitFor(deleted));
  ASSERT_TRUE(deleted.succeeded()) << deleted.errorText();

  // Nobody can sign in as the deleted user any more, so the record is looked at under its old id directly.
  EmbeddedTreeDatabase asOldUser({.cloudDir = cloud, .currentUserId = [uid] { return std::optional(uid); }});
  auto kept = asOldUser.root().child("users/" + uid + "/savedPrefs").get();
  ASSERT_TRUE(waitFor(kept));
  ASSERT_TRUE(kept.succeeded()) << kept.errorText();
  EXPECT_EQ(kept.value().child("Money").value().asInteger(), 77);
}

// The exit code stays -1 when the tool could not be started or was ended by a signal, so it never
// matches an expected code.
struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the built admin tool to its end and returns its exit code and both outputs. The output
// files have fixed names in the scratch directory, so runs that share a directory must follow one
// another.
ToolRun runAdmin(const std::vector<std::string>& args, const TempDir& scratch) {
  std::string tool = std::string(CITYDRIVE_BINARY_DIR) + "/tools/admin/citydrive-admin";
  std::vector<char*> argv{tool.data()};
  // The argument list needs writable char pointers. These copies own the characters, so they must
  // stay unchanged and alive until the spawn call has returned.
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  // The spawned program finds the end of its arguments by this null pointer.
  argv.push_back(nullptr);
  // Files rather than pipes: no reader has to keep up while the tool runs.
  auto outPath = scratch.path() / "tool.out";
  auto errPath = scratch.path() / "tool.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 is standard output and 2 is standard error. O_TRUNC empties what an earlier run
  // left, so a shorter output does not end in old text.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ToolRun run;
  // Returns an error number directly and does not set errno. The path is used as given, with no
  // search through PATH.
  int rc = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    run.err = "cannot start " + tool + " (build the citydrive-admin target)";
    return run;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit status exists only if the tool ended by itself. The files are read after the wait,
  // when the tool has finished writing them.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = testing_support::readFile(outPath);
  run.err = testing_support::readFile(errPath);
  return run;
}

TEST(AdminTool, WritesRootSettingsThatClientsReadButCannotWrite) {
  TempDir dir;
  auto cloud = dir.path() / "cloud";
  // Made here because the tool does not create a missing cloud directory, which the last step
  // checks.
  fs::create_directories(cloud);
  auto c = cloud.string();
  struct Step {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  // The steps build on one another, so their order matters: a get reads what an earlier set
  // stored, and the get after unset finds nothing. Exit code 1 means the value or the cloud
  // directory is absent; 2 means the command, its arguments or its path was refused. "TRUE" is
  // accepted in any case shown here and printed back as "True", while "yes" is refused.
  const std::vector<Step> steps = {
      {{"--cloud-dir", c, "set", "websiteURL", "https://city.test/page?a=1 b"}, 0, ""},
      {{"--cloud-dir", c, "get", "websiteURL"}, 0, "https://city.test/page?a=1 b\n"},
      {{"--cloud-dir", c, "set-bool", "updateNotification", "TRUE"}, 0, ""},
      {{"--cloud-dir", c, "get", "updateNotification"}, 0, "True\n"},
      {{"--cloud-dir", c, "set", "sceneBundleURL", "file:///bundles/scene"}, 0, ""},
      {{"--cloud-dir", c, "unset", "sceneBundleURL"}, 0, ""},
      {{"--cloud-dir", c, "get", "sceneBundleURL"}, 1, ""},
      {{"--cloud-dir", c, "set", "users/u1/savedPrefs", "x"}, 2, ""},
      {{"--cloud-dir", c, "set", "users", "x"}, 2, ""},
      {{"--cloud-dir", c, "set", "websiteURL/part", "x"}, 2, ""},
      {{"--cloud-dir", c, "get", "users"}, 2, ""},
      // A remote switch may read a key of its own.
      {{"--cloud-dir", c, "set-bool", "winterEvent", "true"}, 0, ""},
      {{"--cloud-dir", c, "set", "greeting", "Hello"}, 0, ""},
      {{"--cloud-dir", c, "get", "greeting"}, 0, "Hello\n"},
      {{"--cloud-dir", c, "set-bool", "updateNotification", "yes"}, 2, ""},
      {{"--cloud-dir", c, "set", "websiteURL"}, 2, ""},
      {{"--cloud-dir", c, "frobnicate", "websiteURL"}, 2, ""},
      {{"get", "websiteURL"}, 2, ""},
      {{"--cloud-dir", (dir.path() / "missing").string(), "get", "websiteURL"}, 1, ""},
  };
  for (const auto& step : steps) {
    std::string line;
    for (const auto& a : step.args) line += a + " ";
    SCOPED_TRACE(line);
    ToolRun run = runAdmin(step.args, dir);
    EXPECT_EQ(run.exitCode, step.exitCode) << run.err;
    EXPECT_EQ(run.out, step.out);
    // Standard output is empty for each refusal, so the reason has to appear on standard error.
    if (step.exitCode != 0) {
      EXPECT_FALSE(run.err.empty()) << "a refusal must say why";
    }
  }
  // Even the failed get must not have created the directory as a side effect.
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));

  // Opens the same cloud directory as an ordinary signed-in user, to see what the tool's writes
  // look like from a client.
  EmbeddedTreeDatabase client(
      {.cloudDir = cloud, .currentUserId = [] { return std::optional<std::string>("u1"); }});
  auto url = client.root().child("websiteURL").get();
  auto flag = client.root().child("updateNotification").get();
  auto gone = client.root().child("sceneBundleURL").get();
  auto write = client.root().child("websiteURL").set("https://evil.test");
  auto own = client.root().child("winterEvent").get();
  auto ownWrite = client.root().child("winterEvent").set(false);
  ASSERT_TRUE(waitFor(url) && waitFor(flag) && waitFor(gone) && waitFor(write) && waitFor(own) &&
              waitFor(ownWrite));
  // set-bool stores a real boolean, not the text "true", so it equals Value(true).
  EXPECT_EQ(own.value().value(), Value(true));
  EXPECT_EQ(ownWrite.errorText(), "Permission denied");
  EXPECT_EQ(url.value().value().toText(), "https://city.test/page?a=1 b");
  EXPECT_EQ(flag.value().value(), Value(true));
  EXPECT_FALSE(gone.value().exists());
  EXPECT_EQ(write.errorText(), "Permission denied");
  // Asks the tool again after the client's refused write, to prove the stored address is still the
  // operator's.
  EXPECT_EQ(runAdmin({"--cloud-dir", c, "get", "websiteURL"}, dir).out, "https://city.test/page?a=1 b\n");
}

// The child writes generation after generation of one record until it is killed; whatever moment the kill
// hits, the record must be one whole generation.
TEST(EmbeddedTreeDatabase, KilledWriterNeverLeavesHalfARecord) {
  TempDir dir;
  auto cloud = dir.path() / "cloud";
  // Every key of a record carries the same generation number, so a record mixed from two writes
  // would show up as keys that disagree, or as fewer than 24 of them.
  constexpr int kKeys = 24;
  constexpr int kRounds = 30;
  auto asWriter = [] { return std::optional<std::string>("u1"); };
  // A fixed seed repeats the same delays from run to run, though the exact point each kill reaches
  // still depends on scheduling.
  std::mt19937 random(20240611);
  // The newest generation read back so far. The writer continues after it, and no later round may
  // find an older one.
  std::int64_t lastSeen = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Lets the child tell the parent that its first write is complete.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child never leaves this block except by _exit or the kill, so it does not run the
    // parent's remaining checks or remove the shared temporary directory.
    if (pid == 0) {
      ::close(ready[0]);
      EmbeddedTreeDatabase db({.cloudDir = cloud, .currentUserId = asWriter, .operatorMode = false});
      auto record = db.root().child("users/u1/savedPrefs");
      for (std::int64_t generation = lastSeen + 1;; ++generation) {
        Value::Map map;
        for (int k = 0; k < kKeys; ++k) map.emplace("key" + std::to_string(k), generation);
        auto write = record.set(map);
        if (!waitFor(write) || !write.succeeded()) ::_exit(3);
        // Signals once per round. With lastSeen at 7 the child writes generation 8, sends the
        // byte, then carries on with 9, 10 and so on without signalling.
        if (generation == lastSeen + 1) {
          char byte = 1;
          if (::write(ready[1], &byte, 1) != 1) ::_exit(4);
        }
      }
    }
    ::close(ready[1]);
    // Most rounds wait for the writer's first whole write, so the kill lands among later ones; every fifth
    // kills at a random moment of its start, opening the database and recovering the log included.
    if (round % 5 != 4) {
      char byte = 0;
      // The parent has closed its own write end, so if the child dies early this read returns 0 at
      // once and does not block.
      ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer died before its first write";
    }
    ::usleep(std::uniform_int_distribution<int>(0, 4000)(random));
    // Succeeds even if the child has already ended, since it has not been waited for yet. The
    // check of the wait status below is what tells a real kill from an early exit.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own with " << WEXITSTATUS(status);

    // Opens the files just as the killed process left them, so this also exercises recovery after
    // the crash.
    EmbeddedTreeDatabase reader({.cloudDir = cloud, .currentUserId = asWriter, .operatorMode = false});
    auto read = reader.root().child("users/u1/savedPrefs").get();
    ASSERT_TRUE(waitFor(read));
    ASSERT_TRUE(read.succeeded()) << read.errorText();
    // A missing record is acceptable only while no earlier round has read one back; after that it
    // would mean a completed write was lost.
    if (!read.value().exists()) {
      ASSERT_EQ(lastSeen, 0) << "a whole record vanished in round " << round;
      continue;
    }
    auto children = read.value().children();
    ASSERT_EQ(children.size(), static_cast<std::size_t>(kKeys)) << "round " << round;
    auto generation = children.front().value().asInteger();
    // Reading the number gives an optional, so it has to hold one before it is compared with the
    // others and dereferenced.
    ASSERT_TRUE(generation);
    for (const auto& child : children) {
      ASSERT_EQ(child.value().asInteger(), generation) << "round " << round << ", " << child.key();
    }
    // Equal is allowed: with lastSeen at 40, a kill during startup can come before 41 is written,
    // and the record then still holds 40. A smaller number would mean the record went back in
    // time.
    ASSERT_GE(*generation, lastSeen);
    lastSeen = *generation;
  }
  // Opens the database file directly, after all the kills, to check its structure as well as its
  // contents. SQLite answers with the single row "ok" when it finds no damage.
  services::SqliteConnection check(cloud / "tree.sqlite");
  auto integrity = check.prepare("PRAGMA integrity_check");
  ASSERT_TRUE(integrity->step());
  EXPECT_EQ(integrity->columnText(0), "ok");
}

TEST(FakeTreeDatabase, CallsWaitUntilReleasedAndPathsCanBeScriptedToFail) {
  FakeTreeDatabase fake;
  // put stores at once and does not join the queue, which is why it is absent from the pending
  // calls listed below.
  fake.put("websiteURL", "https://city.test");
  fake.failPath("users/u1/savedPrefs", "Simulated outage");
  auto first = fake.root().child("websiteURL").get();
  auto save = fake.root().child("users/u1/savedPrefs").set(Value::Map{{"Money", 1}});
  auto load = fake.root().child("users/u1/savedPrefs").get();
  auto other = fake.root().child("users/u2/savedPrefs").set(Value::Map{{"Money", 2}});
  auto cancelled = fake.root().child("websiteURL").get();
  // Calls are held in the order they were started, and each step below acts on the oldest one
  // left.
  EXPECT_EQ(fake.pendingCalls(),
            (std::vector<std::string>{"get websiteURL", "set users/u1/savedPrefs", "get users/u1/savedPrefs",
                                      "set users/u2/savedPrefs", "get websiteURL"}));
  // A value written after the call but before the release is what the release sees.
  fake.put("websiteURL", "https://city.test/new");
  ASSERT_TRUE(fake.releaseNext());
  EXPECT_EQ(first.value().value().toText(), "https://city.test/new");
  // One release settles one call, so the save behind it must still be waiting.
  EXPECT_FALSE(save.done());

  // A scripted path fails both the set and the get, and does so when the call is released, not
  // when it is made.
  ASSERT_TRUE(fake.releaseNext());
  EXPECT_EQ(save.errorText(), "Simulated outage");
  ASSERT_TRUE(fake.releaseNext());
  EXPECT_EQ(load.errorText(), "Simulated outage");
  // Fails the oldest held call with the given message although its path was never scripted to
  // fail.
  ASSERT_TRUE(fake.failNext("Disk full"));
  EXPECT_EQ(other.errorText(), "Disk full");
  // The failed write left no data behind; peek looks at the stored tree without queueing a call.
  EXPECT_FALSE(fake.peek("users/u2/savedPrefs").exists());
  ASSERT_TRUE(fake.cancelNext());
  EXPECT_TRUE(cancelled.cancelled());
  // All five calls are settled, and an empty queue is reported as false.
  EXPECT_FALSE(fake.releaseNext());

  // Lifts the scripted outage, so the same path accepts a write again.
  fake.clearFailures();
  auto retry = fake.root().child("users/u1/savedPrefs").set(Value::Map{{"Money", 3}});
  fake.releaseAll();
  EXPECT_TRUE(retry.succeeded());
  EXPECT_EQ(fake.peek("users/u1/savedPrefs/Money").value().asInteger(), 3);
}

TEST(FakeTreeDatabase, PendingCallsAreCancelledWhenTheFakeGoes) {
  // Declared outside the inner block so that the task outlives the fake that made it.
  Task<Snapshot> orphan;
  {
    FakeTreeDatabase fake(
        {.enforceRules = false, .currentUserId = {}, .operatorMode = false, .deliverOnWorker = true});
    orphan = fake.root().child("websiteURL").get();
  }
  // Checked without waiting: the cancellation must be complete by the time the fake's destructor
  // returns, or whoever holds the task could wait for a result that never comes.
  EXPECT_TRUE(orphan.cancelled());
}

}  // namespace
