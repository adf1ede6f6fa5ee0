// The local games service's results file, read at its start: any bytes are results or
// a file moved aside, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"
#include "platform/services/LocalGamesService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = "/tmp/snackfall-fuzz-games-" + std::to_string(::getpid());
  static sf::EngineWorld world;
  static sf::ServicesConfig config = [] {
    sf::log::SetQuiet(true);
    sf::ServicesConfig c;
    std::string error;
    sf::LoadServicesConfig(std::string(SNACKFALL_SOURCE_ASSETS) + "/config/services.json", c, error);
    return c;
  }();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / sf::LocalGamesService::kFileName;
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  { sf::LocalGamesService games(world, config, file); }
  sf::log::ClearHistory();
  return 0;
}
