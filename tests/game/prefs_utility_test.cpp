/*
 * Checks how typed values move between a preference store and its callers: finding the type stored
 * under a key, writing with an immediate flush, guessing a type from text, and the fixed list of
 * keys to copy. Most tests walk a table of cases, and every test builds its own log and stores, so
 * no state passes between tests. Values are compared by type as well as content. The log is part
 * of the contract: a call that succeeds leaves it empty, and a missing key or a failed flush adds
 * one error.
 */
#include "game/progress/prefs_utility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "support/test_support.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::Prefs;
using game::PrefsUtility;
using game::PrefValue;

// Floats by their bits, so that NaN and -0 compare as what they are.
bool sameValue(const PrefValue& a, const PrefValue& b) {
  // The type must match first: int 1 and float 1.0f are different values here. The check also
  // keeps std::get<float>(b) below from throwing on a variant that holds something else.
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

// Floats are shown as the decimal value of their bits, so 1.0f reads "float bits 1065353216". That
// tells apart values which std::to_string would round to the same six decimals.
std::string describe(const PrefValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return "int " + std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return "float bits " + std::to_string(std::bit_cast<uint32_t>(*f));
  // Int and float have been ruled out above. A further alternative in PrefValue would make this
  // std::get throw until it gets a branch of its own.
  return "string '" + std::get<std::string>(v) + "'";
}

// The type comes from what was stored, not from how the value looks: the string "-2147483648" must
// come back as a string although it would fit an int. The extreme ints and floats are there
// because a lookup that used one of them as a "nothing found" mark would fail on it.
TEST(PrefsUtilityTest, GetPrefValueFindsTheStoredType) {
  using I = std::numeric_limits<int32_t>;
  using F = std::numeric_limits<float>;
  struct Case {
    const char* name;
    std::function<void(Prefs&)> store;
    PrefValue expected;
  } cases[] = {
      {"int", [](Prefs& p) { p.setInt("k", 5000); }, int32_t{5000}},
      {"smallest int", [](Prefs& p) { p.setInt("k", I::min()); }, I::min()},
      {"largest int", [](Prefs& p) { p.setInt("k", I::max()); }, I::max()},
      {"float", [](Prefs& p) { p.setFloat("k", 0.95f); }, 0.95f},
      {"most negative float", [](Prefs& p) { p.setFloat("k", F::lowest()); }, F::lowest()},
      {"largest float", [](Prefs& p) { p.setFloat("k", F::max()); }, F::max()},
      {"NaN", [](Prefs& p) { p.setFloat("k", F::quiet_NaN()); }, F::quiet_NaN()},
      {"string", [](Prefs& p) { p.setString("k", "Day"); }, std::string("Day")},
      {"empty string", [](Prefs& p) { p.setString("k", ""); }, std::string()},
      {"numeric string", [](Prefs& p) { p.setString("k", "-2147483648"); }, std::string("-2147483648")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    Prefs prefs(log, "");
    c.store(prefs);
    auto value = PrefsUtility::GetPrefValue(prefs, log, "k");
    // ASSERT, because the next line dereferences the value. A failure ends the whole test, so the
    // cases after it do not run.
    ASSERT_TRUE(value);
    EXPECT_TRUE(sameValue(*value, c.expected)) << describe(*value);
    // An empty string counts as present, so it must not log the error for an absent key.
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(PrefsUtilityTest, GetPrefValueOfAnAbsentKeyLogsAnError) {
  Log log;
  Prefs prefs(log, "");
  // Another key is stored, so the lookup fails for this key and not merely because the store has
  // nothing in it.
  prefs.setInt("Money", 1);
  EXPECT_FALSE(PrefsUtility::GetPrefValue(prefs, log, "CarUnlocked"));
  // The size is asserted before index 0 is read below.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[0].text, "Prefs key 'CarUnlocked' does not exist!");
}

// The same values are checked twice: in the writing store after its unsaved changes are dropped,
// and in a second store loaded from the file. A write that stayed in memory would be missing from
// both.
TEST(PrefsUtilityTest, SetPrefValueWritesByTypeAndFlushes) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "prefs";
  struct Case {
    const char* key;
    PrefValue value;
  } cases[] = {
      {"Money", int32_t{1500}},
      {"Lowest", std::numeric_limits<int32_t>::min()},
      {"RenderScale", 0.75f},
      {"Weather", std::string("Evening")},
      // A later write of another type replaces the first.
      {"LSdirection", std::string("ToMainMap")},
      {"LSdirection", int32_t{0}},
  };
  Log log;
  Prefs prefs(log, file);
  // The order of the cases matters: "LSdirection" is written as a string and then as an int, and
  // the checks below expect the int.
  for (const auto& c : cases) EXPECT_TRUE(PrefsUtility::SetPrefValue(prefs, log, c.key, c.value));

  // Nothing flushes after the utility: a killed process keeps what it wrote.
  prefs.discardUnsaved();
  // A separate store on the same path sees only what reached the disk.
  Prefs reloaded(log, file);
  ASSERT_TRUE(reloaded.load());
  for (const Prefs* p : {&prefs, &reloaded}) {
    EXPECT_EQ(p->getInt("Money"), 1500);
    EXPECT_EQ(p->getInt("Lowest"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(p->getFloat("RenderScale"), 0.75f);
    EXPECT_EQ(p->getString("Weather"), "Evening");
    // The fallback -1 differs from the stored 0, so a lost key cannot pass for the written value.
    EXPECT_EQ(p->getInt("LSdirection", -1), 0);
    // The key now holds an int, so asking for a string must give the fallback. "ToMainMap" here
    // would mean the old string outlived the change of type.
    EXPECT_EQ(p->getString("LSdirection", "none"), "none");
  }
  EXPECT_TRUE(log.lines().empty());
}

// The path runs through "file", which is a regular file and not a directory, so nothing can be
// created below it and the flush has to fail.
TEST(PrefsUtilityTest, SetPrefValueReportsAFailedFlush) {
  testing_support::TempDir dir;
  testing_support::writeFile(dir.path() / "file", "x");
  Log log;
  Prefs prefs(log, dir.path() / "file" / "prefs");
  EXPECT_FALSE(PrefsUtility::SetPrefValue(prefs, log, "Money", int32_t{5}));
  // The failure concerns the disk only: the new value stays readable in memory.
  EXPECT_EQ(prefs.getInt("Money"), 5);
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

// Int is preferred, then float, and whatever fits neither stays text. "2147483648" is one past the
// largest int and becomes a float, which holds 2^31 exactly. "1e39" is beyond the largest float,
// about 3.4e38, so it stays a string, as do "NaN" and the decimal comma of "1,5". Blanks around a
// number are ignored, as in " 42 ".
TEST(PrefsUtilityTest, TypeFromText) {
  struct Case {
    const char* text;
    PrefValue expected;
  } cases[] = {
      {"100", int32_t{100}},
      {" 42 ", int32_t{42}},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483647", std::numeric_limits<int32_t>::max()},
      {"1e3", 1000.0f},
      {"0.95", 0.95f},
      {"-1.5", -1.5f},
      {"2147483648", 2147483648.0f},
      {"abc", std::string("abc")},
      {"", std::string()},
      {"1,5", std::string("1,5")},
      {"NaN", std::string("NaN")},
      {"1e39", std::string("1e39")},
      {"Night", std::string("Night")},
  };
  for (const auto& c : cases) {
    PrefValue v = PrefsUtility::TypeFromText(c.text);
    // sameValue compares types too, so "100" read as 100.0f would fail.
    EXPECT_TRUE(sameValue(v, c.expected)) << "'" << c.text << "' gave " << describe(v);
  }
}

// The cloud copy saves each listed key's value as a number or text and restores it by its text: every int,
// including the smallest, must come back as the same int.
TEST(PrefsUtilityTest, SaveAndRestoreKeepListedInts) {
  Log log;
  Prefs saved(log, "");
  const auto keys = PrefsUtility::GetAllPrefsKeys();
  // The first key gets the smallest int and the others i - 10: key 1 holds -9, key 10 holds 0 and
  // key 35 holds 25. No two keys share a value, so a mix-up between keys would show.
  for (size_t i = 0; i < keys.size(); ++i)
    saved.setInt(keys[i], i == 0 ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(i) - 10);
  Prefs restored(log, "");
  for (const auto& key : keys) {
    auto value = PrefsUtility::GetPrefValue(saved, log, key);
    ASSERT_TRUE(value) << key;
    // Checked before std::get<int32_t> below, which throws on another type.
    ASSERT_TRUE(std::holds_alternative<int32_t>(*value)) << key << " " << describe(*value);
    PrefsUtility::SetPrefValue(restored, log, key,
                               PrefsUtility::TypeFromText(std::to_string(std::get<int32_t>(*value))));
  }
  // No key was saved as 12345, so a key that was not restored cannot match by accident.
  for (const auto& key : keys) EXPECT_EQ(restored.getInt(key, 12345), saved.getInt(key)) << key;
  EXPECT_TRUE(log.lines().empty());
}

// The vectors are compared element by element, so the order and the exact spelling are fixed as
// well, for example the small l in "ParkinglevelReached".
TEST(PrefsUtilityTest, CloudKeyList) {
  const std::vector<std::string> expected = {"Money",
                                             "CarUnlocked",
                                             "CarSelected",
                                             "CurrentParkingLevel",
                                             "CurrentTransportLevel",
                                             "ParkinglevelReached",
                                             "TransportlevelReached",
                                             "Scirocco",
                                             "AR155",
                                             "TTrs",
                                             "M3",
                                             "M6",
                                             "S63",
                                             "F82",
                                             "Cherokee",
                                             "Panamera",
                                             "F90",
                                             "F40",
                                             "M4",
                                             "C7",
                                             "C63",
                                             "RS6",
                                             "G-Class",
                                             "RS7",
                                             "Urus",
                                             "S600",
                                             "GT3RS",
                                             "R8",
                                             "Huracan",
                                             "SF90",
                                             "Veyron",
                                             "Senna",
                                             "R1",
                                             "Diavel",
                                             "H2R",
                                             "RS5"};
  auto keys = PrefsUtility::GetAllPrefsKeys();
  EXPECT_EQ(keys.size(), 36u);
  EXPECT_EQ(keys, expected);
  // Emptying this list must not change what the next call returns.
  keys.clear();
  EXPECT_EQ(PrefsUtility::GetAllPrefsKeys(), expected);
}

}  // namespace
