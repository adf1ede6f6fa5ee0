// Every engine system goes into a world one way, its module's Install, which gives back
// the one already there: a runner that installs again (the window runner does, for a
// world another mode set up) never ends up with two that both run.
#include <gtest/gtest.h>

#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Registration.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Services.h"
#include "platform/ui/Registration.h"
#include "platform/ui/UiSystem.h"

namespace sf {
namespace {

TEST(Install, EverySystemOnceHoweverOftenItIsInstalled) {
  log::SetQuiet(true);
  EngineWorld world;
  physics::PhysicsSystem& physics = physics::Install(world);
  services::ServicesSystem& services = services::Install(world);
  input::InputSystem& input = input::Install(world);
  audio::AudioSystem& audio = audio::Install(world, audio::BackendChoice::Null, "/nonexistent-assets");
  anim::AnimationLibrary& anim = anim::Install(world, "/nonexistent-assets");
  render::RenderSystem& render = render::Install(world);
  EXPECT_EQ(world.GetSystem<ui::UiSystem>(), &ui::Install(world)) << "input brings the UI it presses buttons of";

  EXPECT_EQ(&physics::Install(world), &physics);
  EXPECT_EQ(&services::Install(world), &services);
  EXPECT_EQ(&input::Install(world), &input);
  EXPECT_EQ(&audio::Install(world, audio::BackendChoice::Null, "/elsewhere"), &audio);
  EXPECT_EQ(&anim::Install(world, "/elsewhere"), &anim);
  EXPECT_EQ(&render::Install(world), &render);
  EXPECT_EQ(world.GetSystem<physics::PhysicsSystem>(), &physics);
  EXPECT_EQ(world.GetSystem<input::InputSystem>(), &input);
  EXPECT_EQ(world.GetSystem<audio::AudioSystem>(), &audio);
}

}  // namespace
}  // namespace sf
