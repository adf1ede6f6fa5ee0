// Every PATH and TARGET form through every module's commands, as a script writes them:
// the same words name the same object in the core, UI, animation and sound commands, a
// missing object reads the same everywhere, and a bad form is refused before the run.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimScenario.h"
#include "platform/anim/Animator.h"
#include "platform/app/ScenarioRunner.h"
#include "platform/audio/AudioScenario.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"
#include "platform/input/InputScenario.h"
#include "platform/scenario/Commands.h"
#include "platform/services/ServicesScenario.h"
#include "platform/ui/Registration.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScenario.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace sf::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Counts the presses of the panel's button.
class Gauge : public Component {
  SF_COMPONENT(Gauge)
  static void Describe(TypeBuilder<Gauge>& t) { t.Field("level", &Gauge::level).Method("Bump", &Gauge::Bump); }
  void Bump() { ++level; }
  int level = 0;
};

/// Refers to the panel by an object field and by a component field.
class Hud : public Component {
  SF_COMPONENT(Hud)
  static void Describe(TypeBuilder<Hud>& t) { t.Field("panel", &Hud::panel).Field("bar", &Hud::bar); }
  GameObject* panel = nullptr;
  Slider* bar = nullptr;
};

class WorldContext final : public scenario::Context {
 public:
  World& GetWorld() override { return world; }
  bool RunFrames(int frames, std::string&) override {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    return true;
  }
  EngineWorld world;
};

class PathForms : public ::testing::Test {
 protected:
  PathForms() {
    log::SetQuiet(true);
    ui::RegisterComponents();
    ComponentRegistry& types = ComponentRegistry::Instance();
    types.Add<Gauge>();
    types.Add<Hud>();
    types.Add<anim::Animator>();
    types.Add<audio::AudioSource>();
    app::ScenarioRunner::AddOwnCommands();
    ui::scenario::RegisterCommands();
    input::scenario::RegisterCommands();
    anim::scenario::RegisterCommands();
    audio::scenario::RegisterCommands();
    services::scenario::RegisterCommands();

    World& world = context.world;
    ui::Install(world);
    GameObject& canvas = world.CreateObject("Canvas");
    panel = &world.CreateObject("Panel", &canvas);
    panel->AddComponent<UiRect>();
    gauge = &panel->AddComponent<Gauge>();
    Button& button = panel->AddComponent<Button>();
    button.target = panel;
    button.component = "Gauge";
    button.method = "Bump";
    Label& label = panel->AddComponent<Label>();
    label.text = "hi";
    label.colour = {1, 1, 1, 1};
    panel->AddComponent<Image>().sprite.name = "coin";
    Slider& slider = panel->AddComponent<Slider>();
    slider.value = 5.0f;
    panel->AddComponent<anim::Animator>();
    panel->AddComponent<audio::AudioSource>();
    Hud& hud = world.CreateObject("Hud").AddComponent<Hud>();
    hud.panel = panel;
    hud.bar = &slider;
  }

  /// Checks a line as the runner does before the run, then runs it: the problem of the
  /// check, else the run's message (empty when it went well).
  std::string Line(const std::string& text) {
    std::vector<scenario::ScenarioLine> lines;
    std::vector<scenario::ScenarioProblem> problems;
    if (!scenario::SplitScenario(text, lines, problems) || lines.size() != 1) return "cannot split: " + text;
    std::size_t nameWords = 0;
    const scenario::Command* command = scenario::FindCommand(lines[0].words, nameWords);
    if (!command) return "unknown command: " + text;
    const scenario::Args args({lines[0].words.begin() + static_cast<std::ptrdiff_t>(nameWords), lines[0].words.end()});
    if (command->check)
      if (std::string problem = command->check(context, args); !problem.empty()) return "check: " + problem;
    return command->run(context, args).message;
  }

  static std::string With(std::string line, const std::string& path) {
    for (std::size_t at; (at = line.find("@P")) != std::string::npos;) line.replace(at, 2, path);
    return line;
  }

  WorldContext context;
  GameObject* panel = nullptr;
  Gauge* gauge = nullptr;
};

// One line per module's command that takes a PATH; @P is the path.
const std::vector<std::string> kPathLines = {
    "expect object @P",
    "expect active @P true",
    "move @P 0 0",
    "expect position @P 0 0 0.01",
    "press @P",
    "expect text @P == \"hi\"",
    "expect colour @P 1 1 1 1",
    "expect sprite @P coin",
    "expect slider @P == 5",
    "expect anim @P @state == \"\"",
    "expect playing @P false",
};

