#pragma once

#include <string>

#include "platform/anim/AnimationSet.h"

namespace sf::anim::test {

// The shape of the game's characters: dead over hit over jump over run over idle.
inline constexpr const char* kHero = R"({"version":1,
  "states":{
    "idle":{"frames":["idle0","idle1"],"fps":2},
    "run":{"frames":["run0","run1","run2"],"fps":10},
    "jump":{"frames":["jump0","jump1"],"fps":6,"mode":"once"},
    "hit":{"frames":["hit0","hit1","hit2"],"fps":12,"mode":"once"},
    "dead":{"frames":["dead0","dead1"],"fps":6,"mode":"hold"}},
  "rules":[
    {"state":"dead","when":{"isDead":true}},
    {"state":"hit","trigger":"Hit"},
    {"state":"jump","trigger":"Jump"},
    {"state":"run","when":{"isRunning":true}},
    {"state":"idle"}]})";

// A skin of the hero: the same states and rules, other sprites, no jump.
inline constexpr const char* kSkin = R"({"version":1,
  "states":{
    "idle":{"frames":["gold_idle0"],"fps":2},
    "run":{"frames":["gold_run0","gold_run1","gold_run2"],"fps":10},
    "hit":{"frames":["gold_hit0"],"fps":12,"mode":"once"}},
  "rules":[
    {"state":"hit","trigger":"Hit"},
    {"state":"run","when":{"isRunning":true}},
    {"state":"idle"}]})";

inline AnimationSet Parse(const char* text, const std::string& name) {
  AnimationSet set;
  std::string error;
  if (!ParseAnimationSet(text, name + ".json", set, error)) throw std::runtime_error(error);
  set.name = name;
  return set;
}

}  // namespace sf::anim::test
