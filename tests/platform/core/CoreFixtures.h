/*
 * Lets core tests observe the order of component hooks and drive a world through time. Recorders
 * sharing one list show how hooks of several objects interleave, and the helpers advance the world
 * frame by frame with a fixed step.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/EngineWorld.h"

namespace sf::test {

/// Records every hook it gets, in order, into a shared list.
class Recorder : public Component {
  SF_COMPONENT(Recorder)
  static void Describe(TypeBuilder<Recorder>&) {}

  // The list is borrowed and must outlive the component. Without one nothing is recorded, but the
  // two counters still run.
  explicit Recorder(std::vector<std::string>* out = nullptr, std::string label = "") : out_(out), label_(std::move(label)) {}

  void Awake() override { Add("awake"); }
  void OnEnable() override { Add("enable"); }
  void Start() override { Add("start"); }
  void Update() override { Add("update"); ++updates; }
  void FixedUpdate() override { Add("fixed"); ++fixedUpdates; }
  void LateUpdate() override { Add("late"); }
  void OnDisable() override { Add("disable"); }

  int updates = 0;
  int fixedUpdates = 0;

 private:
  void Add(const char* what) {
    // With label "a" an update is stored as "a:update", without a label as "update".
    if (out_) out_->push_back(label_.empty() ? std::string(what) : label_ + ":" + what);
  }
  std::vector<std::string>* out_;
  std::string label_;
};

constexpr float kFrame = 1.0f / 60.0f;

inline void RunFrames(EngineWorld& world, int frames, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) world.Frame(dt);
}

inline void RunSeconds(EngineWorld& world, float seconds, float dt = kFrame) {
  // Adding a half rounds to the nearest frame: a quotient of 59.99 becomes 60, where plain
  // truncation would drop a frame.
  const int frames = static_cast<int>(seconds / dt + 0.5f);
  RunFrames(world, frames, dt);
}

}  // namespace sf::test
