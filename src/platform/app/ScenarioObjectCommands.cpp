/*
 * Registers the scenario commands that find, inspect and change objects and their components.
 * Names are resolved in two stages: the checks settle component types, fields and methods from the
 * registry, since the object may not exist yet, and the run functions then look up the live object
 * in the world. Steps that act, such as `move` or `set field`, abort the script when their target
 * is missing, because later steps build on them. Expectations that need a missing object only
 * fail, and the script goes on.
 */
#include <cmath>

#include "platform/app/ScenarioBuiltins.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace sf::app::detail {

namespace {

using Outcome = CommandResult;
using scenario::FindComponentAt;
using scenario::FindObjectAt;
using scenario::SplitMember;
using scenario::TargetType;

// Declared ahead because CheckField uses it before its definition further down.
std::string WithArticle(FieldType type);

// A number in quotes counts as text and is refused. Once this returns an empty string, Number may
// be called on the same word.
std::string CheckNumber(const ScenarioArgs& a, std::size_t i) {
  if (!a.Quoted(i) && ParseFloat(a.Text(i))) return {};
  return "'" + a.Text(i) + "' is not a number";
}

// No world is passed in, so this judges only the path's text; whether the object exists is found
// out when the step runs.
std::string CheckPath(const ScenarioArgs& a, std::size_t i) { return scenario::CheckPath(a.Text(i)); }

// Only for words that CheckNumber has accepted: the optional is dereferenced without a test.
float Number(const ScenarioArgs& a, std::size_t i) { return *ParseFloat(a.Text(i)); }

// As far as a scene file may place an object: a float that fits (3e38) still
// overflows to infinity in the physics.
constexpr float kMaxPlace = 1e6f;

// Used for coordinates that are handed to the world. CheckNumber must come first because Number
// dereferences the parsed value. The limit is inclusive: 1000000 and -1000000 pass.
std::string CheckPlace(const ScenarioArgs& a, std::size_t i) {
  if (auto e = CheckNumber(a, i); !e.empty()) return e;
  if (std::fabs(Number(a, i)) > kMaxPlace)
    return "'" + a.Text(i) + "' is farther than a scene reaches (at most 1000000 either way)";
  return {};
}

/// The registered type of "TARGET.member" and the member's name, or a problem.
std::string CheckMember(const ScenarioArgs& a, std::size_t i, const TypeInfo*& type, std::string& member) {
  std::string_view target, name;
  if (!SplitMember(a.Text(i), target, name)) return "'" + a.Text(i) + "' is not TARGET.member";
  if (auto e = scenario::CheckTarget(target); !e.empty()) return e;
  // Callers use the type with no null test, relying on CheckTarget having accepted the target just
  // above.
  type = ComponentRegistry::Instance().Find(TargetType(target));
  // Copied into a string of its own because `name` is only a view.
  member = std::string(name);
  return {};
}

/// The kind of value a field reads as in a scenario.
enum class Reads { Bool, Number, Text };

// A list is tested for first: it is compared by its length, so it reads as a number whatever its
// elements are. Without that test a list of strings would be judged as text.
Reads ReadsAs(const FieldInfo& f) {
  if (f.isList) return Reads::Number;
  switch (f.type) {
    case FieldType::Bool: return Reads::Bool;
    case FieldType::Int:
    case FieldType::Float: return Reads::Number;
    // Field types not named above are compared in their text form, so the scenario has to give a
    // string for them.
    default: return Reads::Text;
  }
}

// Number accepts both int and float, so a whole number can be written for a float field and the
// other way round.
bool Fits(Reads reads, const Value& v) {
  switch (reads) {
    case Reads::Bool: return std::holds_alternative<bool>(v);
    case Reads::Number: return std::holds_alternative<int>(v) || std::holds_alternative<float>(v);
    case Reads::Text: return std::holds_alternative<std::string>(v);
  }
  // The switch covers every value of the enum; this gives the function a result on the path after
  // it.
  return false;
}

// Goes from the outside in: the target, then the field, then the form of the value, then its kind,
// so the message names the first thing that is wrong. `valueAt` is 2 for `expect field`, where OP
// stands in between, and 1 for `set field`. The caller may use `field` only when the result is
// empty, as it can be null after a problem.
std::string CheckField(const ScenarioArgs& a, std::size_t i, const FieldInfo*& field, std::size_t valueAt) {
  const TypeInfo* type = nullptr;
  std::string name;
  if (auto e = CheckMember(a, i, type, name); !e.empty()) return e;
  field = type->FindField(name);
  if (!field) return type->name + " has no field '" + name + "'";
  const auto value = ParseValue(a.Word(valueAt));
  if (!value) return CheckValue(a, valueAt);
  // For a list of ints the message says "is an int list (compared by its length)", which explains
  // why a number is wanted there.
  if (!Fits(ReadsAs(*field), *value))
    return type->name + "." + name + " is " + WithArticle(field->type) +
           (field->isList ? " list (compared by its length)" : "") + "; " + FormatValue(*value) + " is " +
           std::string(KindName(*value));
  return {};
}

/// Finds the component of "TARGET.member" at run time.
Component* TargetOf(ScenarioContext& c, const std::string& text, std::string& member, std::string& error) {
  std::string_view target, name;
  // The result is ignored because CheckMember has already split the same text successfully.
  SplitMember(text, target, name);
  member = std::string(name);
  // Looked up anew for each step, since the steps in between may have destroyed or replaced the
  // object. When nothing is found the result is null and `error` says why.
  return FindComponentAt(c.GetWorld(), target, error);
}

// Narrower than what can be read: lists and the field types that fall to the default can be
// compared with `expect field` but not set. Sprite and Sound fields are given as strings, which is
// how ReadsAs classes them.
bool Settable(const FieldInfo& f) {
  if (f.isList) return false;
  switch (f.type) {
    case FieldType::Bool:
    case FieldType::Int:
    case FieldType::Float:
    case FieldType::String:
    case FieldType::Sprite:
    case FieldType::Sound: return true;
    default: return false;
  }
}

std::string Format(float v) { return ValueToString(v); }

/// "a vec2", "an int": a field type's name with its article.
std::string WithArticle(FieldType type) {
  const std::string_view name = FieldTypeName(type);
  // Only position 0 means that the name starts with a vowel. In "vec2" the first vowel is at
  // position 1, which gives "a vec2"; in "int" it is at 0, which gives "an int".
  const bool vowel = name.find_first_of("aeiou") == 0;
  return std::string(vowel ? "an " : "a ") + std::string(name);
}

}  // namespace

