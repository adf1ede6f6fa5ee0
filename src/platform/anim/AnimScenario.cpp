/*
 * Implements the scenario line that compares an Animator's parameter, state or sprite with an
 * expected text. RegisterCommands hands Check and a wrapper around Run to the command table; Run
 * repeats Check and then calls ExpectAnim, which finds the Animator and compares. Problems travel
 * as strings, where an empty one means success.
 */
#include "platform/anim/AnimScenario.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/scenario/Commands.h"
#include "platform/scenario/Paths.h"

namespace sf::anim::scenario {
namespace {

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

std::string ExpectAnim(World& world, std::string_view path, std::string_view param, std::string_view op,
                       std::string_view value) {
  // Tested here as well as in Check, because ExpectAnim can be called directly without a checked
  // line.
  if (op != "==" && op != "!=") return "expect anim: unknown comparison " + Quote(op) + " (use == or !=)";
  std::string error;
  const Animator* animator = ::sf::scenario::FindAt<Animator>(world, path, error);
  if (!animator) return "expect anim: " + error;
  std::string actual;
  if (param == "@state" || param == "@sprite") {
    actual = param == "@state" ? animator->CurrentState() : animator->CurrentSprite();
  } else {
    if (value != "true" && value != "false")
      return "expect anim: a parameter is true or false, not " + Quote(value);
    // GetBool reads an unknown name as false, so without this test a misspelt parameter would pass
    // "== false".
    if (!animator->HasParameter(param))
      return Quote(path) + " has no animator parameter " + Quote(param) + " (neither set nor read by set " +
             Quote(animator->animationSet) + ")";
    // A name that counts as a trigger is read from the triggers, even if a bool of the same name
    // was set.
    const bool on = animator->IsTrigger(param) ? animator->GetTrigger(param) : animator->GetBool(param);
    actual = on ? "true" : "false";
  }
  // Covers both comparisons at once: with actual "true", value "false" and op "!=", both sides are
  // false, so the check passes.
  if ((actual == value) == (op == "==")) return {};
  return "expected " + Quote(path) + " " + std::string(param) + " " + std::string(op) + " " + Quote(value) +
         ", but it is " + Quote(actual) + " (state " + Quote(animator->CurrentState()) + ")";
}

bool Handles(const std::vector<std::string>& words) {
  return words.size() >= 2 && words[0] == "expect" && words[1] == "anim";
}

// Tests run from general to particular: the count of six must hold before words[2] to words[5] are
// indexed, here and in Run.
std::string Check(const std::vector<std::string>& words) {
  if (!Handles(words)) return "not an animation command";
  if (words.size() != 6) return "expect anim: wrong number of words";
  if (std::string problem = ::sf::scenario::CheckPath(words[2]); !problem.empty()) return "expect anim: " + problem;
  if (words[4] != "==" && words[4] != "!=") return "expect anim: unknown comparison " + Quote(words[4]) + " (use == or !=)";
  if (words[3] != "@state" && words[3] != "@sprite" && words[5] != "true" && words[5] != "false")
    return "expect anim: a parameter is true or false, not " + Quote(words[5]);
  return {};
}

std::string Run(World& world, const std::vector<std::string>& words) {
  if (std::string problem = Check(words); !problem.empty()) return problem;
  return ExpectAnim(world, words[2], words[3], words[4], words[5]);
}

void RegisterCommands() {
  ::sf::scenario::AddLineCommands({{"expect anim", "expect anim PATH PARAM ==|!= VALUE"}}, &Check,
                                  [](World& world, const std::vector<std::string>& words) {
                                    // Turns the string convention into a Result, with the message
                                    // as the reason for failure.
                                    const std::string problem = Run(world, words);
                                    return problem.empty() ? ::sf::scenario::Result::Ok()
                                                           : ::sf::scenario::Result::Failed(problem);
                                  });
}

}  // namespace sf::anim::scenario
