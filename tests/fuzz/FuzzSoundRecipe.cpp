// Sound recipes: any text is a recipe or a refusal, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio/SoundRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sf::audio::Recipe recipe;
  std::string error;
  // A recipe that is accepted is made whole in memory: its length must stay bounded.
  if (sf::audio::ParseRecipe(text, "sound.json", recipe, error) && recipe.Duration() > 300.0f) __builtin_trap();
  return 0;
}
