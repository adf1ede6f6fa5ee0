/*
 * Adds the showcase's component types to the shared registry, through which scene files can then
 * use them.
 */
#include "platform/app/showcase/Showcase.h"

#include "platform/app/showcase/ShowcaseControls.h"
#include "platform/app/showcase/ShowcaseMover.h"

namespace sf::app::showcase {

void RegisterComponents() {
  ComponentRegistry::Instance().Add<ShowcaseMover>();
  ComponentRegistry::Instance().Add<ShowcaseControls>();
}

}  // namespace sf::app::showcase
