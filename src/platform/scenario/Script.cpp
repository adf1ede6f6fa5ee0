/*
 * Turns scenario text into lines of words, and single words into typed values that can be compared
 * and printed. SplitScenario walks the text line by line and passes each piece to SplitLine,
 * collecting either its words or a problem, so one bad line does not hide the problems after it.
 * ParseValue reads a word by trying the narrower parsers in turn, and CompareValues weighs two
 * values. Nothing is kept between calls; a value that cannot be read or compared comes back as an
 * empty optional.
 */
#include "platform/scenario/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sf::scenario {

namespace {

// The carriage return counts as a space so that text with CRLF line ends does not leave one stuck
// to the last word.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// Splits one line; returns an error message or empty.
std::string SplitLine(std::string_view line, std::vector<ScenarioWord>& words) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    // Reached only between words, since the quoted branch consumes its own '#'. A bare word stops
    // at '#' too, so `press#now` yields the word `press` and drops the rest.
    if (c == '#') break;
    ScenarioWord word;
    if (c == '"') {
      // The flag lets an empty string "" survive as a word, and lets ParseValue tell the string
      // "5" from the number 5.
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char q = line[i];
        if (q == '"') {
          closed = true;
          ++i;
          break;
        }
        if (q == '\\') {
          // The length test comes first, so a backslash that ends the line is refused before the
          // character after it is read.
          if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
            return "unknown escape in a quoted string (only \\\" and \\\\ are allowed)";
          word.text += line[i + 1];
          i += 2;
          continue;
        }
        word.text += q;
        ++i;
      }
      if (!closed) return "unterminated quoted string";
      if (i < line.size() && !IsSpace(line[i]) && line[i] != '#')
        return "a quoted string must be followed by a space";
    } else {
      while (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
        if (line[i] == '"') return "a quote inside a word; put the whole string in quotes";
        word.text += line[i];
        ++i;
      }
    }
    words.push_back(std::move(word));
  }
  return {};
}

bool IsFloat(const Value& v) { return std::holds_alternative<float>(v); }

// Gives nothing for a bool or a string, which keeps CompareValues from treating true as 1.
std::optional<double> AsNumber(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const float* f = std::get_if<float>(&v)) return *f;
  return std::nullopt;
}

}  // namespace

bool SplitScenario(std::string_view text, std::vector<ScenarioLine>& lines, std::vector<ScenarioProblem>& problems) {
  bool ok = true;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further newline, find returns npos and min turns it into the end of the text, so a
    // last line with no newline is still read. Text that ends in a newline yields one more empty
    // line, which is dropped for having no words.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    ++number;
    ScenarioLine line;
    line.number = number;
    const std::string error = SplitLine(text.substr(start, end - start), line.words);
    if (!error.empty()) {
      problems.push_back({number, error});
      ok = false;
    } else if (!line.words.empty()) {
      lines.push_back(std::move(line));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return ok;
}

std::optional<int> ParseInt(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so the end check refuses "3x" and also
  // "0.5", which ParseValue then offers to ParseFloat.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<long long> ParseLong(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Unlike the signed parsers, no leading '+' is stripped, so from_chars refuses "+7" here.
  if (text.empty() || text.front() == '-' || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also reads "inf" and "nan"; the finite check turns them away.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<Value> ParseValue(const ScenarioWord& word) {
  if (word.quoted) return Value{word.text};
  if (auto b = ParseBool(word.text)) return Value{*b};
  // The int must be tried before the float, or "3" would become 3.0. A whole number too large for
  // an int, such as 3000000000, fails here and is read as a float.
  if (auto i = ParseInt(word.text)) return Value{*i};
  if (auto f = ParseFloat(word.text)) return Value{*f};
  return std::nullopt;
}

bool IsComparison(std::string_view op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

std::optional<bool> CompareValues(const Value& actual, std::string_view op, const Value& expected) {
  if (!IsComparison(op)) return std::nullopt;
  const auto a = AsNumber(actual);
  const auto e = AsNumber(expected);
  if (a && e) {
    if (IsFloat(actual) || IsFloat(expected)) {
      // With 200 expected the tolerance is 0.02, so 200.01 counts as equal and is neither less nor
      // greater. Below 1 it stays at 0.0001, so comparing with 0 still leaves some room.
      const double tolerance = 1e-4 * std::max(1.0, std::fabs(*e));
      const bool equal = std::fabs(*a - *e) <= tolerance;
      if (op == "==") return equal;
      if (op == "!=") return !equal;
      if (op == "<") return *a < *e && !equal;
      if (op == "<=") return *a < *e || equal;
      if (op == ">") return *a > *e && !equal;
      return *a > *e || equal;
    }
    // Two ints compare exactly: 100000 and 100001 differ here, though as floats they would fall
    // within the tolerance of 10.
    if (op == "==") return *a == *e;
    if (op == "!=") return *a != *e;
    if (op == "<") return *a < *e;
    if (op == "<=") return *a <= *e;
    if (op == ">") return *a > *e;
    return *a >= *e;
  }
  if (actual.index() != expected.index() || (op != "==" && op != "!=")) return std::nullopt;
  // For != the right side is false, so the result is true just when the values differ.
  return (actual == expected) == (op == "==");
}

std::string FormatValue(const Value& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
  return ValueToString(value);
}

std::string_view KindName(const Value& value) {
  // The cases follow the order of Value's alternatives and must change with it.
  switch (value.index()) {
    case 0: return "a bool";
    case 1: return "an int";
    case 2: return "a float";
    default: return "a string";
  }
}

}  // namespace sf::scenario
