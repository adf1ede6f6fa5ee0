// The scene-order file and the layer table, read from a file as the game reads them:
// any bytes are a list or one refusal, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/content/ContentLoader.h"
#include "platform/content/LayerTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = "/tmp/snackfall-fuzz-order-" + std::to_string(::getpid()) + ".json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::vector<std::string> names;
  std::string error;
  sf::content::ReadSceneOrder(file, names, error);
  sf::content::LayerTable::Load(file, error);
  return 0;
}
