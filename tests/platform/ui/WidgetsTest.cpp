/*
 * Checks widget data and button bindings without any pointer input. Sliders are tested as bare
 * objects, and the registered type descriptions are compared with fixed lists of field names. The
 * binding tests call Press or RunBinding directly, which runs the operation at once, so Calls can
 * be read without a frame. The show and hide lists apply even when the operation cannot run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixtures.h"
#include "platform/ui/ButtonBinding.h"

namespace sf::test {
namespace {

TEST(Slider, FractionStaysInsideZeroToOne) {
  struct Case {
    float min, max, value, fraction;
  };
  // NaN compares false with everything, so it can slip through a clamp built from comparisons; the
  // expected fraction for it is 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Limits may be reversed: from 20 to 10, the value 12 gives (12 - 20) / (10 - 20) = 0.8. With
  // both limits at 5 there is no width to divide by, so the value 5 counts as full and 4.9 as
  // empty.
  const Case cases[] = {
      {0, 1, 0.25f, 0.25f}, {0, 1, -3, 0}, {0, 1, 7, 1},   {10, 20, 15, 0.5f}, {-5, 5, 0, 0.5f},
      {20, 10, 12, 0.8f},   {5, 5, 5, 1},  {5, 5, 4.9f, 0}, {0, 1, nan, 0},
  };
  for (const Case& c : cases) {
    Slider s;
    s.minValue = c.min;
    s.maxValue = c.max;
    s.value = c.value;
    EXPECT_NEAR(s.Fraction(), c.fraction, 1e-6f) << c.min << ".." << c.max << " at " << c.value;
  }
}

// Scene files name fields by these code names; a field left out of Describe cannot be
// set from a scene.
TEST(Widgets, DescribeEveryTuningFieldByItsCodeName) {
  // Needed here because this test builds no UiWorld. The registry is shared by the whole process
  // and every UiWorld registers again, so repeated calls must do no harm.
  ui::RegisterComponents();
  struct Case {
    const char* type;
    std::vector<std::string> fields;
  };
  // Names are compared as whole lists, so adding, removing or reordering a described field fails
  // the test until its row follows. Run-time state such as Button's held is not among them.
  const Case cases[] = {
      {"UiRect", {"anchor", "offset", "size", "pivot", "order"}},
      {"Label", {"text", "colour", "fontSize", "align", "bold", "outline"}},
      {"Image", {"sprite", "colour", "preserveAspect"}},
      {"Slider", {"minValue", "maxValue", "value", "fillColour", "backColour"}},
      {"Panel", {"colour", "cornerRadius", "modal"}},
      {"Button",
       {"interactable", "target", "component", "method", "intArg", "stringArg", "show", "hide", "key", "gamepad",
        "actions", "pressedTint", "defaultFocus"}},
  };
  for (const Case& c : cases) {
    const TypeInfo* info = ComponentRegistry::Instance().Find(c.type);
    // An ASSERT rather than an EXPECT, because info is dereferenced next; it also ends the test
    // before the later lookup of Button could give null.
    ASSERT_NE(info, nullptr) << c.type;
    std::vector<std::string> names;
    for (const auto& f : info->fields) names.push_back(f.name);
    EXPECT_EQ(names, c.fields) << c.type;
  }
  const TypeInfo* button = ComponentRegistry::Instance().Find("Button");
  // The flag tells a list of values from a single one: show holds several objects, target refers
  // to one.
  EXPECT_TRUE(button->FindField("show")->isList);
  EXPECT_EQ(button->FindField("target")->type, FieldType::Object);
}

TEST(ButtonBinding, PassesTheArgumentTheOperationTakes) {
  struct Case {
    const char* method;
    const char* expected;
  };
  const Case cases[] = {{"Ping", "Ping"}, {"Add", "Add:7"}, {"Say", "Say:hello"}};
  for (const Case& c : cases) {
    UiWorld w;
    Button& b = w.MakeButton("B", {0, 0, 10, 10});
    w.Bind(b, c.method);
    // Both arguments are set in every case, so the result shows that the method's own kind picks
    // between them; Ping ignores both.
    b.intArg = 7;
    b.stringArg = "hello";
    b.Press();
    EXPECT_EQ(w.Calls(), std::vector<std::string>{c.expected}) << c.method;
  }
}

TEST(ButtonBinding, ArgumentOverrideReplacesTheBoundOne) {
  UiWorld w;
  Button& b = w.MakeButton("B", {0, 0, 10, 10});
  w.Bind(b, "Add");
  b.intArg = 1;
  // The override has to be of the kind the method takes: an int for Add, a string for Say. The
  // bound intArg of 1 must not show up in the calls.
  ui::RunBinding(b, Value{42});
  w.Bind(b, "Say");
  ui::RunBinding(b, Value{std::string("other")});
  EXPECT_EQ(w.Calls(), (std::vector<std::string>{"Add:42", "Say:other"}));
}

TEST(ButtonBinding, ShowAndHideListsApplyAfterTheOperation) {
  UiWorld w;
  GameObject& menu = w.world.CreateObject("Menu");
  GameObject& options = w.world.CreateObject("Options");
  GameObject& child = w.world.CreateObject("Child", &options);
  options.SetActive(false);
  Button& b = w.MakeButton("B", {0, 0, 10, 10});
  b.show = {&options};
  b.hide = {&menu};
  b.Press();
  EXPECT_TRUE(options.ActiveSelf());
  // Child was never switched off itself; it was inactive only through its parent, so showing
  // Options is enough to bring it back.
  EXPECT_TRUE(child.ActiveInHierarchy());
  EXPECT_FALSE(menu.ActiveSelf());
  EXPECT_EQ(w.Calls(), std::vector<std::string>{"Ping"});

  // A button with only lists and no operation is a plain navigation button.
  Button& back = w.MakeButton("Back", {0, 0, 10, 10});
  // MakeButton bound Ping, so both names are emptied to leave no operation. The target stays set,
  // and that alone must not count as a broken binding.
  back.method.clear();
  back.component.clear();
  back.show = {&menu};
  back.hide = {&options};
  back.Press();
  EXPECT_TRUE(menu.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The UiWorld constructor clears the history, so an empty log proves that neither press reported
  // anything.
  EXPECT_TRUE(log::History().empty());
}

TEST(ButtonBinding, BrokenBindingIsLoggedAndTheListsStillApply) {
  struct Case {
    const char* component;
    const char* method;
    bool target;
    const char* logged;
  };
  const Case cases[] = {
      {"Target", "Explode", true, "no operation 'Explode'"},
      {"Missing", "Ping", true, "no component 'Missing'"},
      {"Target", "Ping", false, "no live target"},
  };
  for (const Case& c : cases) {
    // A new world for each case also clears the log, so a message left by an earlier case cannot
    // satisfy LogMentions.
    UiWorld w;
    GameObject& panel = w.world.CreateObject("Panel");
    Button& b = w.MakeButton("B", {0, 0, 10, 10});
    w.Bind(b, c.method, c.component);
    // Has to follow Bind, which sets the target again.
    if (!c.target) b.target = nullptr;
    b.hide = {&panel};
    b.Press();
    EXPECT_TRUE(w.Calls().empty()) << c.logged;
    EXPECT_TRUE(LogMentions(c.logged)) << c.logged;
    // The message also names the button, so a faulty binding can be traced to its object.
    EXPECT_TRUE(LogMentions("button 'B'")) << c.logged;
    EXPECT_FALSE(panel.ActiveSelf()) << c.logged;
  }
}

TEST(ButtonBinding, ParseArgumentChecksTheKind) {
  struct Case {
    MethodInfo::Arg kind;
    const char* text;
    bool ok;
    // Compared only in rows where ok is true; the zeros in the other rows are fillers.
    Value value;
  };
  // The whole text has to be an int, so "1.5" and the empty text fail, and 99999999999 is refused
  // because it exceeds the 32-bit maximum of 2147483647. A string keeps its blanks, and a method
  // without an argument accepts no text at all.
  const Case cases[] = {
      {MethodInfo::Arg::Int, "12", true, 12},          {MethodInfo::Arg::Int, "-3", true, -3},
      {MethodInfo::Arg::Int, "1.5", false, 0},         {MethodInfo::Arg::Int, "x", false, 0},
      {MethodInfo::Arg::Int, "", false, 0},            {MethodInfo::Arg::Int, "99999999999", false, 0},
      {MethodInfo::Arg::String, "a b", true, std::string("a b")},
      {MethodInfo::Arg::None, "1", false, 0},
  };
  for (const Case& c : cases) {
    Value out;
    std::string error;
    EXPECT_EQ(ui::ParseArgument(c.kind, c.text, out, error), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(out, c.value) << c.text;
    else EXPECT_FALSE(error.empty()) << c.text;
  }
}

}  // namespace
}  // namespace sf::test
