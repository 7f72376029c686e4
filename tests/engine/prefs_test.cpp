/*
 * Exercises a typed key-value store, first in memory and then on disk, where a flush writes the
 * main file and keeps the one before it as "prefs.bak". The damage tests start from
 * writeTwoGenerations, which leaves Money 2 in the file and 1 in the copy, so the value read back
 * tells which of them was loaded. Others kill a writing process at random moments, put files of a
 * newer format in place or block the names a flush needs. Most disk tests read back through a
 * second Prefs on the same path, so that values come from the file and not from memory.
 */
#include "engine/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::Prefs;
using testing::HasSubstr;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// None of the tests stores these values, so getting one back proves that the lookup fell through
// to its default.
constexpr int32_t kIntDefault = 777;
constexpr float kFloatDefault = 7.5f;
constexpr const char* kStringDefault = "default";

// Floats are compared by their bits because == takes -0.0 for 0.0 and finds a NaN unequal to
// itself.
uint32_t bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

// Each case acts on a new store and then reads key "k" as all three types. A key has one type,
// that of the last write: reading it as another gives the default, with no conversion, so the
// string "5" is not the int 5.
TEST(PrefsTest, ReadsFollowTheStoredType) {
  struct Case {
    const char* name;
    std::function<void(Prefs&)> act;
    bool has;
    int32_t asInt;
    float asFloat;
    std::string asString;
  } cases[] = {
      {"int", [](Prefs& p) { p.setInt("k", 5); }, true, 5, kFloatDefault, kStringDefault},
      {"int zero", [](Prefs& p) { p.setInt("k", 0); }, true, 0, kFloatDefault, kStringDefault},
      {"float", [](Prefs& p) { p.setFloat("k", 2.5f); }, true, kIntDefault, 2.5f, kStringDefault},
      {"string", [](Prefs& p) { p.setString("k", "Day"); }, true, kIntDefault, kFloatDefault, "Day"},
      {"empty string", [](Prefs& p) { p.setString("k", ""); }, true, kIntDefault, kFloatDefault, ""},
      {"numeric text is no number", [](Prefs& p) { p.setString("k", "5"); }, true, kIntDefault, kFloatDefault,
       "5"},
      {"int replaced by float",
       [](Prefs& p) {
         p.setInt("k", 5);
         p.setFloat("k", 1.0f);
       },
       true, kIntDefault, 1.0f, kStringDefault},
      {"float replaced by string",
       [](Prefs& p) {
         p.setFloat("k", 1.0f);
         p.setString("k", "ToMainMap");
       },
       true, kIntDefault, kFloatDefault, "ToMainMap"},
      {"string replaced by int",
       [](Prefs& p) {
         p.setString("k", "ToMainMenu");
         p.setInt("k", 0);
       },
       true, 0, kFloatDefault, kStringDefault},
      {"absent", [](Prefs&) {}, false, kIntDefault, kFloatDefault, kStringDefault},
      {"other key written", [](Prefs& p) { p.setInt("other", 1); }, false, kIntDefault, kFloatDefault,
       kStringDefault},
      {"deleted",
       [](Prefs& p) {
         p.setInt("k", 5);
         p.deleteKey("k");
       },
       false, kIntDefault, kFloatDefault, kStringDefault},
      {"deleting another key",
       [](Prefs& p) {
         p.setString("k", "kept");
         p.setInt("other", 1);
         p.deleteKey("other");
         p.deleteKey("never there");
       },
       true, kIntDefault, kFloatDefault, "kept"},
      {"all deleted",
       [](Prefs& p) {
         p.setFloat("k", 1.0f);
         p.setString("other", "x");
         p.deleteAll();
       },
       false, kIntDefault, kFloatDefault, kStringDefault},
      {"written after delete all",
       [](Prefs& p) {
         p.deleteAll();
         p.setInt("k", -3);
       },
       true, -3, kFloatDefault, kStringDefault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    Prefs prefs(log, "");
    c.act(prefs);
    EXPECT_EQ(prefs.hasKey("k"), c.has);
    EXPECT_EQ(prefs.getInt("k", kIntDefault), c.asInt);
    EXPECT_EQ(bits(prefs.getFloat("k", kFloatDefault)), bits(c.asFloat));
    EXPECT_EQ(prefs.getString("k", kStringDefault), c.asString);
  }

  Log log;
  Prefs prefs(log, "");
  prefs.setString("s", "x");
  // With no default passed, a key of another type reads as 0 or 0.0f.
  EXPECT_EQ(prefs.getInt("s"), 0);
  EXPECT_EQ(bits(prefs.getFloat("s")), bits(0.0f));
  EXPECT_EQ(prefs.getString("absent"), "");
}

// The alternative held by the variant decides which setter and getter the entry goes through.
struct Entry {
  std::string key;
  std::variant<int32_t, float, std::string> value;
};

// Keys and values that are hard on a text format: line breaks, a NUL inside a string, an empty
// key, and text that looks like a header, checksum or entry line. The floats include ones that
// careless printing would change, such as -0.0, the smallest subnormal and a NaN with a payload.
// The string with the NUL is given its length of 3, or it would end after "a".
std::vector<Entry> awkwardEntries() {
  using L = std::numeric_limits<float>;
  return {
      {"Money", 1000},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"minus one", -1},
      {"SmoothMat", 0.95f},
      {"tenth", 0.1f},
      {"negative zero", -0.0f},
      {"subnormal", L::denorm_min()},
      {"largest", L::max()},
      {"lowest", L::lowest()},
      {"infinity", L::infinity()},
      {"nan with payload", std::bit_cast<float>(0x7fc01234u)},
      {"empty", std::string()},
      {"Weather", std::string("Night")},
      {"lines", std::string("line one\nline two\n")},
      {"nul inside", std::string("a\0b", 3)},
      {"unicode value", std::string("Größe 東京 🚗")},
      {"long", std::string(20000, 'x')},
      {"", std::string("empty key")},
      {" ", 1},
      {"key with spaces", 2},
      {"new\nline key", 3},
      {"ключ", 4},
      {"🚗", 5.5f},
      {"count 3", std::string("looks like a header")},
      {"crc32 deadbeef", std::string("looks like a checksum")},
      {"s 3 abc", std::string("i 1 x 5")},
  };
}

