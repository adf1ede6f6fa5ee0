#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/anim/AnimationSet.h"
#include "platform/core/Component.h"

namespace sf::anim {

/// Plays an animation set on its object: keeps bool and trigger parameters, picks the
/// state from the set's rules and runs its frames on game time (so a pause freezes
/// it). Every LateUpdate, after the frame's updates, routines and delayed calls, it
/// chooses the state and writes the current frame's sprite into the `sprite` field of
/// a SpriteRenderer on the same object, when there is one; without one (headless, or a
/// renderer that reads CurrentSprite itself) the state logic runs all the same.
class Animator : public Component {
  SF_COMPONENT(Animator)
  static void Describe(TypeBuilder<Animator>& t);

  /// Loads `animationSet` from the world's AnimationLibrary and enters the first state.
  void Awake() override;
  void LateUpdate() override;

  /// Bool parameters; an unknown name reads false.
  void SetBool(const std::string& name, bool value);
  bool GetBool(std::string_view name) const;
  /// A trigger reads true from SetTrigger until a rule that names it changes the state
  /// (or ResetTrigger).
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(std::string_view name) const;
  /// Whether `name` was set on this animator or is read by its set's rules.
  bool HasParameter(std::string_view name) const;
  /// Whether `name` is a trigger (set as one, or read as one by the rules).
  bool IsTrigger(std::string_view name) const;

  /// Swaps the animation set (a skin), keeping every parameter. When the new set has a
  /// state of the current state's name, the animation goes on at the same time in it;
  /// otherwise the rules choose afresh. An unknown or broken set is logged and the
  /// old one stays.
  void SetAnimationSet(const std::string& name);

  /// Runs the state logic by `seconds` of game time (LateUpdate does this with the
  /// frame's delta time times `speed`).
  void Step(float seconds);

  /// The current state's name ("" before a set is loaded).
  const std::string& CurrentState() const;
  /// The current frame's sprite name ("" before a set is loaded).
  const std::string& CurrentSprite() const;
  /// Index of the current frame in its state, and seconds since the state was entered.
  std::size_t CurrentFrame() const;
  float StateTime() const { return stateTime_; }
  const AnimationSet* Set() const { return set_.get(); }

  std::string animationSet;  ///< Name of the set under assets/anims/.
  float speed = 1.0f;        ///< Multiplies the frame time.

 private:
  bool Load(const std::string& name);
  void Choose(bool onceDone);
  bool Matches(const AnimRule& rule) const;
  void Enter(int state, int rule);
  void WriteSprite();

  std::shared_ptr<const AnimationSet> set_;
  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  int state_ = -1;
  int enteredBy_ = 0;  ///< The rule that chose the current state (its priority).
  int spent_ = -1;     ///< A bool rule whose one-shot finished; skipped until it fails.
  float stateTime_ = 0.0f;
};

}  // namespace sf::anim
