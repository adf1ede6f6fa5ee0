/*
 * Writes the player's settings as JSON and reads them back. Reading starts from
 * Settings::Defaults(), lays the file's values over that copy and assigns it to the caller's
 * object only when everything was accepted, so a failure leaves that object as it was. Wrong types
 * are errors, while volumes out of range and unknown keys only add warnings. Warnings gathered
 * before a failure stay in the caller's list.
 */
#include "platform/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/JsonLimits.h"

namespace sf::settings {
namespace {

using Json = nlohmann::json;

// A missing key is no error: `out` keeps the value it came with, here the default.
bool ReadVolume(const Json& json, const char* key, float& out, std::string& error, std::vector<std::string>& warnings) {
  auto it = json.find(key);
  if (it == json.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    error = std::string(key) + ": expected a number from 0 to 1, got " + it->dump();
    return false;
  }
  // Clamped as a double: a value past the float range (1e300) does not fit a float.
  const double v = it->get<double>();
  out = static_cast<float>(std::clamp(v, 0.0, 1.0));
  // Only a value outside the range is reported. 0.3 changes slightly when stored as a float but
  // gives no warning, while 1.5 becomes 1 and gives one.
  if (static_cast<double>(out) != v && (v < 0.0 || v > 1.0)) warnings.push_back(std::string(key) + ": " + it->dump() + " is outside 0..1, using " + Json(out).dump());
  return true;
}

// Ignores case, so "space" in a file matches the default "Space". The sizes are compared first
// because std::equal reads `b` for the length of `a`.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An action the file does not name keeps its defaults, less any name the file gives to
// another action: a file written before that action could be bound may have given its
// default key away, and the player's choice wins.
void YieldDefaults(BindingTable& table, const BindingTable& given) {
  // Example: a file that binds only "attack" to "space" takes "Space" from "jump", which is left
  // with no key. Two actions that the file itself gives the same name both keep it.
  for (auto& [action, names] : table) {
    if (given.count(action)) continue;
    std::erase_if(names, [&](const std::string& name) {
      for (const auto& [other, otherNames] : given)
        for (const std::string& taken : otherNames)
          if (SameName(name, taken)) return true;
      return false;
    });
  }
}

bool ReadTable(const Json& json, const char* key, BindingTable& out, std::string& error) {
  auto it = json.find(key);
  if (it == json.end()) return true;
  if (!it->is_object()) {
    error = std::string(key) + ": expected an object of action to names";
    return false;
  }
  // Collected apart from `out` so that YieldDefaults sees all the file's bindings at once, and a
  // bad entry returns before `out` is changed.
  BindingTable given;
  for (const auto& [action, names] : it->items()) {
    const std::string where = std::string(key) + "." + action;
    std::vector<std::string> list;
    // A lone string counts as a list of one name.
    if (names.is_string()) {
      list.push_back(names.get<std::string>());
    } else if (names.is_array()) {
      for (const Json& name : names) {
        if (!name.is_string()) {
          error = where + ": expected names, got " + name.dump();
          return false;
        }
        list.push_back(name.get<std::string>());
      }
    } else {
      error = where + ": expected a list of names, got " + names.dump();
      return false;
    }
    given[action] = std::move(list);
  }
  // Must run before the loop below, which moves the names out of `given` and would leave nothing
  // to compare with.
  YieldDefaults(out, given);
  // A list from the file replaces the default one instead of adding to it, so an empty list
  // unbinds the action. An action without defaults is added.
  for (auto& [action, names] : given) out[action] = std::move(names);
  return true;
}

// A float written as the shortest decimal that reads back as the same float, so the
// file says 0.3 rather than 0.30000001192092896.
double Tidy(float v) {
  char buffer[32];
  // to_chars writes no terminator, but strtod needs one; the shortest form of a float is far below
  // 32 characters, so there is room for it.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

}  // namespace

// Sets only the bindings; the other fields keep the initial values of Settings itself.
// ReadSettings builds on this, so an action missing from an older file still gets its names.
Settings Settings::Defaults() {
  Settings s;
  s.keys = {{"right", {"Right", "D"}}, {"left", {"Left", "A"}}, {"up", {"Up", "W"}},
            {"down", {"Down", "S"}},   {"jump", {"Space"}},   {"attack", {"J", "Return"}},
            {"pause", {"Escape"}}};
  s.gamepad = {{"right", {"dpright"}}, {"left", {"dpleft"}}, {"up", {"dpup"}}, {"down", {"dpdown"}},
               {"jump", {"a"}},        {"attack", {"x"}},     {"pause", {"start"}}};
  return s;
}

// The version written here must be one that ReadSettings accepts.
std::string ToJson(const Settings& s) {
  Json json = {{"version", 1},           {"musicVolume", Tidy(s.musicVolume)}, {"effectsVolume", Tidy(s.effectsVolume)},
               {"fullscreen", s.fullscreen}, {"keys", s.keys},           {"gamepad", s.gamepad}};
  return json.dump(2) + "\n";
}

namespace {

bool ReadSettings(std::string_view text, Settings& out, std::string& error, std::vector<std::string>& warnings) {
  // Bounded before parsing: the messages below print values, which recurses per level.
  if (const std::string deep = files::JsonNestingProblem(text); !deep.empty()) {
    error = "not a settings file: it " + deep;
    return false;
  }
  // The last argument turns exceptions off, so bad syntax comes back as a discarded value.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!json.is_object()) {
    error = "expected an object, got " + std::string(json.type_name());
    return false;
  }
  // A file without a version is read as version 1. The string "1" is refused, as it does not equal
  // the number.
  if (auto v = json.find("version"); v != json.end() && *v != 1) {
    error = "version: unsupported version " + v->dump() + " (this game reads 1)";
    return false;
  }
  Settings s = Settings::Defaults();
  if (!ReadVolume(json, "musicVolume", s.musicVolume, error, warnings)) return false;
  if (!ReadVolume(json, "effectsVolume", s.effectsVolume, error, warnings)) return false;
  if (auto f = json.find("fullscreen"); f != json.end()) {
    if (!f->is_boolean()) {
      error = "fullscreen: expected true or false, got " + f->dump();
      return false;
    }
    s.fullscreen = f->get<bool>();
  }
  if (!ReadTable(json, "keys", s.keys, error) || !ReadTable(json, "gamepad", s.gamepad, error)) return false;
  static constexpr std::string_view kKnown[] = {"version", "musicVolume", "effectsVolume", "fullscreen", "keys", "gamepad"};
  // A misspelt key such as "musicVolum" therefore leaves the default in place and is named in a
  // warning.
  for (const auto& [key, value] : json.items())
    if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown))
      warnings.push_back(key + ": unknown setting, ignored");
  out = std::move(s);
  return true;
}

}  // namespace

// Turns exceptions into the same false-with-message result as the other failures, so callers have
// one way to handle a bad file.
bool FromJson(std::string_view text, Settings& out, std::string& error, std::vector<std::string>& warnings) {
  try {
    return ReadSettings(text, out, error, warnings);
  } catch (const std::exception& e) {
    // Anything else the JSON library throws (a number too large for a double...).
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
}

}  // namespace sf::settings