// Besides the value this checks that reading the key as another type gives the default, so the
// stored type must survive as well. A failed ASSERT leaves this helper but not the test that
// called it.
void expectEntries(const Prefs& prefs, const std::vector<Entry>& entries) {
  for (const auto& e : entries) {
    SCOPED_TRACE("key '" + e.key + "'");
    ASSERT_TRUE(prefs.hasKey(e.key));
    if (auto* i = std::get_if<int32_t>(&e.value)) {
      EXPECT_EQ(prefs.getInt(e.key, kIntDefault), *i);
      EXPECT_EQ(prefs.getString(e.key, kStringDefault), kStringDefault);
    } else if (auto* f = std::get_if<float>(&e.value)) {
      EXPECT_EQ(bits(prefs.getFloat(e.key, kFloatDefault)), bits(*f));
      EXPECT_EQ(prefs.getInt(e.key, kIntDefault), kIntDefault);
    } else {
      EXPECT_EQ(prefs.getString(e.key, kStringDefault), std::get<std::string>(e.value));
      EXPECT_EQ(prefs.getInt(e.key, kIntDefault), kIntDefault);
    }
  }
}

// Expects one setter per alternative; a type added to the variant needs a branch here and in
// expectEntries, as the final else takes whatever is left for a string.
void store(Prefs& prefs, const std::vector<Entry>& entries) {
  for (const auto& e : entries) {
    if (auto* i = std::get_if<int32_t>(&e.value)) {
      prefs.setInt(e.key, *i);
    } else if (auto* f = std::get_if<float>(&e.value)) {
      prefs.setFloat(e.key, *f);
    } else {
      prefs.setString(e.key, std::get<std::string>(e.value));
    }
  }
}

TEST(PrefsTest, ReloadAfterFlushKeepsEveryTypeAndValue) {
  TempDir dir;
  const auto file = dir.path() / "prefs";
  const auto entries = awkwardEntries();
  Log log;
  {
    Prefs prefs(log, file);
    // There is no file yet, and loading still succeeds.
    EXPECT_TRUE(prefs.load());
    store(prefs, entries);
    prefs.setInt("deleted before the flush", 1);
    prefs.deleteKey("deleted before the flush");
    ASSERT_TRUE(prefs.flush());
    // A second flush makes the first the previous copy; both must hold the same.
    ASSERT_TRUE(prefs.flush());
  }
  // The writer is gone by now, so what this store knows can come from the file alone.
  Prefs reloaded(log, file);
  ASSERT_TRUE(reloaded.load());
  expectEntries(reloaded, entries);
  EXPECT_FALSE(reloaded.hasKey("deleted before the flush"));
  EXPECT_TRUE(log.lines().empty());

  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(dir.path())) names.push_back(f.path().filename());
  // Just the file and its copy may remain, so a flush has to clear up whatever temporary files it
  // makes.
  EXPECT_THAT(names, testing::UnorderedElementsAre("prefs", "prefs.bak"));
}

