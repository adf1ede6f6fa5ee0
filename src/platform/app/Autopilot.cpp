#include "platform/app/Autopilot.h"

#include "platform/app/ScenarioRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace sf::app {

bool AttachAutopilot(World& world, bool quitWhenDone, std::string& error) {
  const TypeInfo* type = ComponentRegistry::Instance().Find(kAutopilotType);
  if (!type || !type->create) {
    error = std::string("this game registers no component named '") + kAutopilotType + "' to play by itself";
    return false;
  }
  GameObject& object = world.CreateObject(kAutopilotType);
  Component& pilot = object.Attach(type->create());
  if (const FieldInfo* field = type->FindField("quitWhenDone"); field && field->type == FieldType::Bool)
    field->Set(pilot, Value{quitWhenDone});
  return true;
}

int DetachAutopilot(World& world) {
  int count = 0;
  for (const auto& object : world.Objects()) {
    if (object->IsDestroyed() || !object->GetComponentByType(kAutopilotType)) continue;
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
    if (!ComponentRegistry::Instance().Find(kAutopilotType))
      return std::string("this game registers no component named '") + kAutopilotType + "'";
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
