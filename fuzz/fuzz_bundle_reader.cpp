// Feeds arbitrary bytes to the bundle reader as if they were a bundle file: it must refuse or accept, never
// crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/bundles/bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read =
      services::Bundle::readBytes("fuzz input", std::string(reinterpret_cast<const char*>(data), size));
  if (read.bundle) {
    for (const auto& name : read.bundle->entryNames()) (void)read.bundle->read(name);
  }
  return 0;
}
