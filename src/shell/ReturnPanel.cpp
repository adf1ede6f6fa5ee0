/*
 * On start, compares the previous scene's name with _fromScene and shows the panel on a match; an
 * empty _fromScene never matches.
 */
#include "shell/ReturnPanel.h"

#include "platform/core/World.h"
#include "shell/PanelParts.h"

namespace game {

void ReturnPanel::Describe(sf::TypeBuilder<ReturnPanel>& t) {
  t.Field("_fromScene", &ReturnPanel::_fromScene).Field("_panel", &ReturnPanel::_panel);
}

void ReturnPanel::Start() {
  if (!_fromScene.empty() && GetWorld().PreviousSceneName() == _fromScene) SetShown(_panel, true);
}

}  // namespace game