// With neither file nor copy present, loading succeeds in silence. A missing file beside an
// existing copy is a different matter and is warned about, as the "missing" case further down
// shows.
TEST(PrefsTest, FreshInstallLoadsEmptyWithoutComplaint) {
  TempDir dir;
  Log log;
  Prefs prefs(log, dir.path() / "prefs");
  EXPECT_TRUE(prefs.load());
  EXPECT_FALSE(prefs.hasKey("Money"));
  EXPECT_TRUE(log.lines().empty());
}

TEST(PrefsTest, DiscardUnsavedDropsChangesSinceTheLastFlush) {
  TempDir dir;
  for (const std::filesystem::path& file : {std::filesystem::path(), dir.path() / "prefs"}) {
    SCOPED_TRACE(file.empty() ? "in memory" : "on disk");
    Log log;
    Prefs prefs(log, file);
    prefs.load();
    prefs.setInt("Money", 100);
    prefs.setString("LSdirection", "ToMainMap");
    prefs.setFloat("gone", 1.0f);
    ASSERT_TRUE(prefs.flush());
    // The unsaved changes cover a new value, a new type, a deletion and an added key. Discarding
    // has to undo all four.
    prefs.setInt("Money", 250);
    prefs.setInt("LSdirection", 0);
    prefs.deleteKey("gone");
    prefs.setInt("unsaved", 1);
    prefs.discardUnsaved();
    EXPECT_EQ(prefs.getInt("Money"), 100);
    EXPECT_EQ(prefs.getString("LSdirection"), "ToMainMap");
    EXPECT_TRUE(prefs.hasKey("gone"));
    EXPECT_FALSE(prefs.hasKey("unsaved"));

    // deleteAll is a change like the others until it is flushed. The second discard also shows
    // that the first one did not use up the saved state.
    prefs.deleteAll();
    prefs.discardUnsaved();
    EXPECT_EQ(prefs.getInt("Money"), 100);
  }
}

// Leaves "prefs" holding Money 2 and "prefs.bak" holding Money 1.
void writeTwoGenerations(const std::filesystem::path& file) {
  Log log;
  Prefs prefs(log, file);
  prefs.setInt("Money", 1);
  prefs.setString("Weather", "Day");
  ASSERT_TRUE(prefs.flush());
  // This second flush is what turns the file of the first into "prefs.bak".
  prefs.setInt("Money", 2);
  prefs.setString("Weather", "Night");
  ASSERT_TRUE(prefs.flush());
}

// Flips one bit, so the byte is sure to differ while the length stays the same: 'N' (0x4e) becomes
// 'n' (0x6e). The position must lie inside the string.
std::string flipByte(std::string s, size_t at) {
  s[at] = static_cast<char>(s[at] ^ 0x20);
  return s;
}

// The text must occur. If it does not, find() gives npos and replace() throws std::out_of_range,
// so a case cannot pass with a file that was never changed.
std::string replaceOnce(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

// Each kind of damage to the main file must bring back Money 1 and "Day" from the copy, with one
// warning that names the file, the reason and the copy. A newer format logs an error on top of
// that.
TEST(PrefsTest, DamagedFileFallsBackToThePreviousCopy) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> damage;  // nullptr: the file goes missing
    const char* reason;
    bool newer;
  } cases[] = {
      {"truncated to half", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "truncated",
       false},
      {"last byte lost", [](const std::string& s) { return s.substr(0, s.size() - 1); }, "truncated", false},
      {"emptied", [](const std::string&) { return std::string(); }, "empty", false},
      {"flipped byte in a value", [](const std::string& s) { return flipByte(s, s.find("Night")); },
       "checksum", false},
      {"flipped byte in the checksum", [](const std::string& s) { return flipByte(s, s.size() - 3); },
       "checksum", false},
      {"garbage",
       [](const std::string&) {
         // The length of 16 (1 + 11 + 4) keeps the NUL bytes, which would otherwise end the string
         // early. The literal is split after \x7f because the E that follows is a hex digit and
         // would be read as part of the escape.
         return std::string(
             "\x7f"
             "ELF garbage\0\1\2\0",
             16);
       },
       "not a prefer", false},
      {"newer format", [](const std::string& s) { return replaceOnce(s, "format 1\n", "format 2\n"); },
       "newer", true},
      {"missing", nullptr, "missing", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "prefs";
    writeTwoGenerations(file);
    // An empty std::function tests as false and stands for the file that is missing altogether.
    if (c.damage) {
      writeFile(file, c.damage(readFile(file)));
    } else {
      std::filesystem::remove(file);
    }

    Log log;
    Prefs prefs(log, file);
    EXPECT_TRUE(prefs.load());
    EXPECT_EQ(prefs.getInt("Money"), 1);
    EXPECT_EQ(prefs.getString("Weather"), "Day");
    auto warnings = log.texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("'" + file.string() + "'"));
    EXPECT_THAT(warnings[0], HasSubstr(c.reason));
    EXPECT_THAT(warnings[0], HasSubstr("loaded the previous copy '" + file.string() + ".bak'"));
    auto errors = log.texts(LogLevel::Error);
    if (c.newer) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_THAT(errors[0], HasSubstr("has format 2, newer than the format 1"));
    } else {
      EXPECT_TRUE(errors.empty());
    }
  }
}

