/*
 * Describes the joystick's fields by name, limits its push and registers the input components.
 */
#include "platform/input/Joystick.h"

#include "platform/input/InputBindings.h"
#include "platform/input/InputHint.h"
#include "platform/input/Registration.h"

namespace sf {

void Joystick::Describe(TypeBuilder<Joystick>& t) {
  t.Field("radius", &Joystick::radius)
      .Field("knobRadius", &Joystick::knobRadius)
      .Field("baseSprite", &Joystick::baseSprite)
      .Field("knobSprite", &Joystick::knobSprite);
}

// SetAxes ends here too, so push_ stays inside the unit circle whichever way it is set.
void Joystick::SetPush(Vec2 push) { push_ = input::ClampToUnitCircle(push); }

namespace input {

void RegisterComponents() {
  ComponentRegistry::Instance().Add<Joystick>();
  ComponentRegistry::Instance().Add<InputHint>();
}

}  // namespace input
}  // namespace sf
