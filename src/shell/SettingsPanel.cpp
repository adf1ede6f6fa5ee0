/*
 * Runs the settings screen over the shared settings store. The button methods change the store or
 * the waiting state, and Update redraws every row from both, so no method has to refresh a label
 * itself. Rebinding takes two steps: Rebind records the awaited action and device and asks for the
 * next input, then Captured checks that press and stores it. An empty waitingFor means that
 * nothing is awaited, and code that gives up a wait has to clear it.
 */
#include "shell/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/ActionBindings.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Toast.h"

namespace game {

namespace {

// The rows of the screen, in the order of its labels.
constexpr const char* kActions[] = {"left", "right", "up", "down", "jump", "attack", "pause"};
// Sizes the label arrays in Update, so a new action also needs a key label and a pad label at the
// same position there.
constexpr int kRows = static_cast<int>(std::size(kActions));

// Several bound names are joined with " / "; an action that is missing from the table or has no
// names shows as "-".
std::string Joined(const sf::settings::BindingTable& table, const std::string& action, bool gamepad) {
  const auto it = table.find(action);
  if (it == table.end() || it->second.empty()) return "-";
  std::string text;
  for (const std::string& name : it->second) text += (text.empty() ? "" : " / ") + sf::input::ShownName(gamepad, name);
  return text;
}

// Rounds instead of cutting off: 0.456 becomes 46%, where a plain cast would give 45%.
std::string Percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%"; }

// Labels left unset in the scene are skipped, so a layout may omit rows.
void Show(sf::Label* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void SettingsPanel::Describe(sf::TypeBuilder<SettingsPanel>& t) {
  t.Field("_musicSlider", &SettingsPanel::_musicSlider)
      .Field("_effectsSlider", &SettingsPanel::_effectsSlider)
      .Field("_musicText", &SettingsPanel::_musicText)
      .Field("_effectsText", &SettingsPanel::_effectsText)
      .Field("_muteText", &SettingsPanel::_muteText)
      .Field("_fullscreenText", &SettingsPanel::_fullscreenText)
      .Field("_prompt", &SettingsPanel::_prompt)
      .Field("_keyLeft", &SettingsPanel::_keyLeft)
      .Field("_keyRight", &SettingsPanel::_keyRight)
      .Field("_keyUp", &SettingsPanel::_keyUp)
      .Field("_keyDown", &SettingsPanel::_keyDown)
      .Field("_padLeft", &SettingsPanel::_padLeft)
      .Field("_padRight", &SettingsPanel::_padRight)
      .Field("_padUp", &SettingsPanel::_padUp)
      .Field("_padDown", &SettingsPanel::_padDown)
      .Field("_keyJump", &SettingsPanel::_keyJump)
      .Field("_keyAttack", &SettingsPanel::_keyAttack)
      .Field("_keyPause", &SettingsPanel::_keyPause)
      .Field("_padJump", &SettingsPanel::_padJump)
      .Field("_padAttack", &SettingsPanel::_padAttack)
      .Field("_padPause", &SettingsPanel::_padPause)
      .Field("waitingFor", &SettingsPanel::waitingFor)
      .Field("waitingPad", &SettingsPanel::waitingPad)
      .Method("MusicDown", &SettingsPanel::MusicDown)
      .Method("MusicUp", &SettingsPanel::MusicUp)
      .Method("EffectsDown", &SettingsPanel::EffectsDown)
      .Method("EffectsUp", &SettingsPanel::EffectsUp)
      .Method("Mute", &SettingsPanel::Mute)
      .Method("Fullscreen", &SettingsPanel::Fullscreen)
      .Method("RebindKey", &SettingsPanel::RebindKey)
      .Method("RebindPad", &SettingsPanel::RebindPad)
      .Method("ResetDefaults", &SettingsPanel::ResetDefaults)
      .Method("Close", &SettingsPanel::Close);
}

void SettingsPanel::Update() {
  const sf::settings::Settings& s = sf::settings::Get().Get();
  if (_musicSlider) _musicSlider->value = s.musicVolume;
  if (_effectsSlider) _effectsSlider->value = s.effectsVolume;
  Show(_musicText, Percent(s.musicVolume));
  Show(_effectsText, Percent(s.effectsVolume));
  // Sound counts as off only when both volumes are zero, the same test by which Mute decides what
  // to do.
  Show(_muteText, s.musicVolume <= 0.0f && s.effectsVolume <= 0.0f ? "Sound: off" : "Sound: on");
  Show(_fullscreenText, s.fullscreen ? "Fullscreen: on" : "Fullscreen: off");
  // Both arrays follow the order of kActions, because the loop uses one index for the action and
  // its two labels.
  sf::Label* keys[kRows] = {_keyLeft, _keyRight, _keyUp, _keyDown, _keyJump, _keyAttack, _keyPause};
  sf::Label* pads[kRows] = {_padLeft, _padRight, _padUp, _padDown, _padJump, _padAttack, _padPause};
  for (int i = 0; i < kRows; ++i) {
    // The row matches on the action, and waitingPad then picks which of its two labels shows the
    // request; the other keeps its binding.
    const bool waitingHere = waitingFor == kActions[i];
    Show(keys[i], waitingHere && !waitingPad ? "press a key" : Joined(s.keys, kActions[i], false));
    Show(pads[i], waitingHere && waitingPad ? "press a button" : Joined(s.gamepad, kActions[i], true));
  }
  if (_prompt)
    _prompt->text = waitingFor.empty() ? ""
                    : waitingPad      ? "Press a gamepad button for " + waitingFor + "\nB, Esc or a second click cancels"
                                      : "Press a key for " + waitingFor + "\nEsc or a second click cancels";
}

// Without the cancel, a press made after the panel is hidden would still be taken as a binding.
void SettingsPanel::OnDisable() {
  if (!waitingFor.empty()) sf::input::CancelCapture(GetWorld());
  waitingFor.clear();
}

// From 0.34, a step up gives 0.44, which rounds to 0.4, and a step down gives 0.24, which rounds
// to 0.2. The clamp holds the ends, so a step up from 1.0 stays at 1.0.
void SettingsPanel::StepVolume(bool music, float step) {
  sf::settings::Store& store = sf::settings::Get();
  const float now = music ? store.Get().musicVolume : store.Get().effectsVolume;
  // Steps land on whole tenths, whatever the volume was.
  const float next = std::clamp(std::round((now + step) * 10.0f) / 10.0f, 0.0f, 1.0f);
  if (music) store.SetMusicVolume(next);
  else store.SetEffectsVolume(next);
}

void SettingsPanel::MusicDown() { StepVolume(true, -0.1f); }
void SettingsPanel::MusicUp() { StepVolume(true, 0.1f); }
void SettingsPanel::EffectsDown() { StepVolume(false, -0.1f); }
void SettingsPanel::EffectsUp() { StepVolume(false, 0.1f); }

void SettingsPanel::Mute() {
  sf::settings::Store& store = sf::settings::Get();
  // A copy is edited, so both volumes reach the store in a single Set.
  sf::settings::Settings s = store.Get();
  if (s.musicVolume > 0.0f || s.effectsVolume > 0.0f) {
    mutedMusic_ = s.musicVolume;
    mutedEffects_ = s.effectsVolume;
    s.musicVolume = 0.0f;
    s.effectsVolume = 0.0f;
  } else {
    // A remembered level that is not above zero means there is nothing to restore, so full volume
    // is used.
    s.musicVolume = mutedMusic_ > 0.0f ? mutedMusic_ : 1.0f;
    s.effectsVolume = mutedEffects_ > 0.0f ? mutedEffects_ : 1.0f;
  }
  store.Set(s);
}

void SettingsPanel::Fullscreen() {
  sf::settings::Store& store = sf::settings::Get();
  store.SetFullscreen(!store.Get().fullscreen);
}

void SettingsPanel::RebindKey(const std::string& action) { RebindOrCancel(action, false); }
void SettingsPanel::RebindPad(const std::string& action) { RebindOrCancel(action, true); }

void SettingsPanel::RebindOrCancel(const std::string& action, bool gamepad) {
  // The button of the binding awaited, pressed again (a click, with no key to hand): give up.
  if (!waitingFor.empty() && waitingFor == action && waitingPad == gamepad) {
    sf::input::CancelCapture(GetWorld());
    waitingFor.clear();
    return;
  }
  Rebind(action, gamepad);
}

void SettingsPanel::Rebind(const std::string& action, bool gamepad) {
  // The name comes from the scene's binding; one not in kActions is ignored and leaves a wait
  // already under way untouched.
  if (std::find(std::begin(kActions), std::end(kActions), action) == std::end(kActions)) return;
  // The handler below carries no action of its own: Captured reads these two fields when the press
  // arrives, so they must describe the latest request.
  waitingFor = action;
  waitingPad = gamepad;
  // The press may come after this panel is gone: the handler holds only a weak link.
  sf::input::CaptureNextInput(GetWorld(), [alive = std::weak_ptr<SettingsPanel*>(alive_)](const sf::input::Captured& press) {
    // The lock fails once the component is gone; the second check covers an object already
    // destroyed whose component still exists.
    if (const auto panel = alive.lock(); panel && !(*panel)->Object().IsDestroyed()) (*panel)->Captured(press);
  });
}

void SettingsPanel::Captured(const sf::input::Captured& press) {
  // Copied because waitingFor is cleared below, while the name is still needed for the store and
  // the toast.
  const std::string action = waitingFor;
  if (action.empty()) return;
  // Tested before the device check, so Escape also cancels a wait for a gamepad button, and
  // gamepad "b" a wait for a key. The keyboard's own B key is not affected and can be bound.
  if (press.name == (press.gamepad ? "b" : "Escape")) {
    waitingFor.clear();
    return;
  }
  // A key while a gamepad button is awaited, or the other way round: keep waiting.
  if (press.gamepad != waitingPad) {
    // The earlier request was used up by this press, so a new one is made for the same action and
    // device.
    Rebind(action, waitingPad);
    return;
  }
  waitingFor.clear();
  sf::settings::Store& store = sf::settings::Get();
  const sf::settings::BindingTable& table = press.gamepad ? store.Get().gamepad : store.Get().keys;
  // Asked before anything is written: a non-empty answer is the text to show, and the old binding
  // stays. The wait is already over, so the player has to choose the row again to retry.
  if (const std::string refusal = sf::input::BindingRefusal(table, press.gamepad, action, press.name);
      !refusal.empty()) {
    sf::ui::ShowToast(refusal, sf::ui::ToastKind::Problem);
    return;
  }
  // The list holds just this press, so it replaces all the names the action had on that device.
  if (press.gamepad) store.SetGamepad(action, {press.name});
  else store.SetKeys(action, {press.name});
  sf::ui::ShowToast(action + ": " + sf::input::ShownName(press.gamepad, press.name), sf::ui::ToastKind::Success);
}

void SettingsPanel::ResetDefaults() {
  if (!waitingFor.empty()) sf::input::CancelCapture(GetWorld());
  waitingFor.clear();
  // Forgets the levels from before the reset, so that Mute cannot bring them back; -1 counts as
  // nothing remembered.
  mutedMusic_ = mutedEffects_ = -1.0f;
  sf::settings::Get().Set(sf::settings::Settings::Defaults());
  sf::ui::ShowToast("Settings back to their defaults");
}

void SettingsPanel::Close() { GetWorld().Destroy(Object()); }

}  // namespace game
