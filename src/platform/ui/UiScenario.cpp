/*
 * Carries out one scenario line, already split into words, against the UI of a world. Run passes
 * the line through Check first and then dispatches on the leading words to Press or one of the
 * Expect functions, which report success as an empty string and failure as a message. Because
 * Check has already settled word counts, comparisons and numbers, Run indexes the words and
 * converts numbers without testing again. Press only queues its press on the world's UiSystem, so
 * its effect cannot be seen before the next button step.
 */
#include "platform/ui/Registration.h"
#include "platform/ui/UiScenario.h"

#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scenario/Commands.h"
#include "platform/scenario/Paths.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiLayering.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace sf::ui {

namespace scenario {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

/// The component T on the object at `path` (any PATH form), or null with `error` set.
template <class T>
T* Find(World& world, std::string_view path, std::string& error) {
  // The leading :: is needed: inside sf::ui a plain scenario:: would name this file's own
  // namespace, not sf::scenario.
  return ::sf::scenario::FindAt<T>(world, path, error);
}

// Leaves `out` untouched when the text does not parse, so callers set a starting value themselves.
bool ParseNumber(std::string_view text, float& out) {
  const auto number = ::sf::scenario::ParseFloat(text);
  if (number) out = *number;
  return number.has_value();
}

std::string Format(float v) { return ValueToString(v); }

// Sets `known` to false for an operator it does not recognise, which keeps a bad operator apart
// from a comparison that is merely false. Equality allows 1e-5 scaled by the expected value but
// never less than 1e-5: expecting 200 tolerates 0.002, expecting 0.5 tolerates 0.00001. The
// ordering operators have no tolerance, so 0.500001 passes == 0.5 yet fails <= 0.5.
bool Compare(float actual, std::string_view op, float expected, bool& known) {
  known = true;
  if (op == "==") return std::fabs(actual - expected) <= 1e-5f * std::max(1.0f, std::fabs(expected));
  if (op == "!=") return std::fabs(actual - expected) > 1e-5f * std::max(1.0f, std::fabs(expected));
  if (op == "<") return actual < expected;
  if (op == "<=") return actual <= expected;
  if (op == ">") return actual > expected;
  if (op == ">=") return actual >= expected;
  known = false;
  return false;
}

}  // namespace

// Tests the conditions of CanTakePress one at a time instead of calling it, so that the message
// can say which one failed. A condition added there needs a matching test here, or a press would
// be queued and then dropped in the button step with just a log line.
std::string Press(World& world, std::string_view path, const std::optional<std::string>& argument) {
  std::string error;
  Button* button = Find<Button>(world, path, error);
  if (!button) return "press: " + error;
  const std::string who = "press: button '" + std::string(path) + "'";
  const GameObject& object = button->Object();
  if (!object.ActiveInHierarchy()) return who + " is hidden or inactive";
  if (!button->Enabled()) return who + " has its Button switched off";
  if (!button->interactable) return who + " is not interactable";
  if (const GameObject* modal = CoveringModal(object))
    return who + " is under the modal panel '" + PathOf(*modal) + "'";

  std::optional<Value> value;
  // The argument is parsed against the type the bound method takes before anything is queued, so
  // an unsuitable one is reported here and leaves the queue as it was.
  if (argument) {
    BoundOperation op;
    if (!ResolveBinding(*button, op, error)) return "press: " + error;
    if (!op.method) return who + " binds no operation to take the argument '" + *argument + "'";
    Value parsed;
    if (!ParseArgument(op.method->arg, *argument, parsed, error)) return who + ": " + error;
    value = std::move(parsed);
  }
  // Install returns the world's UiSystem or adds one, so this works in a world that had none yet.
  Install(world).QueuePress(*button, std::move(value));
  return {};
}

// Compares the whole text exactly, case included. The label is looked up before the operator is
// examined, so a missing label is the error reported when both are wrong.
std::string ExpectText(World& world, std::string_view path, std::string_view op, std::string_view text) {
  std::string error;
  const Label* label = Find<Label>(world, path, error);
  if (!label) return "expect text: " + error;
  bool ok = false;
  if (op == "==") ok = label->text == text;
  else if (op == "!=") ok = label->text != text;
  else if (op == "contains") ok = label->text.find(text) != std::string::npos;
  else return "expect text: unknown comparison '" + std::string(op) + "' (use ==, != or contains)";
  if (ok) return {};
  return "expect text: '" + std::string(path) + "' is " + Quoted(label->text) + ", expected " + std::string(op) + " " +
         Quoted(text);
}

