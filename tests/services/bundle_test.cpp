/*
 * Builds bundles, which are zip archives with a manifest.json, and checks that opening one yields
 * exactly the packed bytes or a single clear error. Sound bundles come from packDirectory(),
 * writeBundle() or encodeBundle(); flawed ones are put together by writeRawZip() with text from
 * manifestEntry() and manifestWith(), which skip the writer's own checks. They are then read
 * directly through Bundle::readFile() or readBytes(), or through a BundleRegistry, whose
 * openAsync() gives an operation that has to be waited for before its handle is taken. The
 * registry tests go on to sharing, replacement on disk, staged downloads and shutdown. There the
 * log is declared before the registry that writes to it, so it is destroyed after it.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/files.h"
#include "engine/log.h"
#include "services/bundles/bundle.h"
#include "services/bundles/bundle_packer.h"
#include "services/bundles/bundle_registry.h"
#include "services/bundles/bundle_writer.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using services::Bundle;
using services::BundleEntries;
using services::BundleKind;
using services::BundleOpenOperation;
using services::BundleRegistry;
using testing_support::TempDir;

// The empty sprite is here on purpose to be told apart from an absent entry: reading it has to
// give an empty string, while reading an unknown path gives nullopt.
const BundleEntries kSceneContent = {
    {"scenes/MainMenu.scene", "{\"format\":1,\"objects\":[]}"},
    {"scenes/Scene_Day.scene", "{\"format\":1,\"objects\":[{\"name\":\"Sun\"}]}"},
    {"templates/Car.template", "{\"format\":1,\"name\":\"Car\"}"},
    {"materials/Red.material", "{\"shader\":\"Standard\",\"_Color\":[1,0,0,1]}"},
    {"sprites/empty.sprite", ""},
};

// Polls every millisecond for up to 20 seconds, so a stuck opening fails the test instead of
// hanging it. The fatal assertion needs a void function and leaves only this helper, not the
// calling test.
void waitDone(const std::shared_ptr<BundleOpenOperation>& operation) {
  auto end = std::chrono::steady_clock::now() + 20s;
  while (!operation->isDone() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(operation->isDone());
}

// Opens and waits in one step. The handle is null when the opening failed, so callers check it
// before use. After a timeout the code still goes on to ask for the handle, as the assertion in
// waitDone() does not end this function.
std::shared_ptr<services::BundleHandle> openNow(BundleRegistry& registry, const std::string& path) {
  auto operation = registry.openAsync(path);
  waitDone(operation);
  return operation->handle();
}

// Writes a zip archive exactly as given, entries stored uncompressed unless `deflate`, so tests can make any
// flaw they need.
void writeRawZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& files,
                 bool deflate = false) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, bytes] : files) {
    // The last argument 0 means libzip neither copies nor frees the buffer. The bytes are read
    // only when zip_close() writes the archive, so the strings in files have to stay alive and
    // unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    // Storing keeps an entry's bytes readable in the file, which lets a test find and change them
    // there. Deflating at level 9 is for the cases where the packed size has to be far below the
    // real one.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 9 : 0);
  }
  // Nothing reaches the disk before this call, so a failure to write shows up here and not at the
  // adding of entries.
  ASSERT_EQ(zip_close(archive), 0);
}

// Size and digest are both taken from the bytes given, so passing other bytes than the archive
// holds makes a manifest that is wrong about its entry. The path goes in without JSON escaping and
// must not hold quotes or backslashes.
std::string manifestEntry(const std::string& path, const std::string& bytes) {
  return "{\"path\":\"" + path + "\",\"size\":" + std::to_string(bytes.size()) + ",\"sha256\":\"" +
         services::sha256Hex(bytes) + "\"}";
}

// All three arguments are pasted in as raw JSON. Text values therefore bring their own quotes: a
// format of 1 gives a number, while "\"1\"" gives a string, which is how the wrong type is tested.
std::string manifestWith(const std::string& entries, const std::string& format = "1",
                         const std::string& kind = "\"scene\"") {
  return "{\"format\":" + format + ",\"kind\":" + kind + ",\"entries\":[" + entries + "]}";
}

TEST(BundleTest, PackedBundleOpensAndListsItsScenes) {
  TempDir dir;
  for (const auto& [path, bytes] : kSceneContent) {
    fs::create_directories((dir.path() / "content" / path).parent_path());
    testing_support::writeFile(dir.path() / "content" / path, bytes);
  }
  // The output lies beside the content folder, not in it, since packDirectory() refuses to write
  // into the folder it packs.
  const std::string out = (dir.path() / "sceneBundle").string();
  // The packing and writing functions return an optional error, so nullopt is success.
  ASSERT_EQ(services::packDirectory((dir.path() / "content").string(), BundleKind::Scene, out), std::nullopt);

  auto read = Bundle::readFile(out);
  ASSERT_NE(read.bundle, nullptr) << read.error;
  const Bundle& bundle = *read.bundle;
  EXPECT_EQ(bundle.sourceName(), out);
  EXPECT_EQ(bundle.kind(), BundleKind::Scene);
  EXPECT_EQ(bundle.scenePaths(),
            (std::vector<std::string>{"scenes/MainMenu.scene", "scenes/Scene_Day.scene"}));
  // The names are gathered in the iteration order of the entries, and the comparison below is of
  // whole vectors, so entryNames() has to keep that same order and leave out the manifest.
  std::vector<std::string> names;
  for (const auto& [path, bytes] : kSceneContent) {
    names.push_back(path);
    EXPECT_EQ(bundle.read(path), bytes) << path;
  }
  EXPECT_EQ(bundle.entryNames(), names);
  EXPECT_EQ(bundle.read("scenes/Missing.scene"), std::nullopt);
  // The manifest is in the archive but is not an entry of the bundle, so asking for it gives the
  // same answer as asking for a path that does not exist.
  EXPECT_EQ(bundle.read("manifest.json"), std::nullopt);

  // Packing the same files again gives the same bytes.
  const std::string again = (dir.path() / "again").string();
  ASSERT_EQ(services::packDirectory((dir.path() / "content").string(), BundleKind::Scene, again),
            std::nullopt);
  EXPECT_EQ(testing_support::readFile(out), testing_support::readFile(again));

  engine::Log log;
  BundleRegistry registry(log);
  // The same file now goes through the registry, which has to report the same scenes and kind as
  // the direct read and log no error.
  auto handle = openNow(registry, out);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->scenePaths(), bundle.scenePaths());
  EXPECT_EQ(handle->kind(), BundleKind::Scene);
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

// Each case makes one faulty file, opens it through a shared registry and compares the outcome
// with a part of the expected message. Where a file has several faults, the expected text also
// fixes which check speaks first.
TEST(BundleTest, FlawedFilesGiveNoBundleAndOneErrorLine) {
  TempDir dir;
  const std::string scene = "scene bytes";
  const std::string sceneEntry = manifestEntry("scenes/A.scene", scene);
  // The list is captured by value because the returned function runs later, in the loop, when the
  // braced argument it was built from is gone. text() below copies its bytes for the same reason.
  auto stored = [&](const std::vector<std::pair<std::string, std::string>>& files) {
    return [files](const fs::path& p) { writeRawZip(p, files); };
  };
  auto text = [](const std::string& bytes) {
    return [bytes](const fs::path& p) { testing_support::writeFile(p, bytes); };
  };
  std::string good;
  {
    auto encoded = services::encodeBundle(BundleKind::Scene, kSceneContent);
    ASSERT_EQ(encoded.error, "");
    good = encoded.bytes;
  }

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    // A part of the message, looked for after the common prefix. The changed byte case names just
    // the entry, so it does not fix which check has to notice the damage.
    std::string reason;
  };
  const Case cases[] = {
      {"missing file", [](const fs::path&) {}, "file not found"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
      {"empty file", text(""), "empty file"},
      {"not a zip", text("these are not the bytes of a bundle"), "not a zip archive"},
      {"truncated", text(good.substr(0, good.size() / 2)), "not a zip archive"},
      {"changed byte",
       [&](const fs::path& p) {
         // Stored without compression, so the scene's text can be found in the file as it is. The
         // manifest holds only the path, size and digest of the scene, so the search cannot stop
         // there.
         writeRawZip(p, {{"manifest.json", manifestWith(sceneEntry)}, {"scenes/A.scene", scene}});
         std::string bytes = testing_support::readFile(p);
         // Offset 3 of "scene bytes" is 'n', and flipping bit 0x20 makes it 'N'. The length stays
         // 11 and the archive's structure is untouched, so only a check of the content can find
         // the change.
         bytes[bytes.find(scene) + 3] ^= 0x20;
         testing_support::writeFile(p, bytes);
       },
       "entry scenes/A.scene"},
      {"no manifest", stored({{"scenes/A.scene", scene}}), "no manifest.json"},
      {"manifest not JSON", stored({{"manifest.json", "{format: 1"}}), "manifest.json is not valid JSON"},
      {"manifest not an object", stored({{"manifest.json", "[1]"}}), "manifest.json is not a JSON object"},
      {"newer format", stored({{"manifest.json", manifestWith("", "2")}}),
       "manifest format 2 is newer than this game reads (1)"},
      {"older format", stored({{"manifest.json", manifestWith("", "0")}}), "manifest format 0 is not known"},
      {"format as text", stored({{"manifest.json", manifestWith("", "\"1\"")}}),
       "manifest.json has no integer \"format\""},
      {"unknown kind", stored({{"manifest.json", manifestWith("", "1", "\"maps\"")}}),
       "manifest.json names an unknown kind \"maps\""},
      {"size as text",
       stored({{"manifest.json", manifestWith("{\"path\":\"scenes/A.scene\",\"size\":\"11\",\"sha256\":\"" +
                                              services::sha256Hex(scene) + "\"}")},
               {"scenes/A.scene", scene}}),
       "manifest.json entry 0 has no unsigned integer \"size\""},
      {"missing entry",
       stored({{"manifest.json", manifestWith(sceneEntry + "," + manifestEntry("scenes/B.scene", "b"))},
               {"scenes/A.scene", scene}}),
       "entry scenes/B.scene is missing"},
      {"wrong size",
       stored({{"manifest.json", manifestWith(manifestEntry("scenes/A.scene", scene + "!"))},
               {"scenes/A.scene", scene}}),
       "entry scenes/A.scene has 11 bytes, the manifest says 12"},
      {"wrong hash",
       stored({{"manifest.json", manifestWith("{\"path\":\"scenes/A.scene\",\"size\":11,\"sha256\":\"" +
                                              services::sha256Hex("scene bytez") + "\"}")},
               {"scenes/A.scene", scene}}),
       "entry scenes/A.scene does not match its SHA-256"},
      {"path with ..",
       stored({{"manifest.json", manifestWith(manifestEntry("scenes/../../A.scene", scene))},
               {"scenes/../../A.scene", scene}}),
       "manifest.json lists an unsafe entry path \"scenes/../../A.scene\""},
      {"absolute path",
       stored(
           {{"manifest.json", manifestWith(manifestEntry("/etc/A.scene", scene))}, {"/etc/A.scene", scene}}),
       "manifest.json lists an unsafe entry path \"/etc/A.scene\""},
      // About 1000 to 1; the manifest tells the truth about the size, which is over what a bundle may expand
      // to.
      {"zip bomb",
       [](const fs::path& p) {
         // 65u << 20 is 68157440 bytes, one mebibyte above the limit of 67108864. Here the
         // manifest states the true size, so the sum of the listed sizes is enough to refuse the
         // file.
         const std::string zeros(65u << 20, '\0');
         writeRawZip(p,
                     {{"manifest.json", manifestWith(manifestEntry("scenes/A.scene", zeros))},
                      {"scenes/A.scene", zeros}},
                     true);
       },
       "manifest.json lists more than 67108864 bytes of entries"},
      // The same, with the manifest lying small: inflating stops just past the size it gives.
      {"zip bomb with a lying manifest",
       [&](const fs::path& p) {
         // The manifest built from sceneEntry says 11 bytes, so the limit on listed sizes is not
         // reached and the mismatch has to be found at the entry itself.
         const std::string zeros(65u << 20, '\0');
         writeRawZip(p, {{"manifest.json", manifestWith(sceneEntry)}, {"scenes/A.scene", zeros}}, true);
       },
       "entry scenes/A.scene has 68157440 bytes, the manifest says 11"},
      // Big enough to be checked on several threads, the later-listed fault the larger and so checked first:
      // the first listed is named all the same.
      {"two faults in a big bundle",
       [](const fs::path& p) {
         std::vector<std::pair<std::string, std::string>> files;
         std::string listed;
         for (int i = 0; i < 40; ++i) {
           // Counting from 10 gives each name two digits, so the order of the names agrees with
           // the order of the list: i = 5 is meshes/15.mesh and i = 30 is meshes/40.mesh.
           std::string name = "meshes/" + std::to_string(10 + i) + ".mesh";
           // Together the 40 entries come to 40 * 100000 + 200000 = 4200000 bytes, well under the
           // limit on listed bytes, so the file is not refused before its entries are checked.
           std::string bytes(size_t{100000} + (i == 30 ? 200000 : 0), static_cast<char>('a' + i % 26));
           // For entries 5 and 30 the manifest describes one byte more than is stored. The first
           // becomes 100001 against 100000, which is the message expected below.
           listed += (i ? "," : "") + manifestEntry(name, i == 5 || i == 30 ? bytes + "?" : bytes);
           files.emplace_back(name, bytes);
         }
         // The manifest can be built only once the loop has listed every entry, so it is put in
         // front of the files afterwards.
         files.insert(files.begin(), {"manifest.json", manifestWith(listed)});
         writeRawZip(p, files);
       },
       "entry meshes/15.mesh has 100000 bytes, the manifest says 100001"},
      {"packed digest not hex",
       stored(
           {{"manifest.json", manifestWith("{\"path\":\"scenes/A.scene\",\"size\":11,\"sha256\":\"" +
                                           services::sha256Hex(scene) + "\",\"packedSha256\":\"packed\"}")},
            {"scenes/A.scene", scene}}),
       "manifest.json entry 0 has a \"packedSha256\" that is not 64 lowercase hex digits"},
      // The entry itself is sound; its packed bytes are not the ones the manifest vouches for.
      {"wrong packed hash",
       stored({{"manifest.json", manifestWith("{\"path\":\"scenes/A.scene\",\"size\":11,\"sha256\":\"" +
                                              services::sha256Hex(scene) + "\",\"packedSha256\":\"" +
                                              services::sha256Hex("scene bytez") + "\"}")},
               {"scenes/A.scene", scene}}),
       "entry scenes/A.scene does not match its SHA-256"},
      {"unlisted entry",
       stored({{"manifest.json", manifestWith(sceneEntry)}, {"scenes/A.scene", scene}, {"../outside", "x"}}),
       "archive holds ../outside, which the manifest does not list"},
  };

  engine::Log log;
  BundleRegistry registry(log);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a path of its own, so nothing made for one case is there for the next. For
    // the missing file case nothing is created at this path.
    const fs::path path = dir.path() / ("bundle" + std::to_string(n++));
    c.make(path);
    // The log is shared by the cases. Clearing it just before the opening is what makes the count
    // of one below mean this case alone.
    log.clear();
    auto operation = registry.openAsync(path.string());
    waitDone(operation);
    EXPECT_EQ(operation->handle(), nullptr);
    auto errors = log.texts(engine::LogLevel::Error);
    // Lines of every level are counted first, then the errors, so a failed opening may not add a
    // warning or a note beside its one error line.
    ASSERT_EQ(log.lines().size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], operation->error());
    const std::string prefix = "Cannot open bundle " + path.string() + ": ";
    EXPECT_TRUE(errors[0].starts_with(prefix)) << errors[0];
    // The search starts behind the prefix, so text in the file's path cannot pass for the reason.
    EXPECT_NE(errors[0].find(c.reason, prefix.size()), std::string::npos) << errors[0];
  }
  // After all the failures the registry must hold nothing: a refused file leaves no half-open
  // bundle behind.
  EXPECT_TRUE(registry.openBundles().empty());
}

// Bundles written before manifests gave the digests of packed bytes are checked by inflating every entry.
TEST(BundleTest, ABundleWithoutPackedDigestsStillOpens) {
  TempDir dir;
  const fs::path path = dir.path() / "old";
  const std::string scene(50000, 's');
  writeRawZip(
      path,
      {{"manifest.json", manifestWith(manifestEntry("scenes/A.scene", scene))}, {"scenes/A.scene", scene}},
      true);
  auto read = Bundle::readFile(path.string());
  ASSERT_NE(read.bundle, nullptr) << read.error;
  EXPECT_EQ(read.bundle->read("scenes/A.scene"), scene);
}

// More entries than a plain zip directory counts are kept in its 64-bit records.
TEST(BundleTest, ABundleOfMoreEntriesThanAPlainZipDirectoryCountsOpens) {
  services::BundleEntries entries;
  // 0x10000 is 65536 entries, one more than the largest 16-bit count. The last is
  // clips/65535.clip, read back below to show that the end of the directory is reached too.
  for (int i = 0; i < 0x10000; ++i) entries["clips/" + std::to_string(i) + ".clip"] = std::to_string(i);
  auto encoded = services::encodeBundle(BundleKind::Builtin, entries);
  ASSERT_EQ(encoded.error, "");
  auto read = Bundle::readBytes("many", encoded.bytes);
  ASSERT_NE(read.bundle, nullptr) << read.error;
  EXPECT_EQ(read.bundle->entryNames().size(), entries.size());
  EXPECT_EQ(read.bundle->read("clips/65535.clip"), "65535");
}

// Whatever single byte of a bundle changes, the reader refuses the file or hands out exactly the packed
// bytes.
TEST(BundleTest, NoChangedByteGetsThrough) {
  auto encoded = services::encodeBundle(BundleKind::Vehicles,
                                        {{"templates/Car.template", "car"}, {"clips/horn.clip", "honk"}});
  ASSERT_EQ(encoded.error, "");
  for (size_t i = 0; i < encoded.bytes.size(); ++i) {
    std::string bytes = encoded.bytes;
    // XOR with a non-zero value changes the byte whatever it was, so no round of the loop tests an
    // untouched bundle.
    bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    auto read = Bundle::readBytes("changed", bytes);
    // Both outcomes are allowed, since a changed byte need not touch anything the reader relies
    // on. A refusal has to carry the name given to readBytes(), as there is no file path to show.
    if (!read.bundle) {
      EXPECT_TRUE(read.error.starts_with("Cannot open bundle changed: ")) << read.error;
      continue;
    }
    // A bundle that still opens must be right in its kind as well as its entries, so a change in
    // the manifest cannot pass one kind off as another.
    EXPECT_EQ(read.bundle->kind(), BundleKind::Vehicles) << "offset " << i;
    EXPECT_EQ(read.bundle->read("templates/Car.template"), "car") << "offset " << i;
    EXPECT_EQ(read.bundle->read("clips/horn.clip"), "honk") << "offset " << i;
  }
}

// Tries paths that are not plain relative ones, each in a bundle of its own, and then two odd but
// valid names that must not be caught by the same rule.
TEST(BundleTest, WriterRefusesPathsThatLeaveTheBundle) {
  TempDir dir;
  const std::string out = (dir.path() / "b").string();
  for (const std::string path :
       {"../x", "/abs", "a//b", "a/./b", "a/", "manifest.json", "c:x", "a\\b", "", "a\nb"}) {
    SCOPED_TRACE(path);
    auto error = services::writeBundle(out, BundleKind::Builtin, {{path, "x"}});
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->starts_with("Cannot write bundle " + out + ": unsafe entry path")) << *error;
    EXPECT_FALSE(fs::exists(out));
  }
  // Checks more than the absence of the output: a refused write may not leave a temporary file in
  // the folder either.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // Spaces are allowed, and "..x" is an ordinary name that merely begins with two dots. A check
  // for the text ".." in place of the whole path component would wrongly refuse it.
  ASSERT_EQ(services::writeBundle(out, BundleKind::Builtin, {{"sprites/a b.sprite", "x"}, {"..x/y", "z"}}),
            std::nullopt);
  EXPECT_NE(Bundle::readFile(out).bundle, nullptr);
}

TEST(BundleTest, PackerRefusesWhatItCannotPackFaithfully) {
  TempDir dir;
  fs::create_directories(dir.path() / "content/scenes");
  testing_support::writeFile(dir.path() / "content/scenes/A.scene", "a");
  const std::string content = (dir.path() / "content").string();

  // Output inside the packed folder could become part of its own input. The folder is otherwise
  // fit to pack at this point, as the link is added only afterwards, so the refusal can only be
  // about the output path.
  auto inside = services::packDirectory(content, BundleKind::Scene, content + "/scenes/out");
  ASSERT_TRUE(inside.has_value());
  EXPECT_NE(inside->find("lies inside it"), std::string::npos) << *inside;

  // Creating a link does not need its target to exist, so the test does not depend on that file.
  // The packer has to refuse the link by its nature and name it by its path within the content
  // folder.
  fs::create_symlink("/etc/hostname", dir.path() / "content/scenes/link.scene");
  auto linked = services::packDirectory(content, BundleKind::Scene, (dir.path() / "out").string());
  ASSERT_TRUE(linked.has_value());
  EXPECT_EQ(*linked, "Cannot pack " + content + ": scenes/link.scene is a symbolic link");
  EXPECT_FALSE(fs::exists(dir.path() / "out"));

  auto missing = services::packDirectory((dir.path() / "nothing").string(), BundleKind::Scene,
                                         (dir.path() / "out").string());
  ASSERT_TRUE(missing.has_value());
  EXPECT_NE(missing->find("not a folder"), std::string::npos);
}

// Holds addresses only to compare which source a hook was called with. They own nothing, so they
// must not be followed once the bundle may be gone.
struct HookRecord {
  std::vector<const engine::AssetSource*> opened;
  std::vector<const engine::AssetSource*> closed;
};

// Both hooks keep a reference to record, so it has to live as long as they can still be called.
void recordHooks(BundleRegistry& registry, HookRecord& record) {
  // Opened runs on the registry's thread; the test reads only after the opening is done.
  registry.setOnOpened(
      [&record](const std::shared_ptr<const engine::AssetSource>& s) { record.opened.push_back(s.get()); });
  registry.setOnClosed(
      [&record](const std::shared_ptr<const engine::AssetSource>& s) { record.closed.push_back(s.get()); });
}

// Two handles share one bundle. The opened hook runs once for the pair, and the closed hook runs
// only when the second handle closes.
TEST(BundleRegistryTest, SecondOpenSharesTheBundleUntilTheLastClose) {
  TempDir dir;
  const std::string path = (dir.path() / "sceneBundle").string();
  ASSERT_EQ(services::writeBundle(path, BundleKind::Scene, kSceneContent), std::nullopt);
  engine::Log log;
  BundleRegistry registry(log);
  HookRecord hooks;
  recordHooks(registry, hooks);

  auto first = openNow(registry, path);
  // The extra "." spells the same file differently. The registry has to see that it is the same
  // one, or it would load a second copy and call the opened hook again.
  auto second = openNow(registry, (dir.path() / "." / "sceneBundle").string());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->bundle(), second->bundle());
  // A raw address, so the test itself does not keep the bundle alive past the last close.
  const engine::AssetSource* source = first->bundle().get();
  EXPECT_EQ(hooks.opened, std::vector{source});
  EXPECT_EQ(registry.openBundles().size(), 1u);

  first->close(false);
  // A second close of the same handle must do nothing. If it gave up another share, the bundle
  // would be closed while second still uses it.
  first->close(false);
  EXPECT_FALSE(first->isOpen());
  EXPECT_TRUE(first->scenePaths().empty());
  EXPECT_TRUE(second->isOpen());
  EXPECT_TRUE(hooks.closed.empty());
  EXPECT_EQ(registry.openBundles().size(), 1u);

  second->close(false);
  // Read straight after close() with no waiting, so the closed hook has to have run by the time
  // close() returns.
  EXPECT_EQ(hooks.closed, std::vector{source});
  EXPECT_TRUE(registry.openBundles().empty());

  auto third = openNow(registry, path);
  ASSERT_NE(third, nullptr);
  // Counted and not compared by address, because a new bundle may be given the memory of the one
  // that was freed.
  EXPECT_EQ(hooks.opened.size(), 2u);
  third->close(true);
  EXPECT_TRUE(registry.openBundles().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST(BundleRegistryTest, FileReplacedOnDiskOpensAnew) {
  TempDir dir;
  const std::string path = (dir.path() / "vehiclesBundlePath").string();
  ASSERT_EQ(services::writeBundle(path, BundleKind::Vehicles, {{"templates/Car.template", "old"}}),
            std::nullopt);
  engine::Log log;
  BundleRegistry registry(log);
  HookRecord hooks;
  recordHooks(registry, hooks);

  auto before = openNow(registry, path);
  ASSERT_NE(before, nullptr);
  // The entries "old" and "new" have the same length and both files may be written within one tick
  // of the file clock. The time is therefore moved 2 seconds past the first file's, so that the
  // two can be told apart.
  auto stamp = fs::last_write_time(path);
  ASSERT_EQ(services::writeBundle(path, BundleKind::Vehicles, {{"templates/Car.template", "new"}}),
            std::nullopt);
  fs::last_write_time(path, stamp + 2s);

  auto after = openNow(registry, path);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(before->bundle(), after->bundle());
  // The earlier handle still gives the old content although its file has been replaced, so an open
  // bundle does not follow changes on disk.
  EXPECT_EQ(before->bundle()->read("templates/Car.template"), "old");
  EXPECT_EQ(after->bundle()->read("templates/Car.template"), "new");
  EXPECT_EQ(registry.openBundles().size(), 2u);
  EXPECT_EQ(hooks.opened.size(), 2u);

  // Noted while the handle is open, to show that closing it closes the old bundle and not the
  // newer one at the same path.
  const engine::AssetSource* oldSource = before->bundle().get();
  before->close(false);
  EXPECT_EQ(hooks.closed, std::vector{oldSource});
  after->close(false);
  EXPECT_EQ(hooks.closed.size(), 2u);
  EXPECT_TRUE(registry.openBundles().empty());
}

// Downloaded bytes are staged beside their file and opened from what was checked: the file is replaced only
// at the opening, bytes that are no bundle are still put in place (the caller deletes the file), a write that
// fails is reported to the caller, not logged, and a staged bundle that never opens leaves nothing behind.
TEST(BundleRegistryTest, StagedBundlesReplaceTheirFileOnlyWhenTheyOpen) {
  TempDir dir;
  const std::string bundle =
      services::encodeBundle(BundleKind::Vehicles, {{"templates/Car.template", "car"}}).bytes;
  // As long as the real bundle, so the size alone does not tell them apart.
  const std::string garbage(bundle.size(), 'x');
  struct Case {
    const char* name;
    std::string path;
    std::string bytes;
    // opened says whether the staged bundle is handed to the registry at all, opens whether a
    // handle should come back, and written whether the target file should end up with the new
    // bytes. The garbage case is written but does not open.
    bool opened;
    bool opens;
    bool written;
  };
  const Case cases[] = {
      {"a bundle", (dir.path() / "vehiclesBundlePath").string(), bundle, true, true, true},
      {"no bundle", (dir.path() / "sceneBundle").string(), garbage, true, false, true},
      {"a folder that is not there", (dir.path() / "gone" / "shadersBundlePath").string(), bundle, true,
       false, false},
      {"never opened", (dir.path() / "builtInDataBundle").string(), bundle, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file a download replaces stays as it was until then.
    if (fs::exists(fs::path(c.path).parent_path())) testing_support::writeFile(c.path, "old");
    engine::Log log;
    BundleRegistry registry(log);
    auto staged = std::make_shared<services::StagedBundle>(
        c.path, std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    if (c.opened) {
      auto operation = registry.storeAndOpenAsync(std::move(staged));
      waitDone(operation);
      auto handle = operation->handle();
      EXPECT_EQ(handle != nullptr, c.opens);
      if (c.opens) {
        EXPECT_EQ(handle->bundle()->read("templates/Car.template"), "car");
      }
      // writeError() speaks only of putting the file in place. It stays empty for the garbage,
      // which was written well but is no bundle, and is filled when the target folder does not
      // exist.
      EXPECT_EQ(operation->writeError().empty(), c.written);
    } else {
      // Destroying the staged bundle unopened has to remove its staged file and leave the target
      // with its old content, both of which are checked below.
      staged.reset();
    }
    if (c.written) {
      EXPECT_EQ(testing_support::readFile(c.path), c.bytes);
    } else if (fs::exists(fs::path(c.path).parent_path())) {
      EXPECT_EQ(testing_support::readFile(c.path), "old");
    }
    EXPECT_FALSE(fs::exists(engine::Files::besidePath(c.path)));
    // Only a file that was written and does not open is the registry's to report.
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), c.written && !c.opens ? 1u : 0u);
  }
}

// Shuts a registry down while openings may still be waiting, then uses a handle that it gave out
// earlier.
TEST(BundleRegistryTest, HandlesOutliveTheRegistry) {
  TempDir dir;
  const std::string path = (dir.path() / "shadersBundlePath").string();
  ASSERT_EQ(services::writeBundle(path, BundleKind::Shaders, {{"shaders/Standard.shader", "lit"}}),
            std::nullopt);
  engine::Log log;
  std::shared_ptr<services::BundleHandle> handle;
  std::vector<std::shared_ptr<BundleOpenOperation>> queued;
  {
    BundleRegistry registry(log);
    handle = openNow(registry, path);
    for (int i = 0; i < 20; ++i) queued.push_back(registry.openAsync(path));
  }
  // The registry's destructor has returned by now, so each operation must be settled without
  // further waiting. How many were served before the shutdown depends on timing, so either a
  // handle or the shutdown error is accepted.
  for (auto& operation : queued) {
    ASSERT_TRUE(operation->isDone());
    if (!operation->handle()) {
      EXPECT_EQ(operation->error(), "Bundle registry shut down");
    }
  }
  ASSERT_NE(handle, nullptr);
  // The handle keeps its bundle readable after the registry is gone, and closing it must not reach
  // back into the destroyed registry.
  EXPECT_EQ(handle->bundle()->read("shaders/Standard.shader"), "lit");
  handle->close(false);
  EXPECT_FALSE(handle->isOpen());
}

}  // namespace
