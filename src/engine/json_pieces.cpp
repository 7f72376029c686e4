#include "engine/json_pieces.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/parallel.h"

namespace engine {

namespace {

// A piece smaller than this is parsed whole: cutting it would cost more than it gains.
constexpr size_t kSmallestCut = size_t{16} << 10;
// Scene trees are shallow; a deeper cut only makes pieces too small to matter.
constexpr int kDeepestCut = 6;
// A thread is worth starting from this much text on.
constexpr size_t kTextPerThread = size_t{32} << 10;

constexpr size_t kNone = std::string_view::npos;

struct Span {
  size_t begin = 0;
  size_t end = 0;
  size_t size() const { return end - begin; }
};

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Finds where values begin and end without reading them. Whether the text is valid JSON is not its concern:
// every piece it cuts is parsed in full afterwards, and the cut is strict about the lists themselves, so
// text that is no JSON always fails in at least one piece.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  size_t skipSpace(size_t i) const {
    while (i < text_.size() && isSpace(text_[i])) ++i;
    return i;
  }
  bool at(size_t i, char c) const { return i < text_.size() && text_[i] == c; }

  // Past the closing quote of the string that opens at i, or kNone.
  size_t skipString(size_t i) const {
    for (++i; i < text_.size(); ++i) {
      if (text_[i] == '\\')
        ++i;
      else if (text_[i] == '"')
        return i + 1;
    }
    return kNone;
  }

  // Past the value that begins at i, or kNone.
  size_t skipValue(size_t i) const {
    if (i >= text_.size()) return kNone;
    const char c = text_[i];
    if (c == '"') return skipString(i);
    if (c == '{' || c == '[') {
      size_t depth = 0;
      while (i < text_.size()) {
        const char d = text_[i];
        if (d == '"') {
          i = skipString(i);
          if (i == kNone) return kNone;
          continue;
        }
        if (d == '{' || d == '[') ++depth;
        if ((d == '}' || d == ']') && --depth == 0) return i + 1;
        ++i;
      }
      return kNone;
    }
    // A number or a word: up to whatever may follow a value.
    while (i < text_.size() && !isSpace(text_[i]) && text_[i] != ',' && text_[i] != ']' && text_[i] != '}')
      ++i;
    return i;
  }

  // The value under `key` of the object at `object`, when the key is there once and no key of the object is
  // written with escapes (one could spell the same key); otherwise nothing.
  std::optional<Span> member(Span object, std::string_view key) const {
    if (!at(object.begin, '{')) return std::nullopt;
    std::optional<Span> found;
    size_t i = skipSpace(object.begin + 1);
    if (at(i, '}')) return std::nullopt;
    for (;;) {
      if (!at(i, '"')) return std::nullopt;
      const size_t keyEnd = skipString(i);
      if (keyEnd == kNone) return std::nullopt;
      const std::string_view name = text_.substr(i + 1, keyEnd - i - 2);
      if (name.find('\\') != std::string_view::npos) return std::nullopt;
      i = skipSpace(keyEnd);
      if (!at(i, ':')) return std::nullopt;
      const size_t valueBegin = skipSpace(i + 1);
      const size_t valueEnd = skipValue(valueBegin);
      if (valueEnd == kNone || valueEnd > object.end) return std::nullopt;
      if (name == key) {
        if (found) return std::nullopt;
        found = Span{valueBegin, valueEnd};
      }
      i = skipSpace(valueEnd);
      if (at(i, '}')) return i + 1 == object.end ? found : std::nullopt;
      if (!at(i, ',')) return std::nullopt;
      i = skipSpace(i + 1);
    }
  }

