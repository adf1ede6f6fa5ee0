/*
 * Turns the names stored on a button into a component and a described method, then calls that
 * method for a press. RunBinding resolves afresh on each press and keeps nothing it found, so a
 * target destroyed since the last press is noticed. Binding failures come back as false plus a
 * text that begins with the button's path.
 */
#include "platform/ui/ButtonBinding.h"

#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"

namespace sf::ui {

namespace {

std::string_view ArgKindName(MethodInfo::Arg kind) {
  switch (kind) {
    case MethodInfo::Arg::None: return "no argument";
    case MethodInfo::Arg::Int: return "an int argument";
    case MethodInfo::Arg::String: return "a string argument";
  }
  return "?";
}

}  // namespace

std::string PathOf(const GameObject& object) {
  std::string path = object.Name();
  // Each parent is put in front while walking up, so C under B under A grows from C to B/C to
  // A/B/C.
  for (const GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

bool ResolveBinding(const Button& button, BoundOperation& out, std::string& error) {
  // Cleared first, so that success with a null method can only mean a button that binds nothing;
  // RunBinding relies on this.
  out = {};
  if (button.method.empty()) return true;
  const std::string who = "button '" + PathOf(button.Object()) + "'";
  if (!button.target || button.target->IsDestroyed()) {
    error = who + " calls " + button.component + "." + button.method + " but has no live target object";
    return false;
  }
  Component* component = button.target->GetComponentByType(button.component);
  if (!component) {
    error = who + ": target '" + PathOf(*button.target) + "' has no component '" + button.component + "'";
    return false;
  }
  const TypeInfo* info = component->Info();
  // A component without type info ends in the same error as an unknown operation name.
  const MethodInfo* method = info ? info->FindMethod(button.method) : nullptr;
  if (!method) {
    error = who + ": component '" + button.component + "' has no operation '" + button.method + "'";
    return false;
  }
  out = {component, method};
  return true;
}

Value BoundArgument(const Button& button, MethodInfo::Arg kind) {
  switch (kind) {
    case MethodInfo::Arg::Int: return button.intArg;
    case MethodInfo::Arg::String: return button.stringArg;
    case MethodInfo::Arg::None: break;
  }
  return false;
}

bool ParseArgument(MethodInfo::Arg kind, std::string_view text, Value& out, std::string& error) {
  switch (kind) {
    case MethodInfo::Arg::None:
      error = "the operation takes " + std::string(ArgKindName(kind)) + ", got '" + std::string(text) + "'";
      return false;
    case MethodInfo::Arg::String:
      out = std::string(text);
      return true;
    case MethodInfo::Arg::Int: {
      int value = 0;
      const char* end = text.data() + text.size();
      const auto [ptr, ec] = std::from_chars(text.data(), end, value);
      // from_chars stops at the first character it cannot use, so "12x" would read as 12 without
      // the check against end. A number too large for int fails through ec, and a leading space or
      // plus sign is refused as well.
      if (text.empty() || ec != std::errc() || ptr != end) {
        error = "the operation takes an int argument, got '" + std::string(text) + "'";
        return false;
      }
      out = value;
      return true;
    }
  }
  return false;
}

void RunBinding(Button& button, const std::optional<Value>& argument) {
  BoundOperation op;
  std::string error;
  if (!ResolveBinding(button, op, error)) {
    log::Error(error);
  } else if (op.method) {
    op.method->call(*op.component, argument ? *argument : BoundArgument(button, op.method->arg));
  }
  // The operation may have destroyed anything; destroyed objects stay readable until
  // the next safe point, so the lists are still safe to walk.
  for (GameObject* object : button.show)
    if (object && !object->IsDestroyed()) object->SetActive(true);
  // Hiding comes last, so an object in both lists ends up inactive.
  for (GameObject* object : button.hide)
    if (object && !object->IsDestroyed()) object->SetActive(false);
}

}  // namespace sf::ui
