/*
 * Turns the JSON text of an animation set into an AnimationSet and answers lookups on it.
 * ParseAnimationSet hands the text to the strict JSON reader, whose callback runs ReadSet; that
 * reads the states first and then the rules, because a rule's state is checked against those
 * already stored. Problems are reported through FailAt with the place in the document. The name
 * lookups are linear scans, and ReadSet relies on two of them while checking.
 */
#include "platform/anim/AnimationSet.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/content/JsonChecks.h"
#include "platform/content/JsonText.h"

namespace sf::anim {
namespace {

using Json = nlohmann::json;

using content::CheckKnownKeys;
using content::FailAt;

AnimState ReadState(const std::string& name, const Json& json) {
  const std::string where = "states." + name;
  CheckKnownKeys(json, where, {"frames", "fps", "mode"});
  AnimState state;
  state.name = name;
  auto frames = json.find("frames");
  // The loop below dereferences `frames`, so FailAt must not return here. Refusing an empty list
  // gives each parsed state the one frame that Animator::CurrentSprite indexes without a test.
  if (frames == json.end() || !frames->is_array() || frames->empty())
    FailAt(where + ".frames", "expected a non-empty list of sprite names");
  for (std::size_t i = 0; i < frames->size(); ++i) {
    const Json& f = (*frames)[i];
    if (!f.is_string() || f.get<std::string>().empty())
      FailAt(where + ".frames[" + std::to_string(i) + "]", "expected a sprite name, got " + content::Quote(f));
    state.frames.push_back(SpriteRef{f.get<std::string>()});
  }
  // Optional: without "fps" the state keeps the default of 10.
  if (auto fps = json.find("fps"); fps != json.end()) {
    // Checked as a double: a value past the float range (1e300) does not fit a float.
    // 1e-300 is above 0 but is 0 as a float: the state would never leave its first frame.
    if (!fps->is_number() || !(static_cast<float>(fps->get<double>()) > 0.0f) || fps->get<double>() > 240.0)
      FailAt(where + ".fps", "expected a number of frames per second in (0, 240], got " + content::Quote(*fps));
    state.fps = static_cast<float>(fps->get<double>());
  }
  if (auto mode = json.find("mode"); mode != json.end()) {
    const std::string m = mode->is_string() ? mode->get<std::string>() : content::Quote(*mode);
    if (m == "loop") state.mode = PlayMode::Loop;
    else if (m == "hold") state.mode = PlayMode::Hold;
    else if (m == "once") state.mode = PlayMode::Once;
    else FailAt(where + ".mode", "unknown mode " + content::Quote(*mode) + " (known: loop, hold, once)");
  }
  return state;
}

// Needs `set.states` to be complete, since the target state is looked up there. A rule with
// neither "when" nor "trigger" is accepted and matches whenever it is reached, which makes it a
// natural last entry.
AnimRule ReadRule(const Json& json, const std::string& where, const AnimationSet& set) {
  CheckKnownKeys(json, where, {"state", "when", "trigger"});
  AnimRule rule;
  auto state = json.find("state");
  if (state == json.end() || !state->is_string()) FailAt(where, "missing \"state\"");
  rule.state = state->get<std::string>();
  if (set.StateIndex(rule.state) < 0) FailAt(where + ".state", "no state \"" + rule.state + "\" in \"states\"");
  if (auto when = json.find("when"); when != json.end()) {
    if (!when->is_object()) FailAt(where + ".when", "expected an object of bool parameters");
    for (const auto& [name, value] : when->items()) {
      if (!value.is_boolean()) FailAt(where + ".when." + name, "expected true or false, got " + content::Quote(value));
      rule.when.emplace_back(name, value.get<bool>());
    }
  }
  if (auto trigger = json.find("trigger"); trigger != json.end()) {
    if (!trigger->is_string() || trigger->get<std::string>().empty())
      FailAt(where + ".trigger", "expected a trigger name");
    rule.trigger = trigger->get<std::string>();
  }
  return rule;
}

// Builds the whole set in a local, so a failure part way leaves nothing half filled for the
// caller.
AnimationSet ReadSet(const Json& json, std::string_view source) {
  CheckKnownKeys(json, "", {"version", "states", "rules", "initial"});
  content::CheckVersionOne(json);
  AnimationSet set;
  std::string name(source);
  // Cuts the name out of the source path: "assets/anims/hero.json" becomes "hero.json" and then
  // "hero". AnimationLibrary::Find later overwrites it with its own key.
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (auto dot = name.rfind(".json"); dot != std::string::npos) name.erase(dot);
  set.name = name;
  const auto states = json.find("states");
  if (states == json.end() || !states->is_object() || states->empty()) FailAt("states", "expected an object of states");
  // nlohmann::json iterates an object in key order, so state indexes follow the sorted names and
  // not the order in the file. The rules are an array and keep their written order, which is their
  // priority.
  for (const auto& [stateName, value] : states->items()) set.states.push_back(ReadState(stateName, value));
  const auto rules = json.find("rules");
  if (rules == json.end() || !rules->is_array() || rules->empty()) FailAt("rules", "expected a non-empty list");
  for (std::size_t i = 0; i < rules->size(); ++i)
    set.rules.push_back(ReadRule((*rules)[i], "rules[" + std::to_string(i) + "]", set));
  // A second pass, because a trigger may be named in a later rule: if rules[0] reads "Jump" as a
  // bool and rules[3] has it as its trigger, that shows only once all rules are read. Animator
  // stores bools and triggers apart, so one name in both roles would be ambiguous.
  for (std::size_t i = 0; i < set.rules.size(); ++i)
    for (const auto& [param, value] : set.rules[i].when)
      if (set.UsesTrigger(param))
        FailAt("rules[" + std::to_string(i) + "].when." + param, "\"" + param + "\" is a trigger in another rule");
  // Without "initial" the state of the last, lowest-priority rule is the start state.
  set.initial = set.rules.back().state;
  if (auto initial = json.find("initial"); initial != json.end()) {
    if (!initial->is_string() || set.StateIndex(initial->get<std::string>()) < 0)
      FailAt("initial", "expected the name of a state, got " + content::Quote(*initial));
    set.initial = initial->get<std::string>();
  }
  return set;
}

}  // namespace

std::size_t AnimState::FrameAt(float t) const {
  // Without this an empty list would mean a remainder by zero in Loop mode and an index of -1 in
  // the others.
  if (frames.empty()) return 0;
  const auto n = static_cast<long long>(frames.size());
  // A hair of slack so that 12 frames of 1/60 s land on frame 2 of a 10 fps state
  // although the float sum falls just short of 0.2.
  const auto i = std::max(0LL, static_cast<long long>(std::floor(t * fps + 1e-4f)));
  // With 4 frames at 10 fps and t = 0.55, i is 5: Loop shows frame 5 % 4 = 1, while Hold and Once
  // stay on frame 3.
  return static_cast<std::size_t>(mode == PlayMode::Loop ? i % n : std::min(i, n - 1));
}

// The first match wins if two states share a name. Callers must test for -1 before using the
// result as an index.
int AnimationSet::StateIndex(std::string_view state) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

bool AnimationSet::UsesBool(std::string_view name) const {
  return std::any_of(rules.begin(), rules.end(), [name](const AnimRule& r) {
    return std::any_of(r.when.begin(), r.when.end(), [name](const auto& w) { return w.first == name; });
  });
}

bool AnimationSet::UsesTrigger(std::string_view name) const {
  return std::any_of(rules.begin(), rules.end(), [name](const AnimRule& r) { return r.trigger == name; });
}

bool ParseAnimationSet(std::string_view text, std::string_view source, AnimationSet& out, std::string& error) {
  // `out` is assigned after ReadSet has returned, which is what keeps it unchanged when a check
  // fails.
  return content::ReadStrictJson(text, source, [&](const Json& json) { out = ReadSet(json, source); }, error);
}

}  // namespace sf::anim
