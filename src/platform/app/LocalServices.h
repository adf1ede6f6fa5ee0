#pragma once

#include <filesystem>

#include "platform/services/ServicesConfig.h"

namespace sf::app {

class Engine;

/// Gives the engine's world the services of a window or headless run: the local games
/// service (its results in `dataDir`), the house adverts and, in a window, the browser
/// for links. Those services hold the world they draw in, so every restart of the
/// engine after this (the monkey starting a game that quit, a replay doing the same)
/// gives the new world services of their own before its first scene wakes. Until
/// WithdrawLocalServices the services draw in the engine's world, so it must be called
/// before `engine` goes.
void ProvideLocalServices(Engine& engine, const ServicesConfig& config, const std::filesystem::path& dataDir,
                          bool window);

/// Back to the null services, and restarts of `engine` no longer hand out new ones (the
/// end of a run, before its world goes).
void WithdrawLocalServices(Engine& engine);

}  // namespace sf::app