// Commands whose PATH must also be in some state to pass (the focus on it): checked here
// for how they name a missing object and refuse a bad form.
const std::vector<std::string> kStatePathLines = {"expect focus @P"};

// One line per command that takes a TARGET; @P is the target.
const std::vector<std::string> kTargetLines = {
    "expect field @P.level >= 0",
    "set field @P.level 0",
    "call @P.Bump",
};

TEST_F(PathForms, EveryPathFormNamesTheSameObjectInEveryModule) {
  const std::vector<std::string> forms = {"Panel", "Canvas/Panel", "Hud.panel", "Hud.bar"};
  for (const std::string& form : forms)
    for (const std::string& line : kPathLines) EXPECT_EQ(Line(With(line, form)), "") << With(line, form);
  // The presses went through the UI's button step, one frame later.
  EXPECT_EQ(gauge->level, 0);
  context.world.Frame(kFrame);
  EXPECT_EQ(gauge->level, static_cast<int>(forms.size()));
}

TEST_F(PathForms, EveryTargetFormNamesTheSameComponent) {
  const std::vector<std::string> forms = {"Gauge", "Panel:Gauge", "Canvas/Panel:Gauge", "Hud.panel:Gauge",
                                          "Hud.bar:Gauge"};
  for (const std::string& form : forms) {
    for (const std::string& line : kTargetLines) EXPECT_EQ(Line(With(line, form)), "") << With(line, form);
    EXPECT_EQ(gauge->level, 1) << form << ": set to 0, then called once";
  }
}

std::vector<std::string> AllPathLines() {
  std::vector<std::string> lines = kPathLines;
  lines.insert(lines.end(), kStatePathLines.begin(), kStatePathLines.end());
  return lines;
}

TEST_F(PathForms, AMissingObjectReadsTheSameInEveryModule) {
  for (const std::string& line : AllPathLines()) {
    const std::string message = Line(With(line, "Canvas/Nope"));
    EXPECT_NE(message.find("no object at 'Canvas/Nope'"), std::string::npos) << line << ": " << message;
  }
  context.world.FindByPath("Hud")->GetComponent<Hud>()->panel = nullptr;
  for (const std::string& line : AllPathLines()) {
    const std::string message = Line(With(line, "Hud.panel"));
    EXPECT_NE(message.find("Hud.panel refers to no live object"), std::string::npos) << line << ": " << message;
  }
}

TEST_F(PathForms, ABadFormIsRefusedBeforeTheRunInEveryModule) {
  struct Case {
    const char* path;
    const char* problem;
  };
  const Case cases[] = {
      {"Hud.nothing", "Hud has no object or component field 'nothing'"},
      {"Canvas//Panel", "'Canvas//Panel' has an empty step between slashes"},
      {"Canvas/", "'Canvas/' has an empty step between slashes"},
  };
  for (const Case& c : cases)
    for (const std::string& line : AllPathLines()) {
      const std::string message = Line(With(line, c.path));
      EXPECT_EQ(message.rfind("check: ", 0), 0u) << line << " with " << c.path << ": " << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << line << " with " << c.path << ": " << message;
    }
  for (const std::string& line : kTargetLines) {
    EXPECT_EQ(Line(With(line, "Hud.nothing:Gauge")).rfind("check: ", 0), 0u) << line;
    EXPECT_EQ(Line(With(line, "Nope")).rfind("check: no component type 'Nope'", 0), 0u) << line;
  }
}

// A line with a word too few or too many reads the same before the run, whichever
// module's command it is.
TEST_F(PathForms, AWrongCountReadsTheSameInEveryModule) {
  const std::vector<std::string> lines = {
      "expect object",      "move Panel 1",        "expect field Gauge.level ==", "call",
      "press",              "expect text Panel ==", "expect colour Panel 1 1",     "expect slider Panel ==",
      "expect focus",       "expect toast",        "stick 0",                     "key space",
      "expect anim Panel",  "expect sound",        "expect playing Panel",        "expect score",
  };
  for (const std::string& line : lines) EXPECT_EQ(Line(line), "check: wrong number of words") << line;
  EXPECT_EQ(Line("games signin").rfind("check: wrong number of words", 0), 0u);
}

}  // namespace
}  // namespace sf::test
