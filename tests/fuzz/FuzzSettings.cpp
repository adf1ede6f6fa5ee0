// The settings file: any text gives settings in range or a refusal, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sf::settings::Settings settings;
  std::string error;
  std::vector<std::string> warnings;
  if (sf::settings::FromJson(text, settings, error, warnings)) {
    // The range test is negated as a whole so that NaN traps too: both of its comparisons are
    // false, so a plain test for below 0 or above 1 would miss it.
    if (!(settings.musicVolume >= 0.0f && settings.musicVolume <= 1.0f)) __builtin_trap();
    if (!(settings.effectsVolume >= 0.0f && settings.effectsVolume <= 1.0f)) __builtin_trap();
    sf::settings::Settings again;
    // Accepted settings must survive a round trip: their written text is accepted again and gives
    // equal settings.
    if (!sf::settings::FromJson(sf::settings::ToJson(settings), again, error, warnings) || !(again == settings))
      __builtin_trap();
  }
  return 0;
}