  // The elements of the list at `list`, each as its text stands; nothing when it is no list.
  std::optional<std::vector<Span>> elements(Span list) const {
    if (!at(list.begin, '[')) return std::nullopt;
    std::vector<Span> out;
    size_t i = skipSpace(list.begin + 1);
    if (at(i, ']')) return i + 1 == list.end ? std::optional(out) : std::nullopt;
    for (;;) {
      const size_t end = skipValue(i);
      if (end == kNone || end > list.end) return std::nullopt;
      out.push_back({i, end});
      i = skipSpace(end);
      if (at(i, ']')) return i + 1 == list.end ? std::optional(out) : std::nullopt;
      if (!at(i, ',')) return std::nullopt;
      i = skipSpace(i + 1);
    }
  }

 private:
  std::string_view text_;
};

// One piece of the document: an object whose list was cut out (its text holds an empty list in its place,
// and `parts` are the pieces of the list, in order), or a value parsed as it stands.
struct Piece {
  std::string shell;
  std::string_view value;
  std::string_view key;
  std::vector<size_t> parts;

  std::string_view text() const { return key.empty() ? value : std::string_view(shell); }
};

class Cutter {
 public:
  Cutter(std::string_view text, std::string_view childKey) : text_(text), scan_(text), childKey_(childKey) {}

  size_t cut(Span value, std::string_view key, int depth) {
    const size_t index = pieces_.size();
    pieces_.emplace_back();
    pieces_[index].value = text_.substr(value.begin, value.size());
    if (value.size() < kSmallestCut || depth > kDeepestCut) return index;
    std::optional<Span> list = scan_.member(value, key);
    std::optional<std::vector<Span>> elements = list ? scan_.elements(*list) : std::nullopt;
    if (!elements) return index;
    std::string shell;
    shell.reserve(value.size() - list->size() + 2);
    shell.append(text_.substr(value.begin, list->begin - value.begin));
    shell.append("[]");
    shell.append(text_.substr(list->end, value.end - list->end));
    std::vector<size_t> parts;
    parts.reserve(elements->size());
    for (const Span& element : *elements) parts.push_back(cut(element, childKey_, depth + 1));
    Piece& piece = pieces_[index];
    piece.shell = std::move(shell);
    piece.key = key;
    piece.parts = std::move(parts);
    return index;
  }

  const std::vector<Piece>& pieces() const { return pieces_; }

  // The document the parsed pieces make, from the piece at `index` down; `docs` by piece.
  nlohmann::json assemble(size_t index, std::vector<nlohmann::json>& docs) const {
    const Piece& piece = pieces_[index];
    nlohmann::json doc = std::move(docs[index]);
    if (piece.key.empty()) return doc;
    nlohmann::json list = nlohmann::json::array();
    for (size_t part : piece.parts) list.push_back(assemble(part, docs));
    doc[std::string(piece.key)] = std::move(list);
    return doc;
  }

 private:
  std::string_view text_;
  Scanner scan_;
  std::string_view childKey_;
  std::vector<Piece> pieces_;
};

}  // namespace

nlohmann::json parseInPieces(std::string_view text, std::string_view listKey, std::string_view childKey) {
  const Scanner scan(text);
  const size_t begin = scan.skipSpace(0);
  const size_t end = scan.skipValue(begin);
  if (text.size() < kSmallestCut || end == kNone || scan.skipSpace(end) != text.size())
    return nlohmann::json::parse(text);

  Cutter cutter(text, childKey);
  const size_t root = cutter.cut({begin, end}, listKey, 0);
  const std::vector<Piece>& pieces = cutter.pieces();
  if (pieces.size() == 1) return nlohmann::json::parse(text);

  // The largest first, so that no thread is left with a big piece at the end.
  std::vector<size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pieces[a].text().size() > pieces[b].text().size(); });
  std::vector<nlohmann::json> docs(pieces.size());
  forEachOnThreads(order.size(), threadsFor(text.size(), kTextPerThread), [&](size_t k) {
    docs[order[k]] = nlohmann::json::parse(pieces[order[k]].text(), nullptr, false);
  });
  // A whole parse says where the text goes wrong, as it would have without the pieces.
  for (const nlohmann::json& doc : docs)
    if (doc.is_discarded()) return nlohmann::json::parse(text);
  return cutter.assemble(root, docs);
}

}  // namespace engine
