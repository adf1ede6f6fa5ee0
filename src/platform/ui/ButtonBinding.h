#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace sf {
class Button;
class Component;
class GameObject;
}  // namespace sf

namespace sf::ui {

/// The component operation a button is bound to, found through the target's TypeInfo.
struct BoundOperation {
  Component* component = nullptr;   ///< Null when the button binds no operation.
  const MethodInfo* method = nullptr;
};

/// Finds the bound operation. A button with no `method` binds none and resolves.
/// Returns false, with `error` naming what is wrong, for a missing target, a component
/// type the target lacks or an operation that type does not describe.
bool ResolveBinding(const Button& button, BoundOperation& out, std::string& error);

/// What a press passes to an operation of this kind: intArg, stringArg or nothing.
Value BoundArgument(const Button& button, MethodInfo::Arg kind);

/// Reads a scenario's argument text for an operation of this kind (an int operation
/// takes a whole number; a no-argument operation takes none). False with `error` set
/// when it does not fit.
bool ParseArgument(MethodInfo::Arg kind, std::string_view text, Value& out, std::string& error);

/// Runs a press: the bound operation (with `argument` in place of the bound argument
/// when given), then the show list, then the hide list. A broken binding is logged as
/// an error and its operation skipped; the show and hide lists still apply.
void RunBinding(Button& button, const std::optional<Value>& argument = std::nullopt);

/// "Root/Child/Name" for messages.
std::string PathOf(const GameObject& object);

}  // namespace sf::ui
