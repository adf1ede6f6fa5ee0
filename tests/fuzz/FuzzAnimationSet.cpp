// Animation sets: any text is a set or a refusal, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/anim/AnimationSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sf::anim::AnimationSet set;
  std::string error;
  sf::anim::ParseAnimationSet(text, "set.json", set, error);
  return 0;
}
