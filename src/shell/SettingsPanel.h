#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/input/Capture.h"
#include "platform/ui/Widgets.h"

namespace game {

/// The settings screen (a pop-up made from a template by PanelOpener): music and
/// effects volumes with a mute, fullscreen, the keys and gamepad buttons of the four
/// directions, the jump, the attack and the pause with "press a key" rebinding, and a
/// reset to the defaults. Every change
/// goes through the run's settings (applied at once and kept in the settings file);
/// every frame the labels show the settings in force.
class SettingsPanel : public sf::Component {
  SF_COMPONENT(SettingsPanel)
  static void Describe(sf::TypeBuilder<SettingsPanel>& t);

  void Update() override;
  void OnDisable() override;

  void MusicDown();
  void MusicUp();
  void EffectsDown();
  void EffectsUp();
  /// Both volumes to 0, or back to what they were (full when not known).
  void Mute();
  void Fullscreen();
  /// Waits for the next key (RebindKey) or gamepad button (RebindPad) for an action
  /// ("left", "right", "up", "down", "jump", "attack", "pause"). A key already used by
  /// another action, or kept for the menus, is refused with a note
  /// (input::BindingRefusal); Escape (or the gamepad's B) cancels, and so does
  /// pressing the same rebinding button again.
  void RebindKey(const std::string& action);
  void RebindPad(const std::string& action);
  void ResetDefaults();
  /// Closes the pop-up.
  void Close();

  sf::Slider* _musicSlider = nullptr;
  sf::Slider* _effectsSlider = nullptr;
  sf::Label* _musicText = nullptr;
  sf::Label* _effectsText = nullptr;
  sf::Label* _muteText = nullptr;
  sf::Label* _fullscreenText = nullptr;
  sf::Label* _prompt = nullptr;
  sf::Label* _keyLeft = nullptr;
  sf::Label* _keyRight = nullptr;
  sf::Label* _keyUp = nullptr;
  sf::Label* _keyDown = nullptr;
  sf::Label* _padLeft = nullptr;
  sf::Label* _padRight = nullptr;
  sf::Label* _padUp = nullptr;
  sf::Label* _padDown = nullptr;
  sf::Label* _keyJump = nullptr;
  sf::Label* _keyAttack = nullptr;
  sf::Label* _keyPause = nullptr;
  sf::Label* _padJump = nullptr;
  sf::Label* _padAttack = nullptr;
  sf::Label* _padPause = nullptr;

  std::string waitingFor;     ///< The action waiting for a press, "" for none (run time).
  bool waitingPad = false;    ///< It waits for a gamepad button, not a key (run time).

 private:
  void RebindOrCancel(const std::string& action, bool gamepad);
  void Rebind(const std::string& action, bool gamepad);
  void Captured(const sf::input::Captured& press);
  void StepVolume(bool music, float step);

  float mutedMusic_ = -1.0f;
  float mutedEffects_ = -1.0f;
  std::shared_ptr<SettingsPanel*> alive_ = std::make_shared<SettingsPanel*>(this);
};

}  // namespace game
