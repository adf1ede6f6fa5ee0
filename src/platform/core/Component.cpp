/*
 * Passes a component's requests on to the World of its owning object, which handles routines,
 * delayed calls and enable changes. `object_` is used without a check, so a component must be
 * attached before any of these run.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sf {

// Numbers are handed out without gaps, which keeps the vector that ClassAnswers indexes by them
// small.
std::uint32_t detail::NextClassId() {
  static std::uint32_t next = 0;
  return next++;
}

Transform& Component::GetTransform() const { return object_->GetTransform(); }

World& Component::GetWorld() const { return object_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the World is told, so code it runs already sees the new state.
  enabled_ = enabled;
  if (enabled) object_->GetWorld().OnComponentEnabled(*this);
  else object_->GetWorld().OnComponentDisabled(*this);
}

void Component::StartRoutine(Routine routine) { object_->GetWorld().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { object_->GetWorld().StopRoutines(*this); }

// A period of -1 is all that marks the call as a single one.
void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, -1.0f); }

void Component::InvokeRepeating(std::string_view method, float delay, float period) {
  const TypeInfo* info = Info();
  const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
  if (!m || m->arg != MethodInfo::Arg::None) {
    log::Error(std::string(TypeName()) + " has no operation '" + std::string(method) + "' to call later");
    return;
  }
  // The method is looked up now, not when the call runs. The lambda holds bare pointers, so the
  // component must still exist whenever it runs.
  ScheduleCall("name:" + std::string(method), [this, m] { m->call(*this, Value{}); }, delay, period);
}

void Component::CancelInvoke() { object_->GetWorld().CancelCalls(*this); }

void Component::ScheduleCall(std::string key, std::function<void()> call, float delay, float period) {
  object_->GetWorld().ScheduleCall(*this, std::move(key), std::move(call), delay, period);
}

}  // namespace sf
