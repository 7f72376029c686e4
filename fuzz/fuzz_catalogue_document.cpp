// Feeds arbitrary bytes to the remote content catalogue's document reader: a bad document must be refused
// with a reason, never a crash, a hang or a leak; one that is accepted must write back to the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/catalogue/catalogue_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto doc =
      services::CatalogueDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!doc) return 0;
  for (const auto& [key, entry] : doc->keys) doc->dependenciesOf(key);
  std::string again;
  auto reread = services::CatalogueDocument::parse(doc->toJson(), again);
  if (!reread || reread->toJson() != doc->toJson()) std::abort();
  return 0;
}
