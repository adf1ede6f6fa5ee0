/*
 * Checks the services config from both sides: the shipped file has to satisfy the loader, and
 * damaged variants have to be refused with an error that names the source and the fault. Most
 * variants are made by changing one thing in a parsed copy of the shipped file and passing the
 * text back to the parser, so a refusal can be traced to that change. Loading by path adds the
 * failures that come before parsing, such as a missing file, a pipe or a device.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "services/ServicesFixtures.h"

namespace sf::test {
namespace {

using nlohmann::json;

// Pins the order of the achievements as well as their number: entry i must have the field "achiv"
// plus i + 1 and the name at the same place in the list, so reordering the file fails here.
TEST(ServicesConfig, ShippedFileHasEveryIdentifierTheGameNeeds) {
  const ServicesConfig c = ShippedConfig();
  const char* names[] = {"first_buy", "arcade_win", "pvp_win", "thank_you", "champion", "i_hate_sea", "secret"};
  ASSERT_EQ(c.achievements.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const GamesEntry& a = c.achievements[static_cast<std::size_t>(i)];
    EXPECT_EQ(a.field, "achiv" + std::to_string(i + 1));
    EXPECT_EQ(a.name, names[i]);
    EXPECT_EQ(a.id.size(), 18u) << a.field;
    EXPECT_FALSE(a.title.empty());
    // Compares addresses, not contents: the field, the identifier and the name must all lead to
    // the same element of the vector.
    EXPECT_EQ(c.FindAchievement(a.field), &a);
    EXPECT_EQ(c.FindAchievement(a.id), &a);
    EXPECT_EQ(c.FindAchievement(a.name), &a);
  }
  EXPECT_EQ(c.leaderboard.name, "champions");
  EXPECT_EQ(c.leaderboard.id.size(), 18u);
  // The leaderboard's identifier has the same form as an achievement's, so the lookup must not
  // find it among them.
  EXPECT_EQ(c.FindAchievement(c.leaderboard.id), nullptr);
  EXPECT_EQ(c.adsGameId.size(), 7u);
  // These are ASSERTs because the lines below dereference the same lookups.
  ASSERT_NE(c.FindPlacement("rewardedVideo"), nullptr);
  ASSERT_NE(c.FindPlacement("video"), nullptr);
  EXPECT_TRUE(c.FindPlacement("rewardedVideo")->rewarded);
  EXPECT_FALSE(c.FindPlacement("video")->rewarded);
}

TEST(ServicesConfig, BrokenFilesAreRefusedNamingWhatIsWrong) {
  const json shipped = json::parse(ReadText(ShippedConfigPath()));
  // `breakIt` changes one thing in a copy of the valid config, and `expected` is a fragment the
  // error must contain.
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* expected;
  };
  // Array positions rely on the shipped order: erase(6) drops the last of seven achievements, and
  // placement 1 is the interstitial "video".
  const Case cases[] = {
      {"future version", [](json& j) { j["version"] = 2; }, "version must be 1"},
      {"six achievements", [](json& j) { j["games"]["achievements"].erase(6); }, "exactly 7"},
      {"short identifier", [](json& j) { j["games"]["achievements"][2]["id"] = "CgkIs7nF4KgZEAIQA"; },
       "games.achievements[2].id"},
      {"identifier with a space", [](json& j) { j["games"]["achievements"][0]["id"] = "CgkIs7nF4KgZ AIQAQ"; },
       "not an 18-character"},
      {"unknown field", [](json& j) { j["games"]["achievements"][1]["field"] = "achiv8"; }, "achiv8"},
      {"field twice", [](json& j) { j["games"]["achievements"][1]["field"] = "achiv1"; }, "listed twice"},
      {"identifier twice",
       [](json& j) { j["games"]["achievements"][1]["id"] = j["games"]["achievements"][0]["id"]; }, "used twice"},
      {"leaderboard shares an identifier",
       [](json& j) { j["games"]["leaderboard"]["id"] = j["games"]["achievements"][4]["id"]; }, "used twice"},
      {"missing title", [](json& j) { j["games"]["achievements"][3].erase("title"); }, "missing \"title\""},
      {"empty description", [](json& j) { j["games"]["achievements"][3]["description"] = ""; }, "non-empty"},
      {"game id with a letter", [](json& j) { j["ads"]["gameId"] = "35183a2"; }, "7-digit"},
      {"game id as a number", [](json& j) { j["ads"]["gameId"] = 3518342; }, "ads.gameId"},
      {"no interstitial", [](json& j) { j["ads"]["placements"].erase(1); }, "\"video\""},
      {"negative countdown", [](json& j) { j["ads"]["placements"][0]["countdown"] = -1; }, "negative"},
      // 4294967297 is 1 once narrowed to 32 bits: the number in the file is compared.
      {"version past 32 bits", [](json& j) { j["version"] = 4294967297ULL; }, "version must be 1"},
      {"version as a fraction", [](json& j) { j["version"] = 1.0; }, "version must be 1"},
      {"countdown past an hour", [](json& j) { j["ads"]["placements"][0]["countdown"] = 1e39; }, "within an hour"},
      {"ready delay past an hour", [](json& j) { j["ads"]["readyDelay"] = -1e300; }, "within an hour"},
      {"skip after past an hour", [](json& j) { j["ads"]["placements"][1]["skipAfter"] = 3601; }, "within an hour"},
      {"no ads section", [](json& j) { j.erase("ads"); }, "missing \"ads\""},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one change from leaking into the next.
    json broken = shipped;
    c.breakIt(broken);
    ServicesConfig out;
    // A marker value, so the check below can tell whether a refused parse wrote to the output.
    out.adsGameId = "untouched";
    std::string error;
    EXPECT_FALSE(ParseServicesConfig(broken.dump(), "services.json", out, error)) << c.what;
    EXPECT_NE(error.find("services.json"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(out.adsGameId, "untouched") << c.what;
  }
}

TEST(ServicesConfig, UnreadableOrNotJsonFilesGiveAClearError) {
  ServicesConfig out;
  std::string error;
  EXPECT_FALSE(LoadServicesConfig("/nonexistent/services.json", out, error));
  EXPECT_NE(error.find("/nonexistent/services.json"), std::string::npos) << error;
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;

  // Cut off after a comma, as a partly written file would be.
  EXPECT_FALSE(ParseServicesConfig("{\"version\": 1,", "cut.json", out, error));
  EXPECT_NE(error.find("cut.json: not valid JSON"), std::string::npos) << error;

  // Neither a number past a double nor nesting that printing recurses through crashes it.
  EXPECT_FALSE(ParseServicesConfig("{\"version\": 1e999}", "huge.json", out, error));
  EXPECT_NE(error.find("huge.json: not valid JSON"), std::string::npos) << error;
  std::string deep;
  // 100,000 opened objects with as many closing braces after the 1: well formed, so the depth
  // limit is what must stop it.
  for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
  deep += "1" + std::string(100000, '}');
  EXPECT_FALSE(ParseServicesConfig("{\"version\": " + deep + "}", "deep.json", out, error));
  EXPECT_NE(error.find("deep.json: not a services config: it nests deeper than"), std::string::npos) << error;
  // Seconds past the float range are refused, not converted.
  nlohmann::json shipped;
  {
    std::ifstream in(ShippedConfigPath());
    in >> shipped;
  }
  // 1e300 fits a double but not a float, whose largest value is about 3.4e38, so the range has to
  // be checked before the conversion.
  shipped["ads"]["readyDelay"] = 1e300;
  EXPECT_FALSE(ParseServicesConfig(shipped.dump(), "slow.json", out, error));
  EXPECT_NE(error.find("ads.readyDelay must be within an hour"), std::string::npos) << error;

  // A pipe or a device in its place is refused, never waited on.
  const std::string fifo = std::filesystem::temp_directory_path() / ("services-fifo-" + std::to_string(::getpid()));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so
  // the loader must look at the file type first.
  EXPECT_FALSE(LoadServicesConfig(fifo, out, error));
  EXPECT_NE(error.find("it is not a regular file"), std::string::npos) << error;
  std::filesystem::remove(fifo);
  // This device never reaches an end, so reading it whole would not finish.
  EXPECT_FALSE(LoadServicesConfig("/dev/zero", out, error));
  EXPECT_NE(error.find("it is not a regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace sf::test
