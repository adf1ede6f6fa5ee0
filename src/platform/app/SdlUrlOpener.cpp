#include "platform/app/SdlUrlOpener.h"

#include <cstdlib>

#include <SDL.h>

#include "platform/core/Log.h"

namespace sf::app {

bool SdlUrlOpener::OpenChecked(const std::string& url) {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
  // SDL hands the address to xdg-open in a child process and reports success even when
  // xdg-open is not installed, so the player would press the link and see nothing.
  const char* path = std::getenv("PATH");
  if (FindOnPath("xdg-open", path ? path : "").empty()) {
    log::Error("cannot open " + url + ": xdg-open was not found on PATH (install xdg-utils)");
    return false;
  }
#endif
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::Error("cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  log::Info("opened " + url);
  return true;
}

}  // namespace sf::app
