#pragma once

#include <string>

#include "platform/services/UrlOpener.h"

namespace sf::app {

/// Opens web addresses with the system's handler through SDL_OpenURL (no shell).
/// Provide it with `sf::services::Provide(std::make_unique<sf::app::SdlUrlOpener>())`
/// once SDL is initialised. Addresses reach it only after IsOpenableUrl accepted them.
class SdlUrlOpener : public UrlOpener {
 protected:
  bool OpenChecked(const std::string& url) override;
};

}  // namespace sf::app
