/*
 * Turns short lists of voices into WAV bytes. GameRecipes builds the lists with the Tone, Slide
 * and Chime helpers, Render mixes one recipe into samples, and EncodeWav puts a header before
 * them. Within Render, AddVoice sums each voice, shaped by Envelope, into a shared buffer of
 * doubles, which is scaled to a fixed peak only once all voices are in. Gains therefore set the
 * balance between voices of one recipe, not the loudness of the finished sound.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace sounds {

namespace {

// Attack rises as a half cosine; the rest decays exponentially to silence at the voice's end.
double Envelope(double t, const Voice& voice) {
    // A zero-length voice also leaves here, before any division by its length.
    if (t < 0 || t >= voice.duration) {
        return 0;
    }
    // Capping the rise at half the voice keeps `rest` above zero: a 0.006 s voice with a 0.004 s
    // attack rises for 0.003 s.
    const double attack = std::min(voice.attack, voice.duration / 2);
    if (t < attack) {
        return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    }
    const double rest = voice.duration - attack;
    // `u` runs from 0 to 1 over the decay. The result is 1 at u = 0, meeting the top of the rise,
    // and about 0.12 at u = 0.5.
    const double u = (t - attack) / rest;
    // Exponential decay, pulled to exactly zero at the end.
    return (std::exp(-4.0 * u) - std::exp(-4.0)) / (1 - std::exp(-4.0));
}

// Adds one voice to what the mix already holds. `random` is taken by reference, so successive
// noise voices draw different numbers.
void AddVoice(const Voice& voice, std::vector<double>& mix, std::mt19937& random) {
    const auto first = static_cast<size_t>(voice.start * kSampleRate);
    const auto count = static_cast<size_t>(voice.duration * kSampleRate);
    // Grows the mix but never shortens it, so voices may come in any order; new samples start
    // silent.
    if (mix.size() < first + count) {
        mix.resize(first + count, 0);
    }
    std::uniform_real_distribution<double> noise(-1, 1);
    double phase = 0;
    double smoothed = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = t / voice.duration;
        // The glide moves by equal ratios in equal times: from 500 to 900 Hz it passes about 671
        // Hz halfway. The start frequency is a divisor and must not be zero.
        const double frequency =
            voice.frequency * std::pow(voice.endFrequency / voice.frequency, progress);
        // Phase is summed in cycles because the frequency changes from sample to sample; this
        // keeps the wave continuous. Keeping just the fraction gives the triangle formula its 0 to
        // 1 range.
        phase += frequency / kSampleRate;
        phase -= std::floor(phase);
        double value = 0;
        switch (voice.wave) {
            case Wave::Sine:
                value = std::sin(2 * std::numbers::pi * phase);
                break;
            case Wave::Triangle:
                // Phase 0 gives 1, 0.5 gives -1, and the value climbs back towards 1.
                value = 4 * std::abs(phase - 0.5) - 1;
                break;
            case Wave::Noise:
                smoothed = voice.smoothing * smoothed + (1 - voice.smoothing) * noise(random);
                // Smoothing weakens the noise, so it is boosted again: 0.82 gives a factor of 0.5
                // / 0.18, about 2.8. The 0.05 floor limits the boost when smoothing nears 1.
                value = smoothed / std::max(0.05, 1 - voice.smoothing) * 0.5;
                break;
        }
        mix[first + i] += voice.gain * Envelope(t, voice) * value;
    }
}

// Equal start and end frequencies hold the pitch steady. The values follow the field order of
// Voice, so reordering that struct means changing this too.
Voice Tone(double start, double duration, double frequency, double gain, Wave wave = Wave::Sine) {
    return Voice{start, duration, frequency, frequency, wave, gain, 0.004, 0};
}

// Noise ignores the frequencies, but AddVoice still computes the glide, and 1 to 1 keeps that
// ratio finite.
Voice Slide(double start, double duration, double gain) {
    return Voice{start, duration, 1, 1, Wave::Noise, gain, 0.012, 0.82};
}

// A bell-like note: the tone and two soft overtones.
void Chime(std::vector<Voice>& voices, double start, double frequency, double duration,
           double gain) {
    // Higher partials fade sooner: a 0.5 s note has overtones of 0.3 s and 0.15 s.
    voices.push_back(Tone(start, duration, frequency, gain));
    voices.push_back(Tone(start, duration * 0.6, frequency * 2, gain * 0.3));
    voices.push_back(Tone(start, duration * 0.3, frequency * 3, gain * 0.12));
}

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

}  // namespace

std::vector<std::int16_t> Render(const Recipe& recipe) {
    // Seeded from the name, so renaming a recipe changes its noise. std::hash may differ between
    // standard libraries, and so may the samples.
    std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(recipe.name)));
    std::vector<double> mix;
    for (const Voice& voice : recipe.voices) {
        AddVoice(voice, mix, random);
    }
    double peak = 0;
    for (double value : mix) {
        peak = std::max(peak, std::abs(value));
    }
    // The loudest sample lands at 0.7 of full scale, about 22937, which fits 16 bits however many
    // voices overlap. A silent mix gets scale 0 instead of a division by zero.
    const double scale = peak > 0 ? 0.7 / peak : 0;
    std::vector<std::int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale * 32767));
    }
    return samples;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(s[i]));
        }
    };
    // Low byte first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    // Bytes per second, at two bytes for each mono sample; it must change along with the sample
    // format.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    for (std::int16_t sample : samples) {
        // The cast keeps the bit pattern of negative samples: -2 is written as FE FF.
        u16(static_cast<std::uint16_t>(sample));
    }
    return bytes;
}

std::vector<Recipe> GameRecipes() {
    std::vector<Recipe> recipes;
    auto add = [&](std::string name, std::vector<Voice> voices) {
        recipes.push_back({std::move(name), std::move(voices)});
    };
    // Notes start `step` seconds apart and each lasts `length`, so a step shorter than the length
    // makes them overlap. {7, 12} with step 0.08 starts its second note at 0.08 s.
    auto chimes = [](std::vector<int> notes, double step, double length, double gain) {
        std::vector<Voice> voices;
        for (size_t i = 0; i < notes.size(); ++i) {
            Chime(voices, static_cast<double>(i) * step, Note(notes[i]), length, gain);
        }
        return voices;
    };

    // UI
    add("BasicTap", {Tone(0, 0.06, 1400, 0.5), Slide(0, 0.03, 0.3)});
    add("BasicOpenDialog",
        {Voice{0, 0.18, 500, 900, Wave::Sine, 0.5, 0.01, 0}, Tone(0.05, 0.15, 1200, 0.15)});
    add("BasicCloseDialog", {Voice{0, 0.16, 900, 480, Wave::Sine, 0.5, 0.01, 0}});

    // Table
    add("GameDealCards", {Slide(0, 0.09, 0.6), Slide(0.07, 0.09, 0.5), Slide(0.14, 0.09, 0.45),
                          Slide(0.21, 0.1, 0.4)});
    // The low knock starts at 0.1 s, just before the slide ends at 0.12 s.
    add("GameMove", {Slide(0, 0.12, 0.6), Tone(0.1, 0.04, 220, 0.2, Wave::Triangle)});
    add("GameError",
        {Tone(0, 0.16, 196, 0.45, Wave::Triangle), Tone(0.12, 0.22, 165, 0.45, Wave::Triangle)});
    add("GameHint", chimes({7, 12}, 0.08, 0.3, 0.4));
    // The chord keeps its shape and moves up a semitone a step, from notes 3, 7, 10 at step 1 to
    // 12, 16, 19 at step 10.
    for (int step = 1; step <= 10; ++step) {
        // Each step of a combo rings a little higher.
        add("GameCollectionComb" + std::to_string(step),
            chimes({step + 2, step + 6, step + 9}, 0.06, 0.35, 0.35));
    }
    add("GameWinAnimation", chimes({3, 7, 10, 15, 19}, 0.1, 0.5, 0.32));
    add("GameDealCards2", {Slide(0, 0.08, 0.55), Slide(0.06, 0.08, 0.5), Slide(0.12, 0.08, 0.45),
                           Slide(0.18, 0.08, 0.4), Slide(0.24, 0.1, 0.35)});
    add("GameCollection", chimes({3, 7, 10, 15}, 0.07, 0.4, 0.35));

    // Effects
    add("EffectAddCoin", chimes({19, 24}, 0.05, 0.22, 0.35));
    add("EffectAddExp", chimes({10, 14, 17}, 0.05, 0.25, 0.35));
    add("EffectAddDailyGoalExp", chimes({12, 16, 19}, 0.05, 0.25, 0.35));
    add("EffectDealADCards", {Slide(0, 0.09, 0.6), Slide(0.08, 0.09, 0.5), Slide(0.16, 0.1, 0.4)});
    add("EffectFlipADCard", {Slide(0, 0.07, 0.5), Tone(0.03, 0.05, 900, 0.2)});
    add("EffectKnockSeal", {Tone(0, 0.18, 110, 0.6, Wave::Triangle), Slide(0, 0.05, 0.4)});
    add("EffectLevelUp", chimes({3, 7, 10, 15, 22}, 0.08, 0.45, 0.3));
    add("EffectOpenStarChest", chimes({7, 11, 14, 19}, 0.07, 0.4, 0.32));
    add("EffectGameResult", chimes({3, 10, 15}, 0.12, 0.5, 0.35));
    add("EffectOpenResultChest", chimes({5, 9, 12, 17}, 0.07, 0.4, 0.32));
    add("EffectOpenDailyGoalsChest", chimes({8, 12, 15, 20}, 0.07, 0.4, 0.32));
    add("EffectShowDailySigned", chimes({12, 19}, 0.09, 0.3, 0.35));
    add("EffectSpinLoop",
        {Tone(0, 0.05, 1000, 0.4), Tone(0.1, 0.05, 1000, 0.4), Tone(0.2, 0.05, 1000, 0.4)});
    add("EffectSpinStop", {Tone(0, 0.05, 1000, 0.4), Tone(0.08, 0.3, 660, 0.4)});
    add("EffectReduceCoin", {Voice{0, 0.2, 1300, 700, Wave::Sine, 0.4, 0.005, 0}});
    // The lambda is called on the spot to build the list. Six notes climb two semitones at a time
    // from 15 to 25, the last starting at 0.2 s and ending at 0.45 s.
    add("EffectMagicWand", [] {
        std::vector<Voice> voices;
        for (int i = 0; i < 6; ++i) {
            Chime(voices, i * 0.04, Note(15 + 2 * i), 0.25, 0.25);
        }
        return voices;
    }());
    add("EffectFillRCB", {Voice{0, 0.3, 400, 1200, Wave::Triangle, 0.35, 0.02, 0}});
    return recipes;
}

}  // namespace sounds
