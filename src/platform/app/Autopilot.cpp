#include "platform/app/Autopilot.h"

#include "platform/app/ScenarioRunner.h"
#include "platform/core/Autopilots.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace sf::app {

bool AttachAutopilot(World& world, bool quitWhenDone, std::string& error) {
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
  const TypeInfo* type = ComponentRegistry::Instance().Find(kind->type);
  if (!type || !type->create) {
    error = "the autopilot '" + kind->type + "' is not a registered component type";
    return false;
  }
  GameObject& object = world.CreateObject(kind->type);
  Component& pilot = object.Attach(type->create());
  if (const FieldInfo* field = type->FindField("quitWhenDone"); field && field->type == FieldType::Bool)
    field->Set(pilot, Value{quitWhenDone});
  return true;
}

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
  command.usage = "autopilot on|off";
  command.check = [](ScenarioContext&, const ScenarioArgs& args) -> std::string {
    if (args.Size() != 1 || (args.Text(0) != "on" && args.Text(0) != "off")) return "expected on or off";
    if (AutopilotRegistry::Instance().Kinds().empty()) return "this game registers no autopilot";
    return {};
  };
  command.run = [](ScenarioContext& context, const ScenarioArgs& args) {
    World& world = context.GetWorld();
    DetachAutopilot(world);
    if (args.Text(0) == "off") return CommandResult::Ok();
    std::string error;
    if (!AttachAutopilot(world, false, error)) return CommandResult::Aborted("autopilot: " + error);
    return CommandResult::Ok();
  };
  ScenarioRunner::AddCommand("autopilot", std::move(command));
}

}  // namespace sf::app