// With nothing left to load, load() returns false and logs one error. There is no warning, since
// no previous copy was loaded.
TEST(PrefsTest, BothCopiesDamagedGiveAnEmptyStoreAndAnError) {
  struct Case {
    const char* name;
    bool removeCopy;
  } cases[] = {{"copy damaged", false}, {"no copy", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "prefs";
    const auto copy = dir.path() / "prefs.bak";
    writeTwoGenerations(file);
    writeFile(file, readFile(file).substr(0, 40));
    if (c.removeCopy) {
      std::filesystem::remove(copy);
    } else {
      // Byte 60 has to lie within the copy. The flip keeps its length, so it is damaged in another
      // way than the main file, which is cut to 40 bytes.
      writeFile(copy, flipByte(readFile(copy), 60));
    }

    Log log;
    Prefs prefs(log, file);
    EXPECT_FALSE(prefs.load());
    EXPECT_FALSE(prefs.hasKey("Money"));
    EXPECT_FALSE(prefs.hasKey("Weather"));
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
    auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("starting with empty preferences"));
  }
}

// The first load falls back to the copy with Money 1, and the flush then writes 3. Had that flush
// kept the damaged main file as the previous copy, the second round of damage would leave nothing
// to load.
TEST(PrefsTest, DamagedFileIsNotKeptAsThePreviousCopy) {
  TempDir dir;
  const auto file = dir.path() / "prefs";
  writeTwoGenerations(file);
  writeFile(file, "damaged");
  {
    Log log;
    Prefs prefs(log, file);
    prefs.load();
    ASSERT_EQ(prefs.getInt("Money"), 1);
    prefs.setInt("Money", 3);
    ASSERT_TRUE(prefs.flush());
  }
  // The good copy of generation 1 must have survived that flush.
  writeFile(file, "damaged again");
  Log log;
  Prefs prefs(log, file);
  EXPECT_TRUE(prefs.load());
  EXPECT_EQ(prefs.getInt("Money"), 1);
}

TEST(PrefsTest, UnwritableStoreReportsAndKeepsValues) {
  TempDir dir;
  writeFile(dir.path() / "not-a-folder", "x");
  // The parent of this path is a regular file, so the store cannot be created whatever rights the
  // user running the test has.
  const auto file = dir.path() / "not-a-folder" / "prefs";
  Log log;
  Prefs prefs(log, file);
  prefs.setInt("Money", 5);
  prefs.setString("Weather", "Day");
  EXPECT_FALSE(prefs.flush());
  auto errors = log.texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("Preferences could not be saved to '" + file.string() + "'"));
  // The failed flush logs its one error and nothing else, and the values in memory are untouched,
  // so a caller can go on using them.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(prefs.getInt("Money"), 5);
  EXPECT_EQ(prefs.getString("Weather"), "Day");
}

// Child side of the kill test: flushes generation after generation, every key holding the generation number,
// and reports each completed flush on the pipe.
constexpr int kKeysPerType = 150;

