#include "shell/SettingsPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Toast.h"

namespace game {

namespace {

constexpr const char* kActions[] = {"left", "right", "up", "down"};

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Joined(const sf::settings::BindingTable& table, const std::string& action) {
  const auto it = table.find(action);
  if (it == table.end() || it->second.empty()) return "-";
  std::string text;
  for (const std::string& name : it->second) text += (text.empty() ? "" : " / ") + name;
  return text;
}

std::string Percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%"; }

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
  Show(_muteText, s.musicVolume <= 0.0f && s.effectsVolume <= 0.0f ? "Sound: off" : "Sound: on");
  Show(_fullscreenText, s.fullscreen ? "Fullscreen: on" : "Fullscreen: off");
  sf::Label* keys[] = {_keyLeft, _keyRight, _keyUp, _keyDown};
  sf::Label* pads[] = {_padLeft, _padRight, _padUp, _padDown};
  for (int i = 0; i < 4; ++i) {
    const bool waitingHere = waitingFor == kActions[i];
    Show(keys[i], waitingHere && !waitingPad ? "press a key" : Joined(s.keys, kActions[i]));
    Show(pads[i], waitingHere && waitingPad ? "press a button" : Joined(s.gamepad, kActions[i]));
  }
  if (_prompt)
    _prompt->text = waitingFor.empty() ? ""
                    : waitingPad      ? "Press a gamepad button for " + waitingFor + " (Esc cancels)"
                                      : "Press a key for " + waitingFor + " (Esc cancels)";
}

void SettingsPanel::OnDisable() {
  if (!waitingFor.empty()) sf::input::CancelCapture(GetWorld());
  waitingFor.clear();
}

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
  sf::settings::Settings s = store.Get();
  if (s.musicVolume > 0.0f || s.effectsVolume > 0.0f) {
    mutedMusic_ = s.musicVolume;
    mutedEffects_ = s.effectsVolume;
    s.musicVolume = 0.0f;
    s.effectsVolume = 0.0f;
  } else {
    s.musicVolume = mutedMusic_ > 0.0f ? mutedMusic_ : 1.0f;
    s.effectsVolume = mutedEffects_ > 0.0f ? mutedEffects_ : 1.0f;
  }
  store.Set(s);
}

void SettingsPanel::Fullscreen() {
  sf::settings::Store& store = sf::settings::Get();
  store.SetFullscreen(!store.Get().fullscreen);
}

void SettingsPanel::RebindKey(const std::string& action) { Rebind(action, false); }
void SettingsPanel::RebindPad(const std::string& action) { Rebind(action, true); }

void SettingsPanel::Rebind(const std::string& action, bool gamepad) {
  if (std::find(std::begin(kActions), std::end(kActions), action) == std::end(kActions)) return;
  waitingFor = action;
  waitingPad = gamepad;
  // The press may come after this panel is gone: the handler holds only a weak link.
  sf::input::CaptureNextInput(GetWorld(), [alive = std::weak_ptr<SettingsPanel*>(alive_)](const sf::input::Captured& press) {
    if (const auto panel = alive.lock(); panel && !(*panel)->Object().IsDestroyed()) (*panel)->Captured(press);
  });
}

std::string SettingsPanel::Refusal(bool gamepad, const std::string& action, const std::string& name) {
  // The menus' own keys and buttons: pressing, going back, pausing, the window's keys.
  static const std::vector<std::string> keptKeys = {"Return", "Keypad Enter", "Escape", "Tab", "Space", "F11", "F12"};
  static const std::vector<std::string> keptPad = {"a", "b", "start", "back", "guide"};
  for (const std::string& kept : gamepad ? keptPad : keptKeys)
    if (SameName(kept, name)) return name + " is kept for the menus";
  const sf::settings::Settings& s = sf::settings::Get().Get();
  const sf::settings::BindingTable& table = gamepad ? s.gamepad : s.keys;
  for (const char* other : kActions) {
    if (other == action) continue;
    const auto it = table.find(other);
    if (it == table.end()) continue;
    for (const std::string& bound : it->second)
      if (SameName(bound, name)) return name + " already moves " + other;
  }
  return {};
}

void SettingsPanel::Captured(const sf::input::Captured& press) {
  const std::string action = waitingFor;
  if (action.empty()) return;
  if (!press.gamepad && SameName(press.name, "Escape")) {
    waitingFor.clear();
    return;
  }
  // A key while a gamepad button is awaited, or the other way round: keep waiting.
  if (press.gamepad != waitingPad) {
    Rebind(action, waitingPad);
    return;
  }
  waitingFor.clear();
  if (const std::string refusal = Refusal(press.gamepad, action, press.name); !refusal.empty()) {
    sf::ui::ShowToast(refusal, sf::ui::ToastKind::Problem);
    return;
  }
  sf::settings::Store& store = sf::settings::Get();
  if (press.gamepad) store.SetGamepad(action, {press.name});
  else store.SetKeys(action, {press.name});
  sf::ui::ShowToast(action + ": " + press.name, sf::ui::ToastKind::Success);
}

void SettingsPanel::ResetDefaults() {
  if (!waitingFor.empty()) sf::input::CancelCapture(GetWorld());
  waitingFor.clear();
  mutedMusic_ = mutedEffects_ = -1.0f;
  sf::settings::Get().Set(sf::settings::Settings::Defaults());
  sf::ui::ShowToast("Settings back to their defaults");
}

void SettingsPanel::Close() { GetWorld().Destroy(Object()); }

}  // namespace game
