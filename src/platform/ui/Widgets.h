#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sf {

/// A line (or lines) of text inside the object's UiRect.
class Label : public Component {
  SF_COMPONENT(Label)
  static void Describe(TypeBuilder<Label>& t);

  std::string text;
  Color colour{1, 1, 1, 1};
  float fontSize = 48.0f;        ///< Virtual pixels.
  std::string align = "center";  ///< "left", "center" or "right".
  bool bold = false;
  Color outline{0, 0, 0, 0};     ///< Drawn behind the text when alpha > 0.
};

/// A picture filling the object's UiRect; the sprite can be swapped at run time.
class Image : public Component {
  SF_COMPONENT(Image)
  static void Describe(TypeBuilder<Image>& t);

  SpriteRef sprite;
  Color colour{1, 1, 1, 1};     ///< Tint; with no sprite, a plain rectangle of this colour.
  bool preserveAspect = true;
};

/// A horizontal bar showing `value` between `minValue` and `maxValue`.
class Slider : public Component {
  SF_COMPONENT(Slider)
  static void Describe(TypeBuilder<Slider>& t);

  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  Color fillColour{0.35f, 0.85f, 0.35f, 1.0f};
  Color backColour{0.1f, 0.1f, 0.1f, 0.7f};

  /// How full the bar is, 0..1 (value clamped into the range).
  float Fraction() const;
};

/// A group of UI objects shown and hidden together (GameObject::SetActive on the
/// panel's object), drawn as a rounded backdrop when `colour` has alpha > 0.
class Panel : public Component {
  SF_COMPONENT(Panel)
  static void Describe(TypeBuilder<Panel>& t);

  Color colour{0, 0, 0, 0};
  float cornerRadius = 24.0f;
  /// A modal panel takes every press inside the screen while it is shown, so that
  /// buttons under it cannot be reached.
  bool modal = false;
};

/// A pressable UI element (its Image or Label is what the player sees). What a press
/// does is bound in the scene file: an operation of a component (no argument, an int
/// or a string), and/or showing and hiding objects. Presses are queued by the UI
/// system and run in the frame loop's button step, one at a time. Only a button whose
/// object is active and not hidden under a modal panel takes a press.
class Button : public Component {
  SF_COMPONENT(Button)
  static void Describe(TypeBuilder<Button>& t);

  bool interactable = true;
  GameObject* target = nullptr;  ///< The object whose component is called.
  std::string component;         ///< Type name of that component.
  std::string method;            ///< Operation name in its TypeInfo.
  int intArg = 0;                ///< Passed to an int operation.
  std::string stringArg;         ///< Passed to a string operation.
  std::vector<GameObject*> show;  ///< Shown on press (after the operation).
  std::vector<GameObject*> hide;  ///< Hidden on press (after the operation).
  std::string key;               ///< Keyboard shortcuts by SDL key name ("Space", "Escape"; several: "Space,Up,W"), optional.
  std::string gamepad;           ///< Gamepad shortcuts: "a", "b", "x", "y", "start", "back" (several: "start,b"), optional.
  /// Player-bound actions ("jump", "pause"; several: "jump,up") whose keys and gamepad
  /// buttons in the settings press it too, whatever they are rebound to; optional.
  std::string actions;
  Color pressedTint{0.75f, 0.75f, 0.75f, 1.0f};  ///< Drawn over the look while held.
  /// Takes the keyboard and gamepad focus when its panel comes up (see UiSystem).
  bool defaultFocus = false;

  /// Held down right now by a finger, the mouse, its key or its gamepad button.
  bool held = false;
  /// Has the keyboard and gamepad focus, and the focus is shown (set by the UI system).
  bool focused = false;

  /// Runs the binding now (the UI system calls this in the button step; tests and
  /// scenarios may call it directly). Logs and does nothing when the binding names an
  /// unknown component or operation.
  void Press();
};

}  // namespace sf
