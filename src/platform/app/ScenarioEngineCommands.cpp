/*
 * Registers the scenario commands that work on the engine as a whole: scenes, frames, the random
 * seed, the store, flags, the log and restarts. Each command pairs a check, which returns a
 * problem text or an empty string, with a run function that does the work. The runner calls the
 * checks for the whole script before it runs the first step, so the run functions parse the same
 * words again and dereference the result without testing it. A check must therefore refuse
 * whatever its run function cannot parse. Steps share the engine behind the context, the
 * process-wide store and the flag registry, so their order in the script matters.
 */
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/app/Engine.h"
#include "platform/app/ScenarioBuiltins.h"
#include "platform/core/Flags.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/StoreFormat.h"

namespace sf::app::detail {

namespace {

// A day of game time: far beyond any test, and its frames fit an int.
constexpr float kMaxWaitSeconds = 86400.0f;

using Outcome = CommandResult;

// The minimum is inclusive: with min 0, '0' passes and '-1' gives "'-1' is below 0". A quoted word
// is refused even when it holds digits, because quotes mark text. After an empty result, ParseInt
// on the same word holds a value, which the run functions count on.
std::string CheckInt(const ScenarioArgs& args, std::size_t i, int min) {
  const auto v = args.Quoted(i) ? std::nullopt : ParseInt(args.Text(i));
  if (!v) return "'" + args.Text(i) + "' is not a whole number";
  if (*v < min) return "'" + args.Text(i) + "' is below " + std::to_string(min);
  return {};
}

// Seeds are unsigned and 64 bits wide, so they are read apart from the int arguments that CheckInt
// handles.
std::optional<std::uint64_t> ParseSeed(const std::string& text) { return scenario::ParseUnsigned(text); }

// Looks the name up in the world as it is while the script is being checked. On a miss the message
// lists the known names, as in "no scene named 'x' (scenes: a, b)", or "none" when there are none,
// so a typo can be corrected from the report alone.
std::string CheckScene(ScenarioContext& c, const ScenarioArgs& args, std::size_t i) {
  if (c.GetWorld().Scenes().Find(args.Text(i))) return {};
  std::string known;
  for (const std::string& name : c.GetWorld().Scenes().Names()) known += (known.empty() ? "" : ", ") + name;
  return "no scene named '" + args.Text(i) + "' (scenes: " + (known.empty() ? "none" : known) + ")";
}

// The flag's present value decides which kind is allowed. The two variant indexes must be equal,
// so an int is not widened for a flag that holds a float. This is stricter than the check on
// component fields, which takes either kind of number.
std::string CheckFlag(const ScenarioArgs& args, std::size_t nameAt, std::size_t valueAt) {
  const auto current = FlagRegistry::Instance().Get(args.Text(nameAt));
  if (!current) return "no flag named '" + args.Text(nameAt) + "'";
  const auto value = ParseValue(args.Word(valueAt));
  // ParseValue only says that it failed; CheckValue is called for the words that explain why.
  if (!value) return CheckValue(args, valueAt);
  if (value->index() != current->index())
    return "flag '" + args.Text(nameAt) + "' holds " + std::string(KindName(*current)) + ", not " +
           std::string(KindName(*value));
  return {};
}

// Frames by themselves cannot fail. The error comes from the restart that follows when the game
// quits during one of them. Malformed ends the script at once, since later steps would have no
// running game to act on.
CommandResult RunFrames(ScenarioContext& c, int frames) {
  std::string error;
  if (!c.RunFrames(frames, error)) return Outcome::Malformed("the game could not start again: " + error);
  return Outcome::Ok();
}

// Shared by `kill` and `quit`, which differ only in the ending they pass. A restart that fails
// ends the script, as it does in RunFrames.
CommandResult Restart(ScenarioContext& c, Engine::Ending ending) {
  std::string error;
  if (!EngineOf(c).Restart(ending, error)) return Outcome::Malformed("the game could not start again: " + error);
  return Outcome::Ok();
}

}  // namespace

// Each AddCommand call below enters EnsureBuiltins again, which returns at once because its flag
// is set before this function is called. A name may have two words, such as "set store"; argument
// 0 is then the first word after the whole name.
void AddEngineCommands() {
  ScenarioRunner::AddCommand(
      "scene", {"scene NAME",
                [](ScenarioContext& c, const ScenarioArgs& a) {
                  // The count is tested first because the tests after it read arguments by index.
                  if (auto e = CheckCount(a, 1, 1); !e.empty()) return e;
                  return CheckScene(c, a, 0);
                },
                [](ScenarioContext& c, const ScenarioArgs& a) {
                  // The check has found the name, but loading can still fail. Later steps would
                  // then run against the wrong scene, so the script ends here instead of counting
                  // one failure.
                  std::string error;
                  if (!EngineOf(c).LoadScene(a.Text(0), error)) return Outcome::Malformed(error);
                  return Outcome::Ok();
                }});

  ScenarioRunner::AddCommand(
      "wait", {"wait SECONDS",
               [](ScenarioContext&, const ScenarioArgs& a) -> std::string {
                 if (auto e = CheckCount(a, 1, 1); !e.empty()) return e;
                 const auto s = a.Quoted(0) ? std::nullopt : ParseFloat(a.Text(0));
                 if (!s || *s < 0.0f) return "'" + a.Text(0) + "' is not a number of seconds (0 or more)";
                 // A longer wait could not run in full (its frame count would not fit an int).
                 if (*s > kMaxWaitSeconds)
                   return "'" + a.Text(0) + "' is longer than a scenario may wait (at most " +
                          std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds)";
                 return {};
               },
               [](ScenarioContext& c, const ScenarioArgs& a) {
                 const float seconds = *ParseFloat(a.Text(0));
                 // Rounds to the nearest whole frame: a time worth 2.4 frames runs 2, one worth
                 // 2.5 runs 3, and anything under half a frame runs none. The limit in the check
                 // keeps the result within an int.
                 return RunFrames(c, static_cast<int>(std::lround(seconds / kFrameSeconds)));
               }});

