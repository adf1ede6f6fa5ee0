#include <gtest/gtest.h>

#include "InputFixtures.h"

namespace sf::test {
namespace {

// The input system takes SDL's word that fingers come as shares of the renderer's
// logical area. This holds the real SDL to it: a touch through the window's right-hand
// bar region must land on the button, not 240 pixels off (or twice unletterboxed).
TEST(SdlFingers, ARealRendererRescalesFingersToTheLogicalArea) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("fingers", 0, 0, 2400, 1080, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no software renderer: " << SDL_GetError();
  }
  SDL_RenderSetLogicalSize(renderer, static_cast<int>(kVirtualWidth), static_cast<int>(kVirtualHeight));

  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.touchId = 1;
  down.tfinger.fingerId = 1;
  down.tfinger.windowID = SDL_GetWindowID(window);
  down.tfinger.x = (240.0f + 1600.0f) / 2399.0f;  // 240-pixel bars each side
  down.tfinger.y = 150.0f / 1079.0f;
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);

  InputWorld w;
  w.MakeButton("B", {1590, 140, 20, 20});
  SDL_Event event;
  while (SDL_PollEvent(&event)) w.Send(event);
  w.Frame();
  EXPECT_EQ(w.Calls(), std::vector<std::string>{"Ping"});

  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace sf::test
