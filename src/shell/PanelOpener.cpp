/*
 * Opens pop-up panels from a template and closes them again. PanelOpener keeps no pointer to its
 * pop-up but finds it by name when needed, so a Popup may destroy itself without telling the
 * opener.
 */
#include "shell/PanelOpener.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"

namespace game {

void PanelOpener::Describe(sf::TypeBuilder<PanelOpener>& t) {
  t.Field("_template", &PanelOpener::_template)
      .Field("_onceKey", &PanelOpener::_onceKey)
      .Field("_modal", &PanelOpener::_modal)
      .Field("_closeWhenShown", &PanelOpener::_closeWhenShown)
      .Method("Open", &PanelOpener::Open);
}

void PanelOpener::Start() {
  if (_onceKey.empty()) return;
  sf::ProgressStore& store = sf::store::Get();
  // The key is set and saved before opening, so later starts stop here.
  if (store.GetInt(_onceKey, 0) != 0) return;
  store.SetInt(_onceKey, 1);
  store.Save();
  Open();
}

sf::GameObject* PanelOpener::Live() const {
  if (!_template) return nullptr;
  // Depends on instances being named after the template: "Help" is looked up as "Help(Clone)".
  return GetWorld().Find(_template->Name() + "(Clone)");
}

void PanelOpener::Update() {
  if (_closeWhenShown.empty()) return;
  sf::GameObject* panel = Live();
  if (!panel) return;
  for (const sf::GameObject* other : _closeWhenShown)
    if (other && other->ActiveInHierarchy()) {
      GetWorld().Destroy(*panel);
      return;
    }
}

void PanelOpener::Open() {
  // A second press while the pop-up is up does nothing.
  if (!_template || Live()) return;
  sf::GameObject& panel = GetWorld().Instantiate(*_template, sf::Vec3{0, 0, 0});
  // The opener's setting overrides the template's, so one template can serve as a blocking panel
  // or as a hint.
  if (sf::Panel* backdrop = panel.GetComponent<sf::Panel>()) backdrop->modal = _modal;
}

void Popup::Describe(sf::TypeBuilder<Popup>& t) {
  t.Field("_closeAfter", &Popup::_closeAfter).Method("Close", &Popup::Close);
}

void Popup::Update() {
  if (_closeAfter <= 0.0f || Object().IsDestroyed()) return;
  shown_ += GetWorld().Time().deltaTime;
  // With _closeAfter at 5 and updates of 0.5 seconds, the tenth update closes it.
  if (shown_ >= _closeAfter) Close();
}

void Popup::Close() { GetWorld().Destroy(Object()); }

}  // namespace game
