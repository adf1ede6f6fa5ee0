#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace game::tunes {

/// Object names of the four music objects (clones of their templates).
inline constexpr std::string_view kMenu = "MusicMenuS(Clone)";
inline constexpr std::string_view kArcade = "MusicArcadeS(Clone)";
inline constexpr std::string_view kArcadeHard = "MusicArcadeSHard(Clone)";
inline constexpr std::string_view kPvp = "MusicPvp(Clone)";

/// What the creator of a mode's music does on start: end the menu music, then, unless
/// the scene is "Menu", make the mode's music unless an object of that name lives.
void CreateModeMusic(sf::Component& creator, sf::TemplateRef music, std::string_view objectName);

/// What a keeper does on start: make its music object survive scene loads unless the
/// active scene is `unlessScene`.
void KeepUnless(sf::Component& keeper, std::string_view unlessScene);

/// Destroys the live object of that name, if there is one.
void DestroyNamed(sf::World& world, std::string_view name);

}  // namespace game::tunes
