/*
 * Takes scenario text through three stages and pins what each accepts: SplitScenario cuts it into
 * numbered lines of words, the Parse functions turn one word into a typed value, and CompareValues
 * sets two values against each other. The quoted flag a word gets in the first stage decides in
 * the second whether it is text or a number. Refusals are results too: a problem with its line
 * number when splitting, nullopt when parsing or comparing. The tests need no world and share no
 * state.
 */
#include <gtest/gtest.h>

#include "platform/scenario/Script.h"

namespace sf::scenario {
namespace {

// Puts quoted words in angle brackets, so one string comparison checks both the text and the
// quoted flag. An empty quoted word shows as <>, which proves it was kept and not dropped.
std::vector<std::string> Texts(const ScenarioLine& line) {
  std::vector<std::string> out;
  for (const ScenarioWord& w : line.words) out.push_back(w.quoted ? "<" + w.text + ">" : w.text);
  return out;
}

TEST(ScenarioScript, SplitsWordsQuotesAndComments) {
  // Numbers count source lines from 1, comments and blanks included: the scene line is third, so
  // its number is 3 although it is lines[0]. The tab before and the carriage return after the
  // fourth line must not end up in a word.
  const std::string script =
      "# a comment line\n"
      "\n"
      "scene Sandbox   # trailing comment\n"
      "\texpect log \"a # inside\"\r\n"
      "expect field Label.text == \"say \\\"hi\\\" \\\\ bye\"\n"
      "expect field Label.text == \"\"\n"
      "expect count Food(Clone) >= 2";
  std::vector<ScenarioLine> lines;
  std::vector<ScenarioProblem> problems;
  ASSERT_TRUE(SplitScenario(script, lines, problems));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(Texts(lines[0]), (std::vector<std::string>{"scene", "Sandbox"}));
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(Texts(lines[1]), (std::vector<std::string>{"expect", "log", "<a # inside>"}));
  // Once C++ has read the literal, the script holds a backslash before each inner quote and a
  // doubled backslash. Splitting removes one level more, leaving plain quotes and a single
  // backslash.
  EXPECT_EQ(Texts(lines[2]).back(), "<say \"hi\" \\ bye>");
  EXPECT_EQ(Texts(lines[3]).back(), "<>");
  EXPECT_EQ(lines[4].number, 7);
  EXPECT_EQ(Texts(lines[4]), (std::vector<std::string>{"expect", "count", "Food(Clone)", ">=", "2"}));
}

TEST(ScenarioScript, ReportsEveryBadLineByNumber) {
  const std::string script =
      "wait 1\n"
      "expect log \"never closed\n"
      "expect log \"bad \\n escape\"\n"
      "expect log \"glued\"text\n"
      "expect log half\"quoted\"\n"
      "frames 2\n";
  std::vector<ScenarioLine> lines;
  std::vector<ScenarioProblem> problems;
  EXPECT_FALSE(SplitScenario(script, lines, problems));
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_NE(problems[0].message.find("unterminated"), std::string::npos);
  EXPECT_EQ(problems[1].line, 3);
  EXPECT_NE(problems[1].message.find("escape"), std::string::npos);
  EXPECT_EQ(problems[2].line, 4);
  EXPECT_EQ(problems[3].line, 5);
  // The good lines around the bad ones are still read.
  ASSERT_EQ(lines.size(), 2u);
  // A refused line still counts: the second good line is the sixth of the script, and keeps that
  // number.
  EXPECT_EQ(lines[1].number, 6);
}

TEST(ScenarioScript, ParsesValuesStrictly) {
  struct Case {
    ScenarioWord word;
    std::optional<Value> expected;
  };
  // The expected kind matters as much as the number: 12 must come back as an int, 0.5 as a float,
  // and a quoted 12 as text.
  const Case cases[] = {
      {{"12", false}, Value{12}},
      {{"-3", false}, Value{-3}},
      {{"+7", false}, Value{7}},
      {{"0.5", false}, Value{0.5f}},
      {{"2e-3", false}, Value{0.002f}},
      {{"true", false}, Value{true}},
      {{"false", false}, Value{false}},
      {{"12", true}, Value{std::string("12")}},
      {{"true", true}, Value{std::string("true")}},
      {{"hello", false}, std::nullopt},  // a string without quotes is refused
      {{"1.5x", false}, std::nullopt},
      {{"inf", false}, std::nullopt},
      {{"nan", false}, std::nullopt},
      {{"", false}, std::nullopt},
      {{"99999999999", false}, Value{1e11f}},  // too big for an int: a float
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word.text + (c.word.quoted ? " (quoted)" : ""));
    EXPECT_EQ(ParseValue(c.word), c.expected);
  }
  // One past the largest 32-bit int. ParseInt refuses it, where ParseValue turns a number too big
  // for an int into a float.
  EXPECT_EQ(ParseInt("2147483648"), std::nullopt);
  EXPECT_EQ(ParseInt("1.0"), std::nullopt);
  // The wider whole numbers: scores and seeds.
  EXPECT_EQ(ParseLong("+9000000000"), 9000000000LL);
  EXPECT_EQ(ParseLong("-3"), -3);
  EXPECT_EQ(ParseLong("3x"), std::nullopt);
  EXPECT_EQ(ParseUnsigned("18446744073709551615"), 18446744073709551615ULL);
  // One past the largest 64-bit value must be refused, not wrapped to 0; likewise -1 below must
  // not wrap to the maximum.
  EXPECT_EQ(ParseUnsigned("18446744073709551616"), std::nullopt);
  EXPECT_EQ(ParseUnsigned("-1"), std::nullopt);
  EXPECT_EQ(ParseUnsigned(""), std::nullopt);
}

TEST(ScenarioScript, ComparesByKind) {
  struct Case {
    Value actual;
    const char* op;
    Value expected;
    std::optional<bool> result;
  };
  // The tolerance is relative: 1000.05 against 1000 is off by 0.05 and passes, while 1.001 against
  // 1 is off by only 0.001 and fails. The ordering operators use it too, so two values that count
  // as equal are never less than each other.
  const Case cases[] = {
      {3, "==", 3, true},
      {3, "!=", 3, false},
      {3, "<", 4, true},
      {4, "<=", 4, true},
      {5, ">", 4, true},
      {4, ">=", 5, false},
      {0.1f + 0.2f, "==", 0.3f, true},     // float noise is tolerated
      {1.00005f, "==", 1, true},           // an int against a float compares as numbers
      {1.001f, "==", 1, false},
      {1000.05f, "==", 1000.0f, true},     // the tolerance grows with the value
      {0.99999f, "<", 1.0f, false},        // within tolerance is not less
      {0.99999f, "<=", 1.0f, true},
      {2.0f, ">", 1, true},
      {true, "==", true, true},
      {true, "!=", false, true},
      {true, "<", false, std::nullopt},    // bools are not ordered
      {std::string("a"), "==", std::string("a"), true},
      {std::string("a"), "!=", std::string("b"), true},
      {std::string("a"), "<", std::string("b"), std::nullopt},
      {std::string("1"), "==", 1, std::nullopt},  // kinds do not mix
      {true, "==", 1, std::nullopt},
      {1, "=", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ValueToString(c.actual) + " " + c.op + " " + ValueToString(c.expected));
    // nullopt means the question makes no sense, as with mixed kinds or an unknown operator, and
    // must stay distinct from a comparison that is false.
    EXPECT_EQ(CompareValues(c.actual, c.op, c.expected), c.result);
  }
}

}  // namespace
}  // namespace sf::scenario
