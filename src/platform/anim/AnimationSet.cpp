#include "platform/anim/AnimationSet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sf::anim {
namespace {

using Json = nlohmann::json;

struct SetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw SetError(where.empty() ? what : where + ": " + what);
}

void CheckKeys(const Json& object, const std::string& where, std::initializer_list<std::string_view> allowed) {
  if (!object.is_object()) Fail(where, "expected an object");
  for (const auto& [key, value] : object.items())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      Fail(where.empty() ? key : where + "." + key, "unknown field (known: " + list + ")");
    }
}

AnimState ReadState(const std::string& name, const Json& json) {
  const std::string where = "states." + name;
  CheckKeys(json, where, {"frames", "fps", "mode"});
  AnimState state;
  state.name = name;
  auto frames = json.find("frames");
  if (frames == json.end() || !frames->is_array() || frames->empty())
    Fail(where + ".frames", "expected a non-empty list of sprite names");
  for (std::size_t i = 0; i < frames->size(); ++i) {
    const Json& f = (*frames)[i];
    if (!f.is_string() || f.get<std::string>().empty())
      Fail(where + ".frames[" + std::to_string(i) + "]", "expected a sprite name, got " + f.dump());
    state.frames.push_back(SpriteRef{f.get<std::string>()});
  }
  if (auto fps = json.find("fps"); fps != json.end()) {
    if (!fps->is_number() || !(fps->get<float>() > 0.0f) || fps->get<float>() > 240.0f)
      Fail(where + ".fps", "expected a number of frames per second in (0, 240], got " + fps->dump());
    state.fps = fps->get<float>();
  }
  if (auto mode = json.find("mode"); mode != json.end()) {
    const std::string m = mode->is_string() ? mode->get<std::string>() : mode->dump();
    if (m == "loop") state.mode = PlayMode::Loop;
    else if (m == "hold") state.mode = PlayMode::Hold;
    else if (m == "once") state.mode = PlayMode::Once;
    else Fail(where + ".mode", "unknown mode " + mode->dump() + " (known: loop, hold, once)");
  }
  return state;
}

AnimRule ReadRule(const Json& json, const std::string& where, const AnimationSet& set) {
  CheckKeys(json, where, {"state", "when", "trigger"});
  AnimRule rule;
  auto state = json.find("state");
  if (state == json.end() || !state->is_string()) Fail(where, "missing \"state\"");
  rule.state = state->get<std::string>();
  if (set.StateIndex(rule.state) < 0) Fail(where + ".state", "no state \"" + rule.state + "\" in \"states\"");
  if (auto when = json.find("when"); when != json.end()) {
    if (!when->is_object()) Fail(where + ".when", "expected an object of bool parameters");
    for (const auto& [name, value] : when->items()) {
      if (!value.is_boolean()) Fail(where + ".when." + name, "expected true or false, got " + value.dump());
      rule.when.emplace_back(name, value.get<bool>());
    }
  }
  if (auto trigger = json.find("trigger"); trigger != json.end()) {
    if (!trigger->is_string() || trigger->get<std::string>().empty())
      Fail(where + ".trigger", "expected a trigger name");
    rule.trigger = trigger->get<std::string>();
  }
  return rule;
}

AnimationSet ReadSet(const Json& json, std::string_view source) {
  CheckKeys(json, "", {"version", "states", "rules", "initial"});
  if (!json.contains("version")) Fail("", "missing \"version\" (1)");
  if (json["version"] != 1) Fail("version", "unsupported version " + json["version"].dump() + " (this game reads 1)");
  AnimationSet set;
  std::string name(source);
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (auto dot = name.rfind(".json"); dot != std::string::npos) name.erase(dot);
  set.name = name;
  const auto states = json.find("states");
  if (states == json.end() || !states->is_object() || states->empty()) Fail("states", "expected an object of states");
  for (const auto& [stateName, value] : states->items()) set.states.push_back(ReadState(stateName, value));
  const auto rules = json.find("rules");
  if (rules == json.end() || !rules->is_array() || rules->empty()) Fail("rules", "expected a non-empty list");
  for (std::size_t i = 0; i < rules->size(); ++i)
    set.rules.push_back(ReadRule((*rules)[i], "rules[" + std::to_string(i) + "]", set));
  for (std::size_t i = 0; i < set.rules.size(); ++i)
    for (const auto& [param, value] : set.rules[i].when)
      if (set.UsesTrigger(param))
        Fail("rules[" + std::to_string(i) + "].when." + param, "\"" + param + "\" is a trigger in another rule");
  set.initial = set.rules.back().state;
  if (auto initial = json.find("initial"); initial != json.end()) {
    if (!initial->is_string() || set.StateIndex(initial->get<std::string>()) < 0)
      Fail("initial", "expected the name of a state, got " + initial->dump());
    set.initial = initial->get<std::string>();
  }
  return set;
}

}  // namespace

std::size_t AnimState::FrameAt(float t) const {
  if (frames.empty()) return 0;
  const auto n = static_cast<long long>(frames.size());
  // A hair of slack so that 12 frames of 1/60 s land on frame 2 of a 10 fps state
  // although the float sum falls just short of 0.2.
  const auto i = std::max(0LL, static_cast<long long>(std::floor(t * fps + 1e-4f)));
  return static_cast<std::size_t>(mode == PlayMode::Loop ? i % n : std::min(i, n - 1));
}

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
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    error = std::string(source) + ": not valid JSON: " + e.what();
    return false;
  }
  try {
    out = ReadSet(json, source);
    return true;
  } catch (const SetError& e) {
    error = std::string(source) + ": " + e.what();
  } catch (const Json::exception& e) {
    error = std::string(source) + ": " + e.what();
  }
  return false;
}

}  // namespace sf::anim
