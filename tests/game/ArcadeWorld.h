#pragma once

// A small world for the arcade, weather and dragon classes: the game fixture plus real
// physics and a silent sound system that keeps a log of every clip started.

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixtures.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace game::test {

class ArcadeWorld : public GameTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    GameTest::SetUp();
    sf::random::Seed(20240611u);
    physics = &sf::physics::Install(world);
    audio = &world.AddSystem(std::make_unique<sf::audio::AudioSystem>(std::make_unique<sf::audio::NullAudioBackend>(),
                                                                      "/nonexistent-sounds"));
    for (const char* clip : {"hit", "pick", "speed", "protect", "wave", "open", "crack"}) {
      sf::audio::Recipe recipe;
      sf::audio::Layer layer;
      layer.duration = 0.5f;
      recipe.layers.push_back(layer);
      ASSERT_TRUE(audio->AddClip(clip, recipe));
    }
  }

  /// A template made in code, kept by the world's registry.
  const sf::Template* MakeTemplate(const std::string& name, std::function<void(sf::GameObject&)> build = {}) {
    return &world.Templates().Add(std::make_unique<CodeTemplate>(name, std::move(build)));
  }

  /// A body with a box collider, awake at once.
  sf::GameObject& Box(const std::string& name, sf::Vec2 at, sf::physics::BodyType type, sf::Vec2 size = {1, 1},
                      int layer = 0) {
    sf::GameObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(sf::Vec3{at.x, at.y, 0});
    auto& body = o.AddComponent<sf::physics::Rigidbody2D>();
    o.AddComponent<sf::physics::BoxCollider2D>().SetSize(size);
    world.Wake();
    body.SetBodyType(type);
    body.SetFixedRotation(true);
    return o;
  }

  /// How many times `clip` has been started so far.
  int Heard(const std::string& clip) const {
    const auto& heard = audio->Heard();
    return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
  }

  double Now() const { return world.Time().time; }
  /// Runs frames of 1/60 s until game time reaches `t`.
  void RunUntil(double t) {
    while (Now() < t) world.Frame(kFrame);
  }

  sf::physics::PhysicsSystem* physics = nullptr;
  sf::audio::AudioSystem* audio = nullptr;
};

}  // namespace game::test