  ScenarioRunner::AddCommand("frames", {"frames N",
                                        [](ScenarioContext&, const ScenarioArgs& a) {
                                          if (auto e = CheckCount(a, 1, 1); !e.empty()) return e;
                                          // Zero is allowed and runs nothing; a negative count is
                                          // refused.
                                          return CheckInt(a, 0, 0);
                                        },
                                        [](ScenarioContext& c, const ScenarioArgs& a) {
                                          return RunFrames(c, *ParseInt(a.Text(0)));
                                        }});

  ScenarioRunner::AddCommand("seed", {"seed N",
                                      [](ScenarioContext&, const ScenarioArgs& a) -> std::string {
                                        if (auto e = CheckCount(a, 1, 1); !e.empty()) return e;
                                        if (!ParseSeed(a.Text(0))) return "'" + a.Text(0) + "' is not a seed (0 or more)";
                                        return {};
                                      },
                                      [](ScenarioContext&, const ScenarioArgs& a) {
                                        // Takes effect at this point of the script, so a `seed`
                                        // placed after a `wait` cannot change the frames that have
                                        // already run.
                                        random::Seed(*ParseSeed(a.Text(0)));
                                        return Outcome::Ok();
                                      }});

  ScenarioRunner::AddCommand("set store", {"set store KEY INT",
                                           [](ScenarioContext&, const ScenarioArgs& a) {
                                             if (auto e = CheckCount(a, 2, 2); !e.empty()) return e;
                                             // Refused before the run, as the store would refuse it.
                                             if (!store::IsValidUtf8(a.Text(0)))
                                               return std::string("the key is not valid UTF-8 text");
                                             // With the lowest int as minimum the range test can
                                             // never fail, so negative values are accepted and
                                             // only the form of the number is checked.
                                             return CheckInt(a, 1, std::numeric_limits<int>::min());
                                           },
                                           [](ScenarioContext&, const ScenarioArgs& a) {
                                             store::Get().SetInt(a.Text(0), *ParseInt(a.Text(1)));
                                             return Outcome::Ok();
                                           }});

  // `expect store` and `expect stored` take the same three words, KEY OP INT, and share this
  // check; they differ only in where they read the value.
  const auto checkStoreExpect = [](ScenarioContext&, const ScenarioArgs& a) {
    if (auto e = CheckCount(a, 3, 3); !e.empty()) return e;
    if (auto e = CheckComparison(a, 1); !e.empty()) return e;
    return CheckInt(a, 2, std::numeric_limits<int>::min());
  };
  ScenarioRunner::AddCommand("expect store", {"expect store KEY OP INT", checkStoreExpect,
                                              [](ScenarioContext&, const ScenarioArgs& a) {
                                                // The 0 is the fallback for a key the store does not
                                                // hold, so `expect store KEY == 0` also passes for a
                                                // key that was never set.
                                                const int value = store::Get().GetInt(a.Text(0), 0);
                                                return Expect("store " + a.Text(0), value, a.Text(1), *ParseInt(a.Text(2)));
                                              }});
  ScenarioRunner::AddCommand(
      "expect stored", {"expect stored KEY OP INT", checkStoreExpect, [](ScenarioContext& c, const ScenarioArgs& a) {
                          // Reads the file instead of the live store, so a script can tell a value
                          // that was saved from one that was only set.
                          const std::string& path = EngineOf(c).StorePath();
                          const std::string what = "stored " + a.Text(0);
                          // No path, no file and no such key all leave 0 here, to match the
                          // fallback of `expect store`.
                          int value = 0;
                          std::error_code ec;
                          // The error_code overload does not throw; if the path cannot be queried
                          // it returns false, which counts as no file.
                          if (!path.empty() && std::filesystem::exists(path, ec)) {
                            std::string error;
                            const auto saved = ProgressStore::ReadFile(path, &error);
                            // A file that exists but cannot be read is a failure in its own right.
                            // Treating it as 0 would let `== 0` pass on a damaged file.
                            if (!saved)
                              return Outcome::Failed("expected " + what + " " + a.Text(1) + " " + a.Text(2) +
                                                     ", got an unreadable file: " + error);
                            const auto it = saved->find(a.Text(0));
                            if (it != saved->end()) value = it->second;
                          }
                          return Expect(what, value, a.Text(1), *ParseInt(a.Text(2)));
                        }});

