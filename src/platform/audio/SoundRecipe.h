#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sf::audio {

/// The shape of one oscillator.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Attack-decay-sustain-release, fitted inside the sounding time of a layer or note.
struct Envelope {
  float attack = 0.005f;  ///< Seconds from silence to full level.
  float decay = 0.0f;     ///< Seconds from full level down to `sustain`.
  float sustain = 1.0f;   ///< Level held after the decay, 0..1.
  float release = 0.01f;  ///< Seconds from the sustain level to silence, at the end.
};

/// One sounding part of an effect: a tone, a sweep or noise over a time span.
struct Layer {
  Wave wave = Wave::Sine;
  float freq = 440.0f;       ///< Hz at the start (noise: sample-and-hold rate; 0 = white).
  float to = 0.0f;           ///< Hz at the end of an exponential sweep; 0 = no sweep.
  float start = 0.0f;        ///< Seconds from the start of the clip.
  float duration = 0.1f;     ///< Seconds, > 0.
  float volume = 1.0f;       ///< 0..1.
  float duty = 0.5f;         ///< Square waves: the high part of a period, 0.05..0.95.
  unsigned seed = 1;         ///< Noise: the generator's seed (same seed, same noise).
  Envelope envelope;
};

/// One line of a music pattern: a wave and a row of notes, one per step.
struct Voice {
  Wave wave = Wave::Square;
  float volume = 0.5f;  ///< 0..1.
  float duty = 0.5f;
  int transpose = 0;    ///< Semitones added to every note.
  Envelope envelope;
  /// Per step: a MIDI note number, kRest, or kHold (the previous note goes on).
  std::vector<int> steps;
};

inline constexpr int kRest = -1;
inline constexpr int kHold = -2;

/// A short looping note pattern.
struct Pattern {
  float tempo = 120.0f;  ///< Beats per minute.
  int division = 2;      ///< Steps per beat (2: eighth notes).
  std::vector<Voice> voices;
  /// Seconds of one step.
  float StepSeconds() const { return 60.0f / tempo / static_cast<float>(division); }
};

/// A parsed sound recipe: an effect (layers) or music (a pattern), never both.
struct Recipe {
  float gain = 1.0f;  ///< Applied to the whole mix, 0..4.
  std::vector<Layer> layers;
  std::optional<Pattern> pattern;

  /// Seconds of the synthesised clip.
  float Duration() const;
};

/// Reads a recipe from JSON text. On failure returns false with `error` naming `source`
/// and the offending place ("jump.json: layers[1].wave: unknown wave \"sqare\" ...");
/// `out` is then untouched.
bool ParseRecipe(std::string_view text, std::string_view source, Recipe& out, std::string& error);

/// A note name ("C4", "F#3", "Bb5") as a MIDI number (A4 = 69), or nullopt.
std::optional<int> ParseNoteName(std::string_view name);

/// The frequency of a MIDI note in Hz.
float NoteFrequency(int midiNote);

}  // namespace sf::audio
