/*
 * Holds parseInPieces to the result of nlohmann's whole parse, for good and for bad input. A
 * seeded generator makes large nested documents for the first test. The second bends or breaks
 * such a text at chosen places and lets the whole parse decide what the right answer is.
 */
#include "engine/json_pieces.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

// A scene-like document large enough to be cut: root objects with children several levels down, a big
// object without children, and strings that hold what the cut looks for.
nlohmann::json sceneLike(unsigned seed) {
  std::mt19937 random(seed);
  // Gives 0 to n-1, so n must be positive. A plain remainder on this generator yields the same
  // numbers with every standard library, which the standard distributions do not promise.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* awkward[] = {"plain",  "with \"quotes\" and \\ slashes", "{\"children\": [1, 2]}",
                           "]}],[{", "\u00e9t\u00e9 \u2603",           ""};
  // A std::function, because the lambda calls itself and needs a named type to capture.
  std::function<nlohmann::json(int)> object = [&](int depth) {
    nlohmann::json o = {{"name", "Object" + std::to_string(random() % 1000)},
                        {"position", {pick(100) * 0.25, -1.5e-3, 7}},
                        {"components", nlohmann::json::array()}};
    for (int c = pick(3); c > 0; --c)
      o["components"].push_back({{"type", "MeshRenderer"}, {"mesh", awkward[pick(6)]}, {"on", pick(2) == 1}});
    // Depths 0 to 2 get a children list and depth 3 has no such key. A root draws 0 to 19
    // children, a deeper object 0 to 5, so some lists are present but empty.
    if (depth < 3) {
      nlohmann::json children = nlohmann::json::array();
      for (int k = pick(depth == 0 ? 20 : 6); k > 0; --k) children.push_back(object(depth + 1));
      o["children"] = std::move(children);
    }
    return o;
  };
  nlohmann::json doc = {{"format", 1}, {"objects", nlohmann::json::array()}, {"note", nullptr}};
  for (int r = 0; r < 12; ++r) doc["objects"].push_back(object(0));
  nlohmann::json big = nlohmann::json::array();
  for (int k = 0; k < 3000; ++k) big.push_back(awkward[k % 6]);
  doc["objects"].push_back({{"name", "Garage"}, {"cars", std::move(big)}});
  return doc;
}

// An empty result means that the text parses: a parse_error's message is never empty.
std::string parseError(const std::string& text) {
  try {
    const nlohmann::json doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    return e.what();
  }
  return "";
}

TEST(JsonPieces, GivesTheDocumentOfAWholeParse) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const nlohmann::json doc = sceneLike(seed);
    // -1 writes everything on one line, 2 spreads it over indented lines, so the cut is tried with
    // and without whitespace between tokens.
    for (int indent : {-1, 2}) {
      const std::string text = doc.dump(indent);
      ASSERT_GT(text.size(), 64u * 1024);
      EXPECT_EQ(engine::parseInPieces(text, "objects", "children"), doc) << "indent " << indent;
    }
  }
}

// Whatever is wrong with the text, or odd about it, the answer is the whole parse's: the same document, or
// the same error.
TEST(JsonPieces, OddOrBrokenTextReadsAsAWholeParseReadsIt) {
  const std::string text = sceneLike(4).dump(1);
  // The search starts at the middle, so the damage lands well inside the document and not near its
  // start.
  const size_t deep = text.find("\"components\"", text.size() / 2);
  ASSERT_NE(deep, std::string::npos);
  const size_t comma = text.find(',', deep);
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"a comma missing deep inside", text.substr(0, comma) + text.substr(comma + 1)},
      {"cut short", text.substr(0, text.size() * 2 / 3)},
      {"something after the document", text + " {}"},
      {"a bracket of the wrong kind", text.substr(0, deep) + "\"x\": [1}, " + text.substr(deep)},
      {"a string that does not end", text.substr(0, deep) + "\"x\": \"open, " + text.substr(deep)},
      {"the list twice: the last one stands",
       text.substr(0, text.size() - 1) + ", \"objects\": [{\"a\": 1}]}"},
      {"the list's key spelt with an escape",
       text.substr(0, text.size() - 1) + ", \"\\u006fbjects\": [{\"a\": 2}]}"},
      {"the list no list", "{\"objects\": 5, \"pad\": \"" + std::string(20000, 'p') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expected = parseError(c.text);
    // Text that is odd but valid is compared as a document; the rest of the loop is for text that
    // must fail.
    if (expected.empty()) {
      EXPECT_EQ(engine::parseInPieces(c.text, "objects", "children"), nlohmann::json::parse(c.text));
      continue;
    }
    try {
      const nlohmann::json doc = engine::parseInPieces(c.text, "objects", "children");
      ADD_FAILURE() << "no error";
    } catch (const nlohmann::json::parse_error& e) {
      // The message carries the position of the error, so equal texts also mean that the error is
      // reported at its place in the whole text, not in a piece.
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

}  // namespace
