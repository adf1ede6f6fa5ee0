#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"
#include "platform/ui/Registration.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace sf::test {

constexpr float kFrame = 1.0f / 60.0f;

/// A game component with one operation of each argument kind; every call and every
/// Update lands in a shared list, so tests see what ran and in which step.
class Target : public Component {
  SF_COMPONENT(Target)
  static void Describe(TypeBuilder<Target>& t) {
    t.Method("Ping", &Target::Ping).Method("Add", &Target::Add).Method("Say", &Target::Say);
  }
  void Ping() { calls.push_back("Ping"); }
  void Add(int n) { calls.push_back("Add:" + std::to_string(n)); }
  void Say(const std::string& s) { calls.push_back("Say:" + s); }
  void Update() override { calls.push_back("update"); }

  std::vector<std::string> calls;
};

/// A world with the UI system, and helpers to lay out buttons in screen pixels.
class UiWorld {
 public:
  UiWorld() : ui(ui::Install(world)) {
    ui::RegisterComponents();
    ComponentRegistry::Instance().Add<Target>();
    log::SetQuiet(true);
    log::ClearHistory();
    targetObject = &world.CreateObject("Game");
    target = &targetObject->AddComponent<Target>();
  }

  /// An object with a UiRect covering (x, y, w, h) of its parent's rectangle.
  GameObject& Rect(std::string name, ScreenRect r, GameObject* parent = nullptr, int order = 0) {
    GameObject& o = world.CreateObject(std::move(name), parent);
    UiRect& rect = o.AddComponent<UiRect>();
    rect.anchor = {0, 0};
    rect.pivot = {0, 0};
    rect.offset = {r.x, r.y};
    rect.size = {r.w, r.h};
    rect.order = order;
    return o;
  }

  /// A button calling Target.Ping.
  Button& MakeButton(std::string name, ScreenRect r, GameObject* parent = nullptr, int order = 0) {
    Button& b = Rect(std::move(name), r, parent, order).AddComponent<Button>();
    Bind(b, "Ping");
    return b;
  }

  void Bind(Button& b, std::string method, std::string component = "Target") {
    b.target = targetObject;
    b.component = std::move(component);
    b.method = std::move(method);
  }

  /// The operation calls made so far, frame updates left out.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& c : target->calls)
      if (c != "update") out.push_back(c);
    return out;
  }

  void Tap(Vec2 p, int pointer = 0) {
    ui.PointerDown(world, pointer, p);
    ui.PointerUp(world, pointer, p);
  }

  EngineWorld world;
  ui::UiSystem& ui;
  GameObject* targetObject = nullptr;
  Target* target = nullptr;
};

inline bool LogMentions(const std::string& text) {
  for (const auto& line : log::History())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace sf::test
