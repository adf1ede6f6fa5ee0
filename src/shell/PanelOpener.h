#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace game {

/// Opens a pop-up panel made from a template (settings, how to play, credits) over
/// the scene, one at a time; a Popup (or the panel's own component) on the template's
/// root closes it. With `_onceKey` set, the pop-up also opens by itself at the scene's
/// start the first time ever (the store key is then set to 1 and saved); `_modal`
/// says whether it blocks what lies under it (a hint over a level lets play go on).
class PanelOpener : public sf::Component {
  SF_COMPONENT(PanelOpener)
  static void Describe(sf::TypeBuilder<PanelOpener>& t);

  void Start() override;
  /// Closes the pop-up once one of `_closeWhenShown` is shown (an end panel).
  void Update() override;
  void Open();

  sf::TemplateRef _template = nullptr;
  std::string _onceKey;
  bool _modal = true;
  std::vector<sf::GameObject*> _closeWhenShown;

 private:
  sf::GameObject* Live() const;
};

/// The root of a pop-up panel: Close destroys it. With `_closeAfter` > 0 it also
/// closes by itself after that many seconds of game time (a hint card over a level
/// that the player plays on without dismissing must not hide the sky for good).
class Popup : public sf::Component {
  SF_COMPONENT(Popup)
  static void Describe(sf::TypeBuilder<Popup>& t);

  void Update() override;
  void Close();

  float _closeAfter = 0.0f;

 private:
  float shown_ = 0.0f;
};

}  // namespace game
