/*
 * Turns JSON text into a checked Recipe, and note names into MIDI numbers and frequencies.
 * ParseRecipe hands the parsed document to ReadRecipe, which decides between an effect and music
 * and calls ReadLayer or ReadVoice for each entry; these share ReadNumber, ReadWave and
 * ReadEnvelope. Each reader passes down a path such as "layers[1]", so that an error can name the
 * exact place. Errors go through FailAt, which the readers rely on not to return. The limits
 * enforced here bound the size of the clip that is later synthesised.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/content/JsonChecks.h"
#include "platform/content/JsonText.h"

namespace sf::audio {
namespace {

using Json = nlohmann::json;

using content::CheckKnownKeys;
using content::FailAt;
using content::JoinKey;

// The shipped pieces last 7 to 14 s and loop.
constexpr double kMaxPatternSeconds = 300.0;

// Returns the fallback as it is when the key is absent, without testing it against the range. A
// present value must be a number within the limits.
float ReadNumber(const Json& object, const std::string& where, const char* key, float fallback, float min, float max) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) FailAt(JoinKey(where, key), "expected a number, got " + content::Quote(*it));
  // Checked as a double: a value past the float range (1e300) does not fit a float.
  const double v = it->get<double>();
  // The test is negated so that a NaN, which fails every comparison, would be refused as well.
  if (!(v >= min && v <= max))
    FailAt(JoinKey(where, key), "value " + content::Quote(*it) + " is outside " + Json(min).dump() + ".." + Json(max).dump());
  return static_cast<float>(v);
}

Wave ReadWave(const Json& object, const std::string& where, Wave fallback) {
  auto it = object.find("wave");
  if (it == object.end()) return fallback;
  if (!it->is_string()) FailAt(JoinKey(where, "wave"), "expected a string");
  const std::string name = it->get<std::string>();
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  FailAt(JoinKey(where, "wave"), "unknown wave \"" + name + "\" (known: sine, square, triangle, saw, noise)");
}

// A missing envelope, or a missing key inside one, keeps the default from the Envelope struct.
Envelope ReadEnvelope(const Json& object, const std::string& where) {
  Envelope env;
  auto it = object.find("envelope");
  if (it == object.end()) return env;
  const std::string at = JoinKey(where, "envelope");
  CheckKnownKeys(*it, at, {"attack", "decay", "sustain", "release"});
  env.attack = ReadNumber(*it, at, "attack", env.attack, 0.0f, 60.0f);
  env.decay = ReadNumber(*it, at, "decay", env.decay, 0.0f, 60.0f);
  env.sustain = ReadNumber(*it, at, "sustain", env.sustain, 0.0f, 1.0f);
  env.release = ReadNumber(*it, at, "release", env.release, 0.0f, 60.0f);
  return env;
}

Layer ReadLayer(const Json& json, const std::string& where) {
  CheckKnownKeys(json, where, {"wave", "freq", "to", "start", "duration", "volume", "duty", "seed", "envelope"});
  Layer layer;
  layer.wave = ReadWave(json, where, layer.wave);
  if (layer.wave != Wave::Noise && !json.contains("freq")) FailAt(where, "a tone needs \"freq\" (Hz)");
  if (!json.contains("duration")) FailAt(where, "missing \"duration\" (seconds)");
  // Noise may leave out the frequency and then gets 0, which the synthesiser renders as white
  // noise. A tone must give one of at least 1 Hz.
  layer.freq = ReadNumber(json, where, "freq", layer.wave == Wave::Noise ? 0.0f : layer.freq,
                          layer.wave == Wave::Noise ? 0.0f : 1.0f, 20000.0f);
  layer.to = ReadNumber(json, where, "to", 0.0f, 0.0f, 20000.0f);
  // Leaving "to" out is the way to ask for no sweep. An explicit 0 passes the range above but is
  // refused here, as an exponential sweep cannot reach 0 Hz.
  if (json.contains("to") && layer.to < 1.0f) FailAt(JoinKey(where, "to"), "a sweep must end at 1 Hz or more");
  layer.start = ReadNumber(json, where, "start", 0.0f, 0.0f, 60.0f);
  layer.duration = ReadNumber(json, where, "duration", layer.duration, 0.0f, 60.0f);
  // Tests the converted float, so a tiny positive number that becomes 0 as a float is caught too.
  if (layer.duration <= 0.0f) FailAt(JoinKey(where, "duration"), "must be more than 0 seconds");
  layer.volume = ReadNumber(json, where, "volume", layer.volume, 0.0f, 1.0f);
  layer.duty = ReadNumber(json, where, "duty", layer.duty, 0.05f, 0.95f);
  // Whole numbers up to a million are exact in a float, so the seed survives the trip; a fraction
  // is cut off, 2.7 becoming 2.
  layer.seed = static_cast<unsigned>(ReadNumber(json, where, "seed", 1.0f, 1.0f, 1.0e6f));
  layer.envelope = ReadEnvelope(json, where);
  return layer;
}

// Splits the notes at blanks, tabs, newlines and "|", so bar lines are only for the reader's eye.
// Each token gives one step: with no transposition "C4 - | E4 ." becomes 60, kHold, 64, kRest.
Voice ReadVoice(const Json& json, const std::string& where) {
  CheckKnownKeys(json, where, {"wave", "volume", "duty", "transpose", "envelope", "notes"});
  Voice voice;
  voice.wave = ReadWave(json, where, voice.wave);
  if (voice.wave == Wave::Noise) FailAt(JoinKey(where, "wave"), "a music voice plays notes: noise is for effects");
  voice.volume = ReadNumber(json, where, "volume", voice.volume, 0.0f, 1.0f);
  voice.duty = ReadNumber(json, where, "duty", voice.duty, 0.05f, 0.95f);
  voice.transpose = static_cast<int>(ReadNumber(json, where, "transpose", 0.0f, -48.0f, 48.0f));
  voice.envelope = ReadEnvelope(json, where);
  auto notes = json.find("notes");
  if (notes == json.end() || !notes->is_string()) FailAt(where, "missing \"notes\" (a string like \"C4 - E4 .\")");
  const std::string text = notes->get<std::string>();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t begin = text.find_first_not_of(" \t\n|", pos);
    if (begin == std::string::npos) break;
    // With no separator after the last token the search gives npos, which min turns into the end
    // of the text.
    const std::size_t end = std::min(text.find_first_of(" \t\n|", begin), text.size());
    const std::string token = text.substr(begin, end - begin);
    pos = end;
    if (token == ".") {
      voice.steps.push_back(kRest);
    } else if (token == "-") {
      // Only the first step is checked. A hold after a rest is accepted and simply prolongs the
      // silence.
      if (voice.steps.empty()) FailAt(JoinKey(where, "notes"), "a pattern cannot begin with \"-\" (hold)");
      voice.steps.push_back(kHold);
    } else if (auto note = ParseNoteName(token)) {
      // The transposition is already added here, so the stored steps must not be transposed again
      // when rendered.
      voice.steps.push_back(*note + voice.transpose);
    } else {
      // The step number in the message counts from 1.
      FailAt(JoinKey(where, "notes"), "step " + std::to_string(voice.steps.size() + 1) + ": \"" + token +
                                     "\" is not a note (C4, F#3, Bb5), a rest (.) or a hold (-)");
    }
  }
  if (voice.steps.empty()) FailAt(JoinKey(where, "notes"), "no steps");
  return voice;
}

Recipe ReadRecipe(const Json& json) {
  CheckKnownKeys(json, "", {"version", "gain", "layers", "tempo", "division", "voices"});
  content::CheckVersionOne(json);
  Recipe recipe;
  recipe.gain = ReadNumber(json, "", "gain", 1.0f, 0.0f, 4.0f);
  const bool effect = json.contains("layers");
  const bool music = json.contains("voices");
  // Equal flags mean that both keys are present or neither is; both cases are refused with the
  // same message.
  if (effect == music) FailAt("", "a recipe has either \"layers\" (an effect) or \"voices\" (music)");
  if (effect) {
    if (json.contains("tempo") || json.contains("division")) FailAt("", "\"tempo\" and \"division\" belong to music");
    const Json& layers = json["layers"];
    if (!layers.is_array() || layers.empty()) FailAt("layers", "expected a non-empty list");
    for (std::size_t i = 0; i < layers.size(); ++i)
      recipe.layers.push_back(ReadLayer(layers[i], "layers[" + std::to_string(i) + "]"));
    return recipe;
  }
  Pattern pattern;
  pattern.tempo = ReadNumber(json, "", "tempo", pattern.tempo, 20.0f, 400.0f);
  // Converted to int by dropping the fraction, so 2.5 steps per beat becomes 2. The lower limit of
  // 1 keeps StepSeconds from dividing by zero.
  pattern.division = static_cast<int>(ReadNumber(json, "", "division", 2.0f, 1.0f, 8.0f));
  const Json& voices = json["voices"];
  if (!voices.is_array() || voices.empty() || voices.size() > 4) FailAt("voices", "expected a list of 1 to 4 voices");
  for (std::size_t i = 0; i < voices.size(); ++i)
    pattern.voices.push_back(ReadVoice(voices[i], "voices[" + std::to_string(i) + "]"));
  // Equal step counts let the length check below and Recipe::Duration look at the first voice
  // only.
  for (std::size_t i = 1; i < pattern.voices.size(); ++i)
    if (pattern.voices[i].steps.size() != pattern.voices[0].steps.size())
      FailAt("voices[" + std::to_string(i) + "].notes",
           std::to_string(pattern.voices[i].steps.size()) + " steps, but voices[0] has " +
               std::to_string(pattern.voices[0].steps.size()) + ": every voice needs the same number");
  // The clip is made whole in memory before it plays (about 260 KB a second), so a
  // pattern is bounded by its length, not by the file's size: 3 MB of rests at the
  // slowest tempo would ask for terabytes.
  const double seconds =
      static_cast<double>(pattern.StepSeconds()) * static_cast<double>(pattern.voices[0].steps.size());
  // At tempo 120 and division 2 a step lasts 0.25 s, so 1200 steps make exactly 300 s and still
  // pass.
  if (seconds > kMaxPatternSeconds)
    FailAt("voices[0].notes", std::to_string(pattern.voices[0].steps.size()) + " steps last " +
                                  std::to_string(static_cast<long long>(seconds)) + " s, longer than the " +
                                  std::to_string(static_cast<int>(kMaxPatternSeconds)) + " s a piece may last");
  recipe.pattern = std::move(pattern);
  return recipe;
}

}  // namespace

// An effect lasts until its latest layer ends, whatever their order: layers spanning 0 to 0.1 s
// and 0.05 to 0.25 s give 0.25 s. A pattern must have at least one voice, which ReadRecipe
// ensures.
float Recipe::Duration() const {
  if (pattern) return pattern->StepSeconds() * static_cast<float>(pattern->voices.front().steps.size());
  float end = 0.0f;
  for (const Layer& layer : layers) end = std::max(end, layer.start + layer.duration);
  return end;
}

// The output is assigned only after ReadRecipe has returned a whole recipe, so an error partway
// through leaves it unchanged.
bool ParseRecipe(std::string_view text, std::string_view source, Recipe& out, std::string& error) {
  return content::ReadStrictJson(text, source, [&](const Json& json) { out = ReadRecipe(json); }, error);
}

// Accepts a capital letter A to G, at most one "#" or "b", and one octave digit 0 to 8, with
// nothing after it. "C4" gives (4 + 1) * 12 + 0 = 60 and "Bb5" gives 72 + 10 = 82.
std::optional<int> ParseNoteName(std::string_view name) {
  if (name.size() < 2) return std::nullopt;
  static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  // An accidental may take this outside 0..11, which carries into the next octave correctly: "Cb4"
  // gives 60 - 1 = 59, the same as "B3".
  int semitone = kOffsets[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  // The length is compared first, so a name like "C#" is refused before the missing digit is read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
  const int octave = name[i] - '0';
  return (octave + 1) * 12 + semitone;
}

// Equal temperament: 12 semitones double the frequency, so 69 gives 440 Hz and 81 gives 880 Hz.
float NoteFrequency(int midiNote) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

}  // namespace sf::audio
