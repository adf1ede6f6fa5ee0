/*
 * Puts a self-playing component into a world, takes it out again, and offers both steps as a
 * scenario command. The pieces share no pointer to the running pilot. Their link is the type name
 * held in the registry: attaching creates a component of that name, and detaching searches the
 * world's objects for the same names.
 */
#include "platform/app/Autopilot.h"

#include "platform/app/ScenarioRunner.h"
#include "platform/core/Autopilots.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace sf::app {

// Every check comes before CreateObject, so a refused request leaves no half-made object in the
// world.
bool AttachAutopilot(World& world, bool quitWhenDone, std::string& error, const std::string& style) {
  const AutopilotRegistry& autopilots = AutopilotRegistry::Instance();
  if (autopilots.Kinds().empty()) {
    error = "this game registers no autopilot";
    return false;
  }
  const AutopilotKind* kind = autopilots.For(world);
  if (!kind) {
    error = "no autopilot plays scene '" + world.ActiveSceneName() + "'";
    return false;
  }
  if (!kind->PlaysAs(style)) {
    error = "the autopilot of scene '" + world.ActiveSceneName() + "' ";
    if (kind->styles.empty()) {
      error += "plays one way only, not as '" + style + "'";
    } else {
      error += "plays as ";
      // Joins the styles as prose: three styles a, b and c read "a, b or c", while two read "a or
      // b".
      for (std::size_t i = 0; i < kind->styles.size(); ++i)
        error += (i == 0 ? "" : i + 1 == kind->styles.size() ? " or " : ", ") + kind->styles[i];
      error += ", not as '" + style + "'";
    }
    return false;
  }
  const TypeInfo* type = ComponentRegistry::Instance().Find(kind->type);
  // The kind knows its component only by name, so the type must also be in the component registry
  // and have a create function.
  if (!type || !type->create) {
    error = "the autopilot '" + kind->type + "' is not a registered component type";
    return false;
  }
  GameObject& object = world.CreateObject(kind->type);
  Component& pilot = object.Attach(type->create());
  // Both fields are optional. A type lacking one is still attached and the call succeeds, with
  // that request dropped. An empty style is not written, so the component keeps its own default.
  if (const FieldInfo* field = type->FindField("quitWhenDone"); field && field->type == FieldType::Bool)
    field->Set(pilot, Value{quitWhenDone});
  if (const FieldInfo* field = type->FindField("style"); field && field->type == FieldType::String && !style.empty())
    field->Set(pilot, Value{style});
  return true;
}

// The whole object goes, along with whatever other components it carries. Objects already marked
// destroyed are passed over and not counted.
int DetachAutopilot(World& world) {
  int count = 0;
  for (const AutopilotKind& kind : AutopilotRegistry::Instance().Kinds())
    for (const auto& object : world.Objects()) {
      if (object->IsDestroyed() || !object->GetComponentByType(kind.type)) continue;
      world.Destroy(*object);
      ++count;
    }
  return count;
}

void AddAutopilotCommand() {
  ScenarioCommand command;
  command.usage = "autopilot on [STYLE]|off";
  // Checks only what holds for any scene: "off" stands alone, "on" may carry one style. Whether
  // the scene has a pilot with that style is settled when the command runs.
  command.check = [](ScenarioContext&, const ScenarioArgs& args) -> std::string {
    const bool on = args.Size() >= 1 && args.Size() <= 2 && args.Text(0) == "on";
    if (!on && (args.Size() != 1 || args.Text(0) != "off")) return "expected on or off (or on STYLE, a way of playing)";
    if (AutopilotRegistry::Instance().Kinds().empty()) return "this game registers no autopilot";
    return {};
  };
  command.run = [](ScenarioContext& context, const ScenarioArgs& args) {
    World& world = context.GetWorld();
    // Detaching first makes a second "autopilot on" replace the pilot instead of adding another.
    // If attaching then fails, the earlier pilot is already gone.
    DetachAutopilot(world);
    if (args.Text(0) == "off") return CommandResult::Ok();
    std::string error;
    // The pilot is told not to quit when done, which leaves the rest of the script to run.
    if (!AttachAutopilot(world, false, error, args.Size() == 2 ? args.Text(1) : std::string()))
      return CommandResult::Aborted("autopilot: " + error);
    return CommandResult::Ok();
  };
  ScenarioRunner::AddCommand("autopilot", std::move(command));
}

}  // namespace sf::app
