/*
 * Checks the sound recipes and what becomes of them: Render turns a recipe into samples, EncodeWav
 * wraps these as a WAV, and the engine's own AudioClip reads it back. The tests go over the whole
 * recipe list, so a new recipe is covered without a change here, apart from the expected total.
 */
#include "tools/sounds/synth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <span>

#include "engine/audio/audio_clip.h"

namespace {

TEST(SoundSynthTest, EveryGameSoundHasOneRecipe) {
    std::set<std::string> names;
    for (const sounds::Recipe& recipe : sounds::GameRecipes()) {
        // The insert reports false for a name already in the set, so a duplicate is named here and
        // would also make the total below fall short.
        EXPECT_TRUE(names.insert(recipe.name).second) << recipe.name;
    }
    // Every sound but EffectSound::None.
    EXPECT_EQ(names.size(), 3u + 17u + 17u);
    for (const char* name :
         {"BasicTap", "BasicOpenDialog", "BasicCloseDialog", "GameDealCards", "GameCollectionComb1",
          "GameCollectionComb10", "GameCollection", "EffectAddCoin", "EffectFillRCB"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

TEST(SoundSynthTest, ClipsAreShortCleanAndReadableWav) {
    for (const sounds::Recipe& recipe : sounds::GameRecipes()) {
        SCOPED_TRACE(recipe.name);
        const auto samples = sounds::Render(recipe);
        ASSERT_FALSE(samples.empty());
        const double seconds = static_cast<double>(samples.size()) / sounds::kSampleRate;
        // At 44100 samples a second these limits mean more than 882 and fewer than 44100 samples.
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 1.0);
        // Starts and ends at silence, never clips.
        EXPECT_LE(std::abs(samples.front()), 200);
        EXPECT_LE(std::abs(samples.back()), 200);
        int peak = 0;
        for (std::int16_t sample : samples) {
            // The absolute value is taken as an int, so a sample of -32768 counts as 32768 and
            // fails the upper limit instead of overflowing.
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        EXPECT_GT(peak, 10000);
        EXPECT_LT(peak, 32000);

        const auto wav = sounds::EncodeWav(samples);
        const auto clip = engine::AudioClip::FromWav(recipe.name, wav);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), 1);
        // The tolerance of a millisecond is about 44 samples.
        EXPECT_NEAR(clip->length(), seconds, 1e-3);
    }
}

TEST(SoundSynthTest, RenderingIsRepeatable) {
    const sounds::Recipe recipe = sounds::GameRecipes().front();
    // Two renders must match sample for sample, so noise in a recipe may not depend on the time or
    // on state left by an earlier call.
    EXPECT_EQ(sounds::Render(recipe), sounds::Render(recipe));
}

}  // namespace
