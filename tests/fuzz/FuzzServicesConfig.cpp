// The services configuration: any text is a configuration or a refusal, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/ServicesConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sf::ServicesConfig config;
  std::string error;
  sf::ParseServicesConfig(text, "services.json", config, error);
  return 0;
}
