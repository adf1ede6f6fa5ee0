// The progress store's file format: any text is a progress file or refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/store/StoreFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sf::store::ParseResult parsed = sf::store::Parse(text);
  if (parsed.ok) {
    // What it read saves back and reads again the same.
    const sf::store::ParseResult again = sf::store::Parse(sf::store::Serialise(parsed.values));
    if (!again.ok || again.values != parsed.values) __builtin_trap();
  }
  return 0;
}