void AddObjectCommands() {
  // Shared by `expect object` and `expect no object`. It does not ask for the object to exist,
  // because an earlier step may create or remove it.
  const auto onePath = [](ScenarioContext&, const ScenarioArgs& a) {
    if (auto e = CheckCount(a, 1, 1); !e.empty()) return e;
    return CheckPath(a, 0);
  };
  ScenarioRunner::AddCommand("expect object", {"expect object PATH", onePath, [](ScenarioContext& c, const ScenarioArgs& a) {
                                                 std::string error;
                                                 // On a miss the finder's own error becomes the "got"
                                                 // half of the message.
                                                 if (FindObjectAt(c.GetWorld(), a.Text(0), error)) return Outcome::Ok();
                                                 return Outcome::Failed("expected an object '" + a.Text(0) + "', got " + error);
                                               }});
  ScenarioRunner::AddCommand("expect no object",
                             {"expect no object PATH", onePath, [](ScenarioContext& c, const ScenarioArgs& a) {
                                std::string error;
                                if (!FindObjectAt(c.GetWorld(), a.Text(0), error)) return Outcome::Ok();
                                // Counted only to word the failure: 3 gives "3 of them", and
                                // anything not above 1 gives "one".
                                const int n = c.GetWorld().Count(a.Text(0));
                                return Outcome::Failed("expected no object '" + a.Text(0) + "', got " +
                                                       (n > 1 ? std::to_string(n) + " of them" : std::string("one")));
                              }});

  ScenarioRunner::AddCommand("expect count", {"expect count NAME OP INT",
                                              [](ScenarioContext&, const ScenarioArgs& a) -> std::string {
                                                if (auto e = CheckCount(a, 3, 3); !e.empty()) return e;
                                                if (auto e = CheckComparison(a, 1); !e.empty()) return e;
                                                // Tests only the form, so negative numbers pass as
                                                // well. It is written out here because the engine
                                                // commands' CheckInt sits in an unnamed namespace
                                                // and cannot be reached from this code.
                                                if (a.Quoted(2) || !ParseInt(a.Text(2))) return "'" + a.Text(2) + "' is not a whole number";
                                                return {};
                                              },
                                              [](ScenarioContext& c, const ScenarioArgs& a) {
                                                // No object has to be found first, so a count of 0
                                                // is an ordinary value to compare, and `expect count
                                                // NAME == 0` is a way to ask for none.
                                                return Expect("count of '" + a.Text(0) + "'", c.GetWorld().Count(a.Text(0)),
                                                              a.Text(1), *ParseInt(a.Text(2)));
                                              }});

  ScenarioRunner::AddCommand("expect active", {"expect active PATH BOOL",
                                               [](ScenarioContext&, const ScenarioArgs& a) -> std::string {
                                                 if (auto e = CheckCount(a, 2, 2); !e.empty()) return e;
                                                 if (auto e = CheckPath(a, 0); !e.empty()) return e;
                                                 if (a.Quoted(1) || !ParseBool(a.Text(1))) return "'" + a.Text(1) + "' is not true or false";
                                                 return {};
                                               },
                                               [](ScenarioContext& c, const ScenarioArgs& a) {
                                                 const bool wanted = *ParseBool(a.Text(1));
                                                 std::string error;
                                                 GameObject* o = FindObjectAt(c.GetWorld(), a.Text(0), error);
                                                 // A missing object fails even when `false` is
                                                 // wanted: being absent does not count as being
                                                 // inactive.
                                                 if (!o)
                                                   return Outcome::Failed("expected " + a.Text(0) + " active " + a.Text(1) +
                                                                          ", got " + error);
                                                 return Expect(a.Text(0) + " active", o->ActiveInHierarchy(), "==", wanted);
                                               }});

  ScenarioRunner::AddCommand("expect field", {"expect field TARGET.field OP VALUE",
                                              [](ScenarioContext&, const ScenarioArgs& a) {
                                                if (auto e = CheckCount(a, 3, 3); !e.empty()) return e;
                                                if (auto e = CheckComparison(a, 1); !e.empty()) return e;
                                                // Filled by CheckField for its own tests; nothing
                                                // here needs it afterwards.
                                                const FieldInfo* field = nullptr;
                                                return CheckField(a, 0, field, 2);
                                              },
                                              [](ScenarioContext& c, const ScenarioArgs& a) {
                                                std::string member, error;
                                                Component* target = TargetOf(c, a.Text(0), member, error);
                                                if (!target)
                                                  return Outcome::Failed("expected " + a.Text(0) + " " + a.Text(1) + " " +
                                                                         a.Text(2) + ", got " + error);
                                                // The field is not tested for null: the check found
                                                // it by the same name on the type registered for
                                                // this target.
                                                const Value actual = target->Info()->FindField(member)->Get(*target);
                                                return Expect(a.Text(0), actual, a.Text(1), *ParseValue(a.Word(2)));
                                              }});

  ScenarioRunner::AddCommand("set field", {"set field TARGET.field VALUE",
                                           [](ScenarioContext&, const ScenarioArgs& a) {
                                             if (auto e = CheckCount(a, 2, 2); !e.empty()) return e;
                                             const FieldInfo* field = nullptr;
                                             if (auto e = CheckField(a, 0, field, 1); !e.empty()) return e;
                                             // Only now is `field` sure to be set, since
                                             // CheckField returned no problem.
                                             if (!Settable(*field))
                                               return a.Text(0) + " (" + WithArticle(field->type) +
                                                      (field->isList ? " list" : "") + ") cannot be set by a scenario";
                                             // What a scene file may not give the field, a scenario may not set.
                                             const Value value = *ParseValue(a.Word(1));
                                             // get_if yields null for the other kinds, so the size
                                             // limit applies only to a value that was parsed as a
                                             // float.
                                             const float* f = std::get_if<float>(&value);
                                             if (f && std::fabs(*f) > kMaxPlace)
                                               return a.Text(0) + ": " + a.Text(1) +
                                                      " is larger than any value a scene needs (at most 1000000 either way)";
                                             // A field may come without a check of its own. It
                                             // runs last, once the kind of the value is known to
                                             // suit the field, and its message is prefixed with
                                             // the field's name.
                                             if (field->check)
                                               if (std::string problem = field->check(value); !problem.empty())
                                                 return a.Text(0) + ": " + problem;
                                             // Spelled out because the lambda has no declared
                                             // return type, and a bare `{}` could not be deduced.
                                             return std::string();
                                           },
                                           [](ScenarioContext& c, const ScenarioArgs& a) {
                                             std::string member, error;
                                             Component* target = TargetOf(c, a.Text(0), member, error);
                                             // Stops the script instead of counting a failure: the
                                             // steps after it expect the new value to be in place.
                                             if (!target) return Outcome::Aborted("set field " + a.Text(0) + ": " + error);
                                             // Fits lets an int through for a float field, so Set
                                             // has to cope with either kind of number.
                                             target->Info()->FindField(member)->Set(*target, *ParseValue(a.Word(1)));
                                             return Outcome::Ok();
                                           }});

  ScenarioRunner::AddCommand(
      "call", {"call TARGET.method [ARG]",
               [](ScenarioContext&, const ScenarioArgs& a) -> std::string {
                 // One word calls without an argument, two with one; which of them is right
                 // depends on the method and is settled below.
                 if (auto e = CheckCount(a, 1, 2); !e.empty()) return e;
                 const TypeInfo* type = nullptr;
                 std::string name;
                 if (auto e = CheckMember(a, 0, type, name); !e.empty()) return e;
                 const MethodInfo* method = type->FindMethod(name);
                 if (!method) return type->name + " has no operation '" + name + "'";
                 const bool hasArg = a.Size() == 2;
                 if (method->arg == MethodInfo::Arg::None && hasArg) return a.Text(0) + " takes no argument";
                 if (method->arg != MethodInfo::Arg::None && !hasArg) return a.Text(0) + " needs an argument";
                 // Only an Int argument has its form tested. A String argument is taken as it
                 // stands, quoted or bare.
                 if (method->arg == MethodInfo::Arg::Int && (a.Quoted(1) || !ParseInt(a.Text(1))))
                   return a.Text(0) + " takes a whole number, not '" + a.Text(1) + "'";
                 return {};
               },
               [](ScenarioContext& c, const ScenarioArgs& a) {
                 std::string member, error;
                 Component* target = TargetOf(c, a.Text(0), member, error);
                 if (!target) return Outcome::Aborted("call " + a.Text(0) + ": " + error);
                 const MethodInfo* method = target->Info()->FindMethod(member);
                 // The method is called with a Value in every case; one that takes no argument
                 // gets this 0.
                 Value arg = 0;
                 if (method->arg == MethodInfo::Arg::Int) arg = *ParseInt(a.Text(1));
                 else if (method->arg == MethodInfo::Arg::String) arg = a.Text(1);
                 method->call(*target, arg);
                 return Outcome::Ok();
               }});

  ScenarioRunner::AddCommand("spawn", {"spawn TEMPLATE X Y",
                                       [](ScenarioContext& c, const ScenarioArgs& a) -> std::string {
                                         if (auto e = CheckCount(a, 3, 3); !e.empty()) return e;
                                         // Checks run before the first step, so the template has
                                         // to be known already when the script starts, not only
                                         // after one of its own `scene` lines.
                                         if (!c.GetWorld().Templates().Find(a.Text(0))) return "no template named '" + a.Text(0) + "'";
                                         if (auto e = CheckPlace(a, 1); !e.empty()) return e;
                                         return CheckPlace(a, 2);
                                       },
                                       [](ScenarioContext& c, const ScenarioArgs& a) {
                                         const Template* t = c.GetWorld().Templates().Find(a.Text(0));
                                         // Looked up a second time because the steps in between
                                         // may have changed which templates exist.
                                         if (!t) return Outcome::Aborted("spawn: no template named '" + a.Text(0) + "'");
                                         c.GetWorld().Instantiate(*t, Vec2{Number(a, 1), Number(a, 2)});
                                         return Outcome::Ok();
                                       }});

  ScenarioRunner::AddCommand("move", {"move PATH X Y",
                                      [](ScenarioContext&, const ScenarioArgs& a) {
                                        if (auto e = CheckCount(a, 3, 3); !e.empty()) return e;
                                        if (auto e = CheckPath(a, 0); !e.empty()) return e;
                                        // The same limit as in `spawn`, since these coordinates
                                        // also go into the world.
                                        if (auto e = CheckPlace(a, 1); !e.empty()) return e;
                                        return CheckPlace(a, 2);
                                      },
                                      [](ScenarioContext& c, const ScenarioArgs& a) {
                                        std::string error;
                                        GameObject* o = FindObjectAt(c.GetWorld(), a.Text(0), error);
                                        if (!o) return Outcome::Aborted("move: " + error);
                                        // Only x and y are given; the command has no word for the
                                        // third coordinate that Position() returns.
                                        o->GetTransform().SetPosition(Vec2{Number(a, 1), Number(a, 2)});
                                        return Outcome::Ok();
                                      }});

  ScenarioRunner::AddCommand(
      "expect position", {"expect position PATH X Y TOL",
                          [](ScenarioContext&, const ScenarioArgs& a) -> std::string {
                            if (auto e = CheckCount(a, 4, 4); !e.empty()) return e;
                            if (auto e = CheckPath(a, 0); !e.empty()) return e;
                            // CheckNumber and not CheckPlace: these values are only compared and
                            // never placed in the world, so they need no limit.
                            for (std::size_t i = 1; i <= 3; ++i)
                              if (auto e = CheckNumber(a, i); !e.empty()) return e;
                            // The distances below are absolute values, so a negative tolerance
                            // could never be met.
                            if (Number(a, 3) < 0.0f) return "the tolerance cannot be negative";
                            return {};
                          },
                          [](ScenarioContext& c, const ScenarioArgs& a) {
                            const float x = Number(a, 1), y = Number(a, 2), tol = Number(a, 3);
                            // Built before the lookup because both failures, a missing object and
                            // a wrong place, start with it.
                            const std::string wanted = "expected " + a.Text(0) + " at (" + Format(x) + ", " + Format(y) +
                                                       ") within " + Format(tol);
                            std::string error;
                            GameObject* o = FindObjectAt(c.GetWorld(), a.Text(0), error);
                            if (!o) return Outcome::Failed(wanted + ", got " + error);
                            const Vec3 p = o->GetTransform().Position();
                            // Each axis is compared by itself, so the tolerance describes a
                            // square, not a circle: with a tolerance of 1, being off by 0.9 on
                            // both axes passes although the distance is about 1.27. A difference
                            // equal to the tolerance passes, z is ignored, and a NaN coordinate
                            // fails.
                            if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol) return Outcome::Ok();
                            return Outcome::Failed(wanted + ", got (" + Format(p.x) + ", " + Format(p.y) + ")");
                          }});
}

}  // namespace sf::app::detail