// Ends by being killed or through _exit, which skips the destructors and exit handlers of the test
// process this was forked from. The codes 4, 2 and 5 tell a failed load, flush and report apart in
// the parent's message.
[[noreturn]] void writeGenerationsForever(const std::filesystem::path& file, int reportFd) {
  Log log;
  Prefs prefs(log, file);
  if (!prefs.load()) _exit(4);
  // Carries on from the generation on disk, or from 0 when there is none, so the numbers keep
  // growing from round to round.
  int32_t generation = prefs.getInt("int0");
  for (;;) {
    ++generation;
    for (int k = 0; k < kKeysPerType; ++k) {
      prefs.setInt("int" + std::to_string(k), generation);
      prefs.setFloat("float" + std::to_string(k), static_cast<float>(generation));
      prefs.setString("string" + std::to_string(k), std::to_string(generation));
    }
    if (!prefs.flush()) _exit(2);
    // Sent after flush() has returned, so a number in the pipe stands for a finished flush. Writes
    // this small to a pipe are atomic, so the parent does not meet half a number.
    if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(5);
  }
}

// Each round forks a writer, kills it after 0 to 15 ms and loads what it left. The store must hold
// one generation throughout, either the last one reported or the one after it.
TEST(PrefsDurabilityTest, KilledWriterLeavesOneWholeGeneration) {
  TempDir dir;
  const auto file = dir.path() / "prefs";
  // The fixed seed repeats the same delays on each run, though where in a flush the kill lands
  // still depends on scheduling.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 15000);
  int32_t onDisk = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeGenerationsForever(file, fds[1]);
    }
    // The parent's copy of the write end must go, or the read loop below would block instead of
    // seeing the end of the pipe once the child is dead.
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A writer that gave up by itself was not killed in the middle of its work, so the round would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself: " << status;

    // Starts from the last round's result, because a child killed before its first report leaves
    // that generation in place. The loop then drains the pipe, and the last number read wins.
    int32_t completed = onDisk;
    int32_t reported;
    while (read(fds[0], &reported, sizeof reported) == sizeof reported) completed = reported;
    close(fds[0]);

    Log log;
    Prefs prefs(log, file);
    ASSERT_TRUE(prefs.load());
    // Falling back to the copy would log a warning, so silence means the main file itself was
    // whole. The message after << is evaluated on failure alone, when there is a first line to
    // show.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    // No flush has finished yet in any round, so an empty store is a valid result and there is
    // nothing to compare.
    if (completed == 0 && !prefs.hasKey("int0")) continue;
    const int32_t generation = prefs.getInt("int0", -1);
    // The flush under way when the kill came may or may not have reached the rename.
    ASSERT_TRUE(generation == completed || generation == completed + 1)
        << "found " << generation << " after " << completed << " completed";
    // All 450 entries must carry the same number; a single one from a neighbouring generation
    // would mean a mixed file.
    for (int k = 0; k < kKeysPerType; ++k) {
      ASSERT_EQ(prefs.getInt("int" + std::to_string(k), -1), generation) << k;
      ASSERT_EQ(prefs.getFloat("float" + std::to_string(k), -1.0f), static_cast<float>(generation)) << k;
      ASSERT_EQ(prefs.getString("string" + std::to_string(k)), std::to_string(generation)) << k;
    }
    onDisk = generation;
  }
  // If each round had been killed before its first flush, all of them would have taken the
  // continue above and checked nothing.
  EXPECT_GT(onDisk, 0);
}

}  // namespace

namespace {

// Bare names, without the folder and in no particular order. Subfolders are listed but not
// entered.
std::vector<std::string> folderNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(dir)) names.push_back(f.path().filename());
  return names;
}

