#include "platform/anim/AnimScenario.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace sf::anim::scenario {
namespace {

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

std::string ExpectAnim(World& world, std::string_view path, std::string_view param, std::string_view op,
                       std::string_view value) {
  if (op != "==" && op != "!=") return "expect anim: unknown comparison " + Quote(op) + " (use == or !=)";
  GameObject* object = world.FindByPath(path);
  if (!object) return "no object at " + Quote(path);
  const Animator* animator = object->GetComponent<Animator>();
  if (!animator) return Quote(path) + " has no Animator";
  std::string actual;
  if (param == "@state" || param == "@sprite") {
    actual = param == "@state" ? animator->CurrentState() : animator->CurrentSprite();
  } else {
    if (value != "true" && value != "false")
      return "expect anim: a parameter is true or false, not " + Quote(value);
    if (!animator->HasParameter(param))
      return Quote(path) + " has no animator parameter " + Quote(param) + " (neither set nor read by set " +
             Quote(animator->animationSet) + ")";
    const bool on = animator->IsTrigger(param) ? animator->GetTrigger(param) : animator->GetBool(param);
    actual = on ? "true" : "false";
  }
  if ((actual == value) == (op == "==")) return {};
  return "expected " + Quote(path) + " " + std::string(param) + " " + std::string(op) + " " + Quote(value) +
         ", but it is " + Quote(actual) + " (state " + Quote(animator->CurrentState()) + ")";
}

bool Handles(const std::vector<std::string>& words) {
  return words.size() >= 2 && words[0] == "expect" && words[1] == "anim";
}

std::string Run(World& world, const std::vector<std::string>& words) {
  if (!Handles(words)) return "not an animation command";
  if (words.size() != 6) return "usage: expect anim PATH PARAM ==|!= VALUE";
  return ExpectAnim(world, words[2], words[3], words[4], words[5]);
}

}  // namespace sf::anim::scenario
