// The scenario script reader: any text splits into lines and words (or problems), and
// every word reads as a value or not, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scenario/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<sf::scenario::ScenarioLine> lines;
  std::vector<sf::scenario::ScenarioProblem> problems;
  sf::scenario::SplitScenario(text, lines, problems);
  for (const auto& line : lines)
    for (const auto& word : line.words) {
      if (const auto value = sf::scenario::ParseValue(word)) (void)sf::scenario::FormatValue(*value);
      (void)sf::scenario::ParseFloat(word.text);
      (void)sf::scenario::ParseInt(word.text);
    }
  return 0;
}