std::string ExpectColour(World& world, std::string_view path, Color colour) {
  std::string error;
  const Label* label = Find<Label>(world, path, error);
  if (!label) return "expect colour: " + error;
  const Color c = label->colour;
  // Wide enough for a channel rounded to the nearest 1/255, which is off by at most about 0.00196.
  // An actual 0.5 matches an expected 0.502 but not 0.503.
  constexpr float kTolerance = 0.0025f;
  if (std::fabs(c.r - colour.r) <= kTolerance && std::fabs(c.g - colour.g) <= kTolerance &&
      std::fabs(c.b - colour.b) <= kTolerance && std::fabs(c.a - colour.a) <= kTolerance)
    return {};
  return "expect colour: '" + std::string(path) + "' is " + Format(c.r) + " " + Format(c.g) + " " + Format(c.b) + " " +
         Format(c.a) + ", expected " + Format(colour.r) + " " + Format(colour.g) + " " + Format(colour.b) + " " +
         Format(colour.a);
}

std::string ExpectSprite(World& world, std::string_view path, std::string_view sprite) {
  std::string error;
  const Image* image = Find<Image>(world, path, error);
  if (!image) return "expect sprite: " + error;
  if (image->sprite.name == sprite) return {};
  return "expect sprite: '" + std::string(path) + "' shows " + Quoted(image->sprite.name) + ", expected " +
         Quoted(sprite);
}

std::string ExpectSlider(World& world, std::string_view path, std::string_view op, float number) {
  std::string error;
  const Slider* slider = Find<Slider>(world, path, error);
  if (!slider) return "expect slider: " + error;
  bool known = false;
  const bool ok = Compare(slider->value, op, number, known);
  if (!known) return "expect slider: unknown comparison '" + std::string(op) + "' (use == != < <= > >=)";
  if (ok) return {};
  return "expect slider: '" + std::string(path) + "' is " + Format(slider->value) + ", expected " + std::string(op) +
         " " + Format(number);
}

std::string ExpectToast(World& world, std::string_view text) {
  const std::vector<std::string> texts = ToastTexts(world);
  // One matching toast is enough, wherever it stands in the list.
  for (const std::string& shown : texts)
    if (shown.find(text) != std::string::npos) return {};
  // On failure the message lists the toasts that are showing, with a comma before each one but the
  // first: "Saved", "Level up".
  std::string showing;
  for (const std::string& shown : texts) showing += (showing.empty() ? "" : ", ") + Quoted(shown);
  return "expect toast: no toast contains " + Quoted(text) + (showing.empty() ? " (none showing)" : " (showing " + showing + ")");
}

// Focused brings the focus up to date before answering, so this check can itself move a focus
// whose button went out of reach. The comparison is by object, so a path to an object without a
// Button is found but fails as not focused.
std::string ExpectFocus(World& world, std::string_view path) {
  std::string error;
  const GameObject* object = ::sf::scenario::FindObjectAt(world, path, error);
  if (!object) return "expect focus: " + error;
  const Button* focused = Install(world).Focused(world);
  if (focused && &focused->Object() == object) return {};
  return "expect focus: the focus is on " + (focused ? "'" + PathOf(focused->Object()) + "'" : std::string("no button")) +
         ", expected '" + std::string(path) + "'";
}

std::string ExpectNoToast(World& world) {
  const std::vector<std::string> texts = ToastTexts(world);
  if (texts.empty()) return {};
  return "expect no toast: " + Quoted(texts.front()) + " is showing";
}

// Handles, Check and Run test these names separately, so a new command needs an entry here and a
// branch in each of them.
const std::vector<CommandInfo>& Commands() {
  static const std::vector<CommandInfo> commands = {
      {"press", "press PATH [ARG]"},
      {"expect text", "expect text PATH ==|!=|contains \"TEXT\""},
      {"expect colour", "expect colour PATH R G B A"},
      {"expect sprite", "expect sprite PATH NAME"},
      {"expect slider", "expect slider PATH ==|!=|<|<=|>|>= NUMBER"},
      {"expect toast", "expect toast \"TEXT\""},
      {"expect focus", "expect focus PATH"},
      {"expect no toast", "expect no toast"},
  };
  return commands;
}

// Looks just at the words that name the command; a line with the right name and a wrong word count
// is still accepted here and refused by Check. The size tests come before the indexing, so a lone
// "expect" gives false.
bool Handles(const std::vector<std::string>& words) {
  if (words.empty()) return false;
  if (words[0] == "press") return true;
  if (words[0] == "expect" && words.size() >= 3 && words[1] == "no" && words[2] == "toast") return true;
  return words[0] == "expect" && words.size() >= 2 &&
         (words[1] == "text" || words[1] == "colour" || words[1] == "sprite" || words[1] == "slider" ||
          words[1] == "toast" || words[1] == "focus");
}

