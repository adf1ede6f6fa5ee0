#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"

namespace sf::anim {

/// What a state does when its last frame is reached.
enum class PlayMode {
  Loop,  ///< Starts over.
  Hold,  ///< Stays on the last frame while its rule holds.
  Once,  ///< A one-shot: only rules listed before it may interrupt it; when done, the
         ///< rules choose again and it is not chosen again except by its trigger.
};

/// One state of an animation set: its frames and how they run.
struct AnimState {
  std::string name;
  std::vector<SpriteRef> frames;  ///< At least one.
  float fps = 10.0f;              ///< Frames per second of game time, > 0.
  PlayMode mode = PlayMode::Loop;

  /// Seconds of one pass through the frames.
  float Duration() const { return static_cast<float>(frames.size()) / fps; }
  /// The frame shown `t` seconds after entering the state.
  std::size_t FrameAt(float t) const;
};

/// One rule: go to `state` when every bool in `when` has its value and, if `trigger`
/// is named, that trigger is set (entering the state consumes it).
struct AnimRule {
  std::string state;
  std::vector<std::pair<std::string, bool>> when;
  std::string trigger;
};

/// A named set of states and the ordered rules that pick among them (first match
/// wins). Sets are swapped at run time (skins) without touching the parameters.
struct AnimationSet {
  std::string name;
  std::vector<AnimState> states;
  std::vector<AnimRule> rules;
  std::string initial;  ///< Entered when no rule matches at the start.

  /// Index of the state of that name, or -1.
  int StateIndex(std::string_view state) const;
  /// Whether a rule reads `name` as a bool / as a trigger.
  bool UsesBool(std::string_view name) const;
  bool UsesTrigger(std::string_view name) const;
};

/// Reads an animation set from JSON text (assets/anims/<name>.json). On failure returns
/// false with `error` naming `source` and the place ("hero.json: rules[2].state: no
/// state \"jmp\""); `out` is then untouched.
bool ParseAnimationSet(std::string_view text, std::string_view source, AnimationSet& out, std::string& error);

}  // namespace sf::anim