  ScenarioRunner::AddCommand("set flag", {"set flag Owner.Name VALUE",
                                          [](ScenarioContext&, const ScenarioArgs& a) {
                                            if (auto e = CheckCount(a, 2, 2); !e.empty()) return e;
                                            return CheckFlag(a, 0, 1);
                                          },
                                          [](ScenarioContext&, const ScenarioArgs& a) {
                                            // CheckFlag has compared the kinds, so the value is of
                                            // the same alternative that the flag held when the
                                            // script was checked.
                                            FlagRegistry::Instance().Set(a.Text(0), *ParseValue(a.Word(1)));
                                            return Outcome::Ok();
                                          }});
  ScenarioRunner::AddCommand("expect flag", {"expect flag Owner.Name OP VALUE",
                                             [](ScenarioContext&, const ScenarioArgs& a) {
                                               if (auto e = CheckCount(a, 3, 3); !e.empty()) return e;
                                               if (auto e = CheckComparison(a, 1); !e.empty()) return e;
                                               return CheckFlag(a, 0, 2);
                                             },
                                             [](ScenarioContext&, const ScenarioArgs& a) {
                                               // Dereferenced without a test because the check
                                               // found the flag; this relies on flags staying
                                               // registered while the script runs.
                                               const Value value = *FlagRegistry::Instance().Get(a.Text(0));
                                               return Expect("flag " + a.Text(0), value, a.Text(1), *ParseValue(a.Word(2)));
                                             }});

  ScenarioRunner::AddCommand("expect scene", {"expect scene NAME",
                                              [](ScenarioContext& c, const ScenarioArgs& a) {
                                                if (auto e = CheckCount(a, 1, 1); !e.empty()) return e;
                                                // A misspelt scene name is reported as a mistake in
                                                // the script, not as a failed expectation in the
                                                // middle of the run.
                                                return CheckScene(c, a, 0);
                                              },
                                              [](ScenarioContext& c, const ScenarioArgs& a) {
                                                return Expect("scene", c.GetWorld().ActiveSceneName(), "==", a.Text(0));
                                              }});

  ScenarioRunner::AddCommand("expect log", {"expect log \"TEXT\"",
                                            [](ScenarioContext&, const ScenarioArgs& a) -> std::string {
                                              if (auto e = CheckCount(a, 1, 1); !e.empty()) return e;
                                              // Even a single bare word is refused.
                                              if (!a.Quoted(0)) return "the text must be in double quotes";
                                              return {};
                                            },
                                            [](ScenarioContext&, const ScenarioArgs& a) {
                                              // Searches all that the history holds, not just
                                              // lines written since the last step, and removes
                                              // nothing. One line can satisfy several
                                              // expectations, and a line from before the previous
                                              // step still counts.
                                              for (const std::string& line : log::History())
                                                if (line.find(a.Text(0)) != std::string::npos) return Outcome::Ok();
                                              return Outcome::Failed("expected a log line containing \"" + a.Text(0) +
                                                                     "\", got none");
                                            }});

  const auto noWords = [](ScenarioContext&, const ScenarioArgs& a) { return CheckCount(a, 0, 0); };
  // The game itself asked to quit (an Exit button) since the last `expect quit`; the run
  // went on as after `quit`.
  ScenarioRunner::AddCommand("expect quit", {"expect quit", noWords, [](ScenarioContext& c, const ScenarioArgs&) {
                                               // The count grows in EngineContext::RunFrames. Any
                                               // number above zero passes, so two quits need only
                                               // one `expect quit`. The `quit` and `kill` commands
                                               // restart the engine directly and do not add to it.
                                               const int quits = c.TakeGameQuits();
                                               if (quits > 0) return Outcome::Ok();
                                               return Outcome::Failed("expected the game to quit, got no quit");
                                             }});
  // Ends the game as a crash and starts it again; the steps that follow run in the restarted game.
  ScenarioRunner::AddCommand("kill", {"kill", noWords, [](ScenarioContext& c, const ScenarioArgs&) {
                                        return Restart(c, Engine::Ending::Crash);
                                      }});
  // Uses the same ending as when the game itself asks to quit during a frame.
  ScenarioRunner::AddCommand("quit", {"quit", noWords, [](ScenarioContext& c, const ScenarioArgs&) {
                                        return Restart(c, Engine::Ending::Orderly);
                                      }});
}

}  // namespace sf::app::detail