// Needs no world, so it can judge a line before the run. Handles has already guaranteed that
// words[1] exists for an expect line and is a known name, which is why the code after the last
// named case can treat the line as a slider check.
std::string Check(const std::vector<std::string>& words) {
  if (!Handles(words)) return "not a UI command";
  const std::size_t n = words.size();
  if (words[0] == "press") {
    if (n != 2 && n != 3) return "press: wrong number of words";
    if (std::string problem = ::sf::scenario::CheckPath(words[1]); !problem.empty()) return "press: " + problem;
    return {};
  }
  const std::string& what = words[1];
  if (what == "no") return n == 3 ? std::string() : "expect no toast: wrong number of words";
  if (what == "toast") return n == 3 ? std::string() : "expect toast: wrong number of words";
  // The guard keeps words[2] in range for a short line such as "expect text", which then falls
  // through to its word count error. With a path present, a malformed path is reported ahead of a
  // wrong count.
  if (n >= 3)
    if (std::string problem = ::sf::scenario::CheckPath(words[2]); !problem.empty())
      return "expect " + what + ": " + problem;
  if (what == "focus") return n == 3 ? std::string() : "expect focus: wrong number of words";
  if (what == "text") {
    if (n != 5) return "expect text: wrong number of words";
    if (words[3] != "==" && words[3] != "!=" && words[3] != "contains")
      return "expect text: unknown comparison '" + words[3] + "' (use ==, != or contains)";
    return {};
  }
  if (what == "colour") {
    if (n != 7) return "expect colour: wrong number of words";
    // The channels are words 3 to 6, after "expect", "colour" and the path, which makes seven
    // words in all.
    for (std::size_t i = 3; i < 7; ++i) {
      float channel = 0.0f;
      if (!ParseNumber(words[i], channel)) return "expect colour: '" + words[i] + "' is not a number";
    }
    return {};
  }
  if (what == "sprite") return n == 4 ? std::string() : "expect sprite: wrong number of words";
  if (n != 5) return "expect slider: wrong number of words";
  bool known = false;
  // The zeros are dummies: the call is made for `known` alone, so the accepted operators are
  // listed in one place.
  Compare(0.0f, words[3], 0.0f, known);
  if (!known) return "expect slider: unknown comparison '" + words[3] + "' (use == != < <= > >=)";
  float number = 0.0f;
  if (!ParseNumber(words[4], number)) return "expect slider: '" + words[4] + "' is not a number";
  return {};
}

// Repeats Check even if the caller has done so, because everything below relies on its word
// counts.
Outcome Run(World& world, const std::vector<std::string>& words) {
  if (std::string problem = Check(words); !problem.empty()) return {Outcome::Kind::Malformed, std::move(problem)};
  // An empty error gives a default Outcome; otherwise the caller's kind tells a press that could
  // not be made from an expectation that did not hold.
  const auto result = [](Outcome::Kind failure, std::string error) {
    return error.empty() ? Outcome{} : Outcome{failure, std::move(error)};
  };
  // Without a third word the argument stays nullopt, so the button's own bound argument is used.
  if (words[0] == "press")
    return result(Outcome::Kind::Aborted,
                  Press(world, words[1], words.size() == 3 ? std::optional<std::string>(words[2]) : std::nullopt));
  const std::string& what = words[1];
  const Outcome::Kind failed = Outcome::Kind::Failed;
  if (what == "no") return result(failed, ExpectNoToast(world));
  if (what == "toast") return result(failed, ExpectToast(world, words[2]));
  if (what == "focus") return result(failed, ExpectFocus(world, words[2]));
  if (what == "text") return result(failed, ExpectText(world, words[2], words[3], words[4]));
  if (what == "sprite") return result(failed, ExpectSprite(world, words[2], words[3]));
  // A colour fills all four entries, a slider just the first. The results of ParseNumber can be
  // ignored because Check has parsed the same words.
  float v[4] = {0, 0, 0, 0};
  if (what == "colour") {
    for (int i = 0; i < 4; ++i) ParseNumber(words[3 + i], v[i]);
    return result(failed, ExpectColour(world, words[2], Color{v[0], v[1], v[2], v[3]}));
  }
  ParseNumber(words[4], v[0]);
  return result(failed, ExpectSlider(world, words[2], words[3], v[0]));
}

void RegisterCommands() { ::sf::scenario::AddLineCommands(Commands(), &Check, &Run); }

}  // namespace scenario
}  // namespace sf::ui
