#include "platform/app/MediaCommands.h"

#include <string>
#include <vector>

#include "platform/anim/AnimScenario.h"
#include "platform/app/ScenarioRunner.h"
#include "platform/audio/AudioScenario.h"

namespace sf::app {
namespace {

// The checks answer "" when they hold and a message otherwise; a message that starts
// with "usage:" is a line written wrong.
CommandResult Outcome(const std::string& message) {
  if (message.empty()) return CommandResult::Ok();
  if (message.rfind("usage:", 0) == 0) return CommandResult::Malformed(message);
  return CommandResult::Failed(message);
}

template <class RunCheck>
void Add(const std::string& name, const std::string& usage, RunCheck check) {
  ScenarioRunner::AddCommand(name, usage, [name, check](ScenarioContext& ctx, const ScenarioArgs& args) {
    return Outcome(check(ctx.GetWorld(), LineWords(name, args)));
  });
}

}  // namespace

void AddMediaCommands() {
  Add("expect sound", "expect sound CLIP", &audio::scenario::Run);
  Add("expect playing", "expect playing PATH true|false", &audio::scenario::Run);
  Add("expect anim", "expect anim PATH PARAM ==|!= VALUE", &anim::scenario::Run);
}

}  // namespace sf::app