// The loaded Money shows where it came from: 1 from the copy, 2 from the main file, and 0, the
// default, when neither can be read. After the flushes the newer files must still exist, byte for
// byte, under names that end in their format number.
TEST(PrefsTest, NewerFormatIsKeptAsideBeforeTheFirstWrite) {
  struct Case {
    const char* name;
    bool mainNewer, copyNewer;
    int32_t loadedMoney;
  } cases[] = {
      {"file newer, copy older", true, false, 1},
      {"copy newer", false, true, 2},
      {"both newer", true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "prefs";
    const auto copy = dir.path() / "prefs.bak";
    writeTwoGenerations(file);
    std::string newerMain, newerCopy;
    // The assignment inside the call keeps the exact text for the comparison at the end. The copy
    // is marked format 3 and the file format 2, so the two get different suffixes.
    if (c.mainNewer) writeFile(file, newerMain = replaceOnce(readFile(file), "format 1\n", "format 2\n"));
    if (c.copyNewer) writeFile(copy, newerCopy = replaceOnce(readFile(copy), "format 1\n", "format 3\n"));

    Log log;
    Prefs prefs(log, file);
    prefs.load();
    EXPECT_EQ(prefs.getInt("Money"), c.loadedMoney);
    // Nothing is moved until something is written.
    if (c.mainNewer) {
      EXPECT_EQ(readFile(file), newerMain);
    }
    prefs.setInt("Money", 9);
    // The first flush has to set the newer files aside. The later ones move main file and copy
    // along as usual and must neither overwrite what was kept nor report it again.
    ASSERT_TRUE(prefs.flush());
    ASSERT_TRUE(prefs.flush());
    ASSERT_TRUE(prefs.flush());

    if (c.mainNewer) {
      EXPECT_EQ(readFile(dir.path() / "prefs.format2"), newerMain);
    }
    if (c.copyNewer) {
      EXPECT_EQ(readFile(dir.path() / "prefs.bak.format3"), newerCopy);
    }
    auto warnings = log.texts(LogLevel::Warning);
    size_t asideLines = 0;
    for (const auto& w : warnings)
      if (w.find("which a newer version of the game wrote; it is kept as") != std::string::npos) ++asideLines;
    // One line for each file set aside, over all three flushes together.
    EXPECT_EQ(asideLines, (c.mainNewer ? 1u : 0u) + (c.copyNewer ? 1u : 0u));
    Prefs reloaded(log, file);
    EXPECT_TRUE(reloaded.load());
    EXPECT_EQ(reloaded.getInt("Money"), 9);
  }
}

// Things left lying in the folder before the store is opened must not stop a flush or cause a
// warning or an error.
TEST(PrefsTest, LeftoversUnderTemporaryNamesDoNotBlockSaving) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& dir)> leave;
  } cases[] = {
      {"folder at the old temporary name",
       [](const std::filesystem::path& d) { std::filesystem::create_directory(d / "prefs.tmp"); }},
      {"read-only file at the old temporary name",
       [](const std::filesystem::path& d) {
         writeFile(d / "prefs.tmp", "x");
         std::filesystem::permissions(d / "prefs.tmp", std::filesystem::perms::owner_read);
       }},
      {"folder at the old staging name of the copy",
       [](const std::filesystem::path& d) { std::filesystem::create_directory(d / "prefs.bak.tmp"); }},
      {"temporary files of killed flushes",
       [](const std::filesystem::path& d) {
         writeFile(d / "prefs.tmp-a1b2c3", "half");
         writeFile(d / "prefs.bak.tmp-zzzzzz", "half");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "prefs";
    c.leave(dir.path());
    Log log;
    Prefs prefs(log, file);
    prefs.load();
    // The second flush is the first that has an earlier file to keep, so going on to three also
    // exercises the names used in making the copy.
    for (int generation = 1; generation <= 3; ++generation) {
      prefs.setInt("Money", generation);
      ASSERT_TRUE(prefs.flush());
    }
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
    Prefs reloaded(log, file);
    EXPECT_TRUE(reloaded.load());
    EXPECT_EQ(reloaded.getInt("Money"), 3);
    // Stale files are gone; a folder is never ours to remove, and no temporary of a flush stays.
    for (const std::string& name : folderNames(dir.path())) {
      // Any other regular file fails the check, including those the case put there, so old
      // temporary files have to be cleared away as well.
      bool expected =
          name == "prefs" || name == "prefs.bak" || std::filesystem::is_directory(dir.path() / name);
      EXPECT_TRUE(expected) << name;
    }
  }
}

TEST(PrefsTest, CopyThatCannotBeKeptIsReported) {
  TempDir dir;
  const auto file = dir.path() / "prefs";
  // A folder with something in it cannot be replaced by renaming a file over it, so the copy has
  // nowhere to go.
  std::filesystem::create_directories(dir.path() / "prefs.bak" / "inside");
  Log log;
  Prefs prefs(log, file);
  prefs.load();
  prefs.setInt("Money", 1);
  ASSERT_TRUE(prefs.flush());
  prefs.setInt("Money", 2);
  // The second flush finds an earlier file that it cannot keep. It still has to save the new
  // values and return true, and the loss of the copy is a warning, not an error.
  ASSERT_TRUE(prefs.flush());
  auto warnings = log.texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("The previous copy of the preferences could not be kept"));
  EXPECT_THAT(warnings[0], HasSubstr("prefs.bak"));
  Prefs reloaded(log, file);
  EXPECT_TRUE(reloaded.load());
  EXPECT_EQ(reloaded.getInt("Money"), 2);
}

}  // namespace
