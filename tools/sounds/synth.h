#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Makes the game's short sounds: mono 16-bit PCM WAV files at 44.1 kHz, each a mix of a few
// voices with attack and release envelopes so that none starts or ends with a click.
namespace sounds {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Noise };

// One voice: a tone (or noise) gliding from `frequency` to `endFrequency`.
struct Voice {
    double start = 0;     // seconds
    double duration = 0;  // seconds, envelope included
    double frequency = 440;
    double endFrequency = 440;
    Wave wave = Wave::Sine;
    double gain = 0.5;
    double attack = 0.005;  // seconds
    // Low-pass smoothing of noise, 0 (none) to just below 1 (dull).
    double smoothing = 0;
};

struct Recipe {
    std::string name;
    std::vector<Voice> voices;
};

// The samples of a recipe, peak-normalised below full scale.
std::vector<std::int16_t> Render(const Recipe& recipe);

// A WAV file of mono 16-bit samples at kSampleRate.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples);

// A recipe for every sound the game names, by asset name ("BasicTap", "GameMove",
// "EffectAddCoin", ...).
std::vector<Recipe> GameRecipes();

}  // namespace sounds
