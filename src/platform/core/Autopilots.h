#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sf {

class World;

/// A component class that plays a mode of the game by itself (`--autopilot`, the
/// scenario command `autopilot on`).
struct AutopilotKind {
  /// Its component type, registered with the ComponentRegistry too. The app puts it on
  /// a new object of the same name and sets its bool field "quitWhenDone" when it has one.
  std::string type;
  /// Whether it plays the world's current scene (checked once the scene is loaded).
  std::function<bool(World&)> plays;
  /// The ways it can play (`--autopilot STYLE`), its default first; the app puts the one
  /// asked for into its string field "style". Empty: it plays one way only.
  std::vector<std::string> styles;
  /// Whether it plays as `style` ("" is always its default way).
  bool PlaysAs(std::string_view style) const {
    if (style.empty()) return true;
    for (const std::string& s : styles)
      if (s == style) return true;
    return false;
  }
};

/// The autopilots the game offers, one per mode it can play. The game registers them at
/// start-up, beside its component classes; the app attaches the first one that plays
/// the scene just loaded and knows none of them by name.
class AutopilotRegistry {
 public:
  static AutopilotRegistry& Instance() {
    static AutopilotRegistry registry;
    return registry;
  }

  /// Adds C (SF_COMPONENT) as the autopilot for the scenes `plays` answers yes for;
  /// registering the same type again replaces its test.
  template <class C>
  void Add(std::function<bool(World&)> plays, std::vector<std::string> styles = {}) {
    Add(AutopilotKind{std::string(C::kTypeName), std::move(plays), std::move(styles)});
  }
  void Add(AutopilotKind kind) {
    for (AutopilotKind& k : kinds_)
      if (k.type == kind.type) {
        k = std::move(kind);
        return;
      }
    kinds_.push_back(std::move(kind));
  }

  /// The first autopilot, in registration order, that plays `world`'s scene; null when none does.
  const AutopilotKind* For(World& world) const {
    for (const AutopilotKind& k : kinds_)
      if (!k.plays || k.plays(world)) return &k;
    return nullptr;
  }
  /// Whether any of them plays as `style`.
  bool AnyPlaysAs(std::string_view style) const {
    for (const AutopilotKind& k : kinds_)
      if (k.PlaysAs(style)) return true;
    return false;
  }
  /// Whether `type` is one of the registered autopilots.
  bool IsAutopilot(std::string_view type) const {
    for (const AutopilotKind& k : kinds_)
      if (k.type == type) return true;
    return false;
  }
  const std::vector<AutopilotKind>& Kinds() const { return kinds_; }
  /// Forgets every autopilot (tests).
  void Clear() { kinds_.clear(); }

 private:
  std::vector<AutopilotKind> kinds_;
};

}  // namespace sf
