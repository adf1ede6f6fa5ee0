/*
 * Checks the path from recipe text to sound: ParseRecipe turns JSON into layers for an effect or
 * steps for music, and Synthesise turns the result into samples. Good recipes are compared field
 * by field, and bad ones by the message they produce. The recipes in the asset folder are also
 * synthesised, to see that they are audible and of a sensible length. The last test covers extreme
 * numbers, deep nesting and the longest piece allowed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

namespace sf::audio {
namespace {

TEST(Recipe, ReadsAnEffectWithDefaults) {
  Recipe r;
  std::string error;
  ASSERT_TRUE(ParseRecipe(R"({"version":1,"gain":0.5,"layers":[
      {"wave":"square","freq":300,"to":900,"duration":0.2,"duty":0.25,"envelope":{"decay":0.05,"sustain":0.3}},
      {"wave":"noise","start":0.1,"duration":0.05}]})",
                          "x.json", r, error))
      << error;
  ASSERT_EQ(r.layers.size(), 2u);
  EXPECT_FALSE(r.pattern);
  EXPECT_FLOAT_EQ(r.gain, 0.5f);
  EXPECT_EQ(r.layers[0].wave, Wave::Square);
  EXPECT_FLOAT_EQ(r.layers[0].to, 900.0f);
  EXPECT_FLOAT_EQ(r.layers[0].duty, 0.25f);
  EXPECT_FLOAT_EQ(r.layers[0].envelope.sustain, 0.3f);
  // A field left out of the envelope keeps its default, even though the envelope itself was given.
  EXPECT_FLOAT_EQ(r.layers[0].envelope.attack, Envelope{}.attack);
  EXPECT_FLOAT_EQ(r.layers[1].freq, 0.0f);  // white noise
  // The length is the latest end of any layer, not their sum: the tone ends at 0.2 s and the noise
  // at 0.1 + 0.05 = 0.15 s.
  EXPECT_FLOAT_EQ(r.Duration(), 0.2f);
}

TEST(Recipe, ReadsMusicStepsWithRestsHoldsAndTranspose) {
  Recipe r;
  std::string error;
  ASSERT_TRUE(ParseRecipe(R"({"version":1,"tempo":90,"division":4,"voices":[
      {"notes":"C4 - . | A4 Bb3"},{"wave":"triangle","transpose":-12,"notes":"C4 . . F#3 -"}]})",
                          "m.json", r, error))
      << error;
  ASSERT_TRUE(r.pattern);
  // The bar sign is not a step, so this voice has five. "-" holds the note before it and "." is a
  // rest.
  EXPECT_EQ(r.pattern->voices[0].steps, (std::vector<int>{60, kHold, kRest, 69, 58}));
  // Transposing shifts notes only: C4 goes from 60 to 48 and F#3 from 54 to 42, while holds and
  // rests keep their markers.
  EXPECT_EQ(r.pattern->voices[1].steps, (std::vector<int>{48, kRest, kRest, 42, kHold}));
  // A beat at tempo 90 lasts 60 / 90 s and is split into 4 steps, so five steps take about 0.83 s.
  EXPECT_FLOAT_EQ(r.Duration(), 5 * 60.0f / 90.0f / 4.0f);
}

TEST(Recipe, NoteNames) {
  // A note's number is 12 * (octave + 1) plus its place in the octave, so Bb5 is 12 * 6 + 10 = 82.
  const std::pair<const char*, int> good[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"C0", 12}, {"B8", 119}};
  for (auto [name, midi] : good) EXPECT_EQ(ParseNoteName(name), midi) << name;
  // The letter must be a capital from A to G, with at most one accidental before a single octave
  // digit no higher than 8.
  for (const char* bad : {"", "C", "H4", "c4", "C9", "C#", "C44", "Cx4", "#4"})
    EXPECT_FALSE(ParseNoteName(bad)) << bad;
  EXPECT_NEAR(NoteFrequency(69), 440.0f, 1e-3f);
  EXPECT_NEAR(NoteFrequency(60), 261.626f, 1e-2f);
}

TEST(Recipe, BrokenRecipesNameTheFileThePlaceAndTheProblem) {
  // The expected texts are fragments, searched for anywhere in the error. They pin down the place,
  // counted from 0 for layers and voices but from 1 for steps, and the problem.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"version":1,"layers":[)", "bad.json: not valid JSON"},
      {R"([1,2])", "bad.json: expected an object"},
      {R"({"layers":[]})", "missing \"version\""},
      {R"({"version":2,"layers":[{"freq":1,"duration":1}]})", "version: unsupported version 2"},
      {R"({"version":1})", "either \"layers\" (an effect) or \"voices\" (music)"},
      {R"({"version":1,"layers":[],"voices":[]})", "either \"layers\""},
      {R"({"version":1,"layers":[]})", "layers: expected a non-empty list"},
      {R"({"version":1,"layers":[{"duration":1}]})", "layers[0]: a tone needs \"freq\""},
      {R"({"version":1,"layers":[{"frq":440,"duration":1}]})", "layers[0].frq: unknown field (known: wave, freq"},
      {R"({"version":1,"layers":[{"freq":440}]})", "layers[0]: missing \"duration\""},
      {R"({"version":1,"layers":[{"freq":440,"duration":0.1},{"wave":"sqare","freq":1,"duration":1}]})",
       "layers[1].wave: unknown wave \"sqare\""},
      {R"({"version":1,"layers":[{"freq":440,"duration":0}]})", "layers[0].duration: must be more than 0"},
      {R"({"version":1,"layers":[{"freq":440,"duration":-1}]})", "layers[0].duration: value -1 is outside"},
      {R"({"version":1,"layers":[{"freq":440,"duration":1,"volume":1.5}]})", "layers[0].volume: value 1.5 is outside 0.0..1.0"},
      {R"({"version":1,"layers":[{"freq":"high","duration":1}]})", "layers[0].freq: expected a number, got \"high\""},
      {R"({"version":1,"layers":[{"freq":440,"duration":1,"envelope":{"atack":0.1}}]})",
       "layers[0].envelope.atack: unknown field"},
      {R"({"version":1,"tempo":100,"layers":[{"freq":440,"duration":1}]})", "\"tempo\" and \"division\" belong to music"},
      {R"({"version":1,"voices":[{"notes":"C4 E4 H4"}]})", "voices[0].notes: step 3: \"H4\" is not a note"},
      {R"({"version":1,"voices":[{"notes":"- C4"}]})", "voices[0].notes: a pattern cannot begin with \"-\""},
      {R"({"version":1,"voices":[{"notes":"  "}]})", "voices[0].notes: no steps"},
      {R"({"version":1,"voices":[{"wave":"noise","notes":"C4"}]})", "voices[0].wave: a music voice plays notes"},
      {R"({"version":1,"voices":[{"notes":"C4 D4"},{"notes":"C4"}]})",
       "voices[1].notes: 1 steps, but voices[0] has 2"},
      {R"({"version":1,"tempo":1000,"voices":[{"notes":"C4"}]})", "tempo: value 1000 is outside"},
  };
  for (auto [text, message] : cases) {
    Recipe r;
    // A value set beforehand that no case writes successfully, so a parser that filled the output
    // before it found the error would be caught.
    r.gain = 0.25f;
    std::string error;
    EXPECT_FALSE(ParseRecipe(text, "bad.json", r, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << "recipe: " << text << "\nerror: " << error;
    // rfind with position 0 can only match at the very start, so this checks that the message
    // begins with the file's name.
    EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << error;
    EXPECT_FLOAT_EQ(r.gain, 0.25f) << "a failed parse must leave the output untouched";
  }
}

TEST(Recipe, EveryShippedRecipeReadsAndSounds) {
  const std::filesystem::path dir = std::filesystem::path(SNACKFALL_SOURCE_ASSETS) / "sounds";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Other files in the folder are passed over and not counted.
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    Recipe r;
    std::string error;
    ASSERT_TRUE(ParseRecipe(text.str(), entry.path().filename().string(), r, error)) << error;
    const Pcm pcm = Synthesise(r);
    EXPECT_GT(pcm.Seconds(), 0.02) << entry.path();
    EXPECT_LT(pcm.Seconds(), 30.0) << entry.path();
    int peak = 0;
    // Each sample is widened to int before abs, since the most negative 16-bit value has no
    // positive counterpart in 16 bits.
    for (auto s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << entry.path() << " is nearly silent";
    ++count;
  }
  // A wrong or empty folder would make the loop pass without checking anything; the minimum count
  // rules that out.
  EXPECT_GE(count, 5);
}

}  // namespace
}  // namespace sf::audio

namespace sf::audio {
namespace {

// What once crashed a start: a range error from the JSON library, deep nesting through
// the messages' printing, and a number past the float range.
TEST(Recipe, NumbersPastADoubleAndDeepNestingAreRefusedNotThrown) {
  // The numbers fail at different stages. 1e999 does not fit a double, so the JSON itself is
  // refused. 1e39 fits a double but not a float, and must be checked against the range before it
  // is narrowed. The seed 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"version":1,"layers":[{"freq":1e999,"duration":1}]})", "bad.json: not valid JSON"},
      {R"({"version":1,"layers":[{"freq":440,"duration":1e300}]})", "layers[0].duration: value 1e+300 is outside"},
      {R"({"version":1,"layers":[{"freq":1e39,"duration":1}]})", "layers[0].freq: value 1e+39 is outside 1.0..20000.0"},
      {R"({"version":1,"layers":[{"freq":-440,"duration":1}]})", "layers[0].freq: value -440 is outside"},
      {R"({"version":1,"layers":[{"freq":440,"duration":0}]})", "layers[0].duration: must be more than 0 seconds"},
      {R"({"version":1,"layers":[{"freq":440,"duration":1,"start":-1}]})", "layers[0].start: value -1 is outside"},
      {R"({"version":1,"layers":[{"freq":440,"duration":1,"seed":4294967297}]})", "layers[0].seed: value 4294967297"},
      {R"({"version":1,"gain":-1,"layers":[{"freq":440,"duration":1}]})", "gain: value -1 is outside"},
      {R"({"version":1,"voices":[{"notes":"C4","transpose":1e9}]})", "voices[0].transpose: value "},
      {R"({"version":1,"layers":[{"freq":440,"duration":1,"volume":)" + std::string(100000, '[') +
           std::string(100000, ']') + "}]}",
       "bad.json: not valid here: the file nests deeper than 128 levels"},
  };
  for (const auto& [text, message] : cases) {
    Recipe r;
    std::string error;
    // One text has 200,000 brackets, so only the first 100 characters go into a failure message.
    EXPECT_FALSE(ParseRecipe(text, "bad.json", r, error)) << text.substr(0, 100);
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  // A piece is made whole in memory before it plays, so its length is bounded, not only
  // its file's size: at the slowest tempo a step lasts 3 s.
  const auto piece = [](int steps) {
    // The first step is a note and the rest are rests, because rests count towards the length as
    // much as notes do.
    std::string notes = "C4";
    for (int i = 1; i < steps; ++i) notes += " .";
    return R"({"version":1,"tempo":20,"division":1,"voices":[{"notes":")" + notes + "\"}]}";
  };
  Recipe r;
  std::string error;
  // The limit itself is allowed: 100 steps of 60 / 20 = 3 s make exactly 300 s. One more step
  // gives 303 s and is refused.
  EXPECT_TRUE(ParseRecipe(piece(100), "long.json", r, error)) << error;
  EXPECT_FLOAT_EQ(r.Duration(), 300.0f);
  EXPECT_FALSE(ParseRecipe(piece(101), "long.json", r, error));
  EXPECT_NE(error.find("voices[0].notes: 101 steps last 303 s, longer than the 300 s a piece may last"),
            std::string::npos)
      << error;
}

}  // namespace
}  // namespace sf::audio
