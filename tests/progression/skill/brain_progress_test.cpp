/*
 * Tests the progress bar that shows what the last round added to the player's difficulty tier.
 * Prepare sets the bar to the state before the gain and Show animates it to the state after,
 * returning how long that takes. A full tier moves on to the next picture, or pays coins when
 * there is no next tier. The fixture builds the bar from bare components and writes tiers straight
 * into the difficulty data.
 */
#include "progression/skill/brain_progress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "data/blocks/difficulty.h"
#include "data/blocks/player.h"
#include "engine/core/game_object.h"
#include "native/desktop_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

// A bar with its slider, percent text and tier picture over three tiers of the difficulty.
class BrainProgressTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_desktop = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder(), nullptr});
        for (int i = 0; i < 3; ++i) {
            // The sprites need no picture, since the tests only compare which one is shown.
            m_sprites.push_back(engine::Sprite::Create(nullptr));
        }
        engine::GameObject* bar = engine::GameObject::Create("Brain");
        m_bar = bar->AddComponent<BrainProgress>();
        m_bar->m_sliderBrainProgress =
            engine::GameObject::Create("Slider", bar->transform())->AddComponent<engine::Slider>();
        m_bar->m_textBrainProgress =
            engine::GameObject::Create("Text", bar->transform())->AddComponent<engine::Text>();
        m_bar->m_imageBrainLevel =
            engine::GameObject::Create("Head", bar->transform())->AddComponent<engine::Image>();
        for (const auto& sprite : m_sprites) {
            // The bar holds plain pointers; m_sprites keeps ownership and outlives the engine's
            // tear-down.
            m_bar->m_spriteBrainLevel.push_back(sprite.get());
        }
        auto& tiers = DataMgr::S().difficulty().explicitDifficulties();
        // Whatever tiers were there are replaced by three whose index equals their position,
        // matching the three sprites.
        tiers.clear();
        for (int i = 0; i < 3; ++i) {
            Difficulty::ExplicitDifficulty tier;
            tier.index = i;
            tiers.push_back(tier);
        }
    }
    // Tier `index` reached `progress` with the last round's `gain`; the tiers below are full.
    void Gain(int index, float progress, float gain) {
        auto& tiers = DataMgr::S().difficulty().explicitDifficulties();
        // Filling the lower tiers makes `index` the first one a gain can belong to.
        for (int i = 0; i < index; ++i) {
            tiers[i].progress(1);
        }
        tiers[index].progress(progress);
        tiers[index].increasedProgress = gain;
    }
    std::string Percent() const { return m_bar->m_textBrainProgress->text(); }
    // Steps at 30 frames a second with two frames to spare: 1.5 s becomes 47 frames, so an
    // animation of 1.45 s has finished.
    void Run(float seconds) { Step(1.0 / 30, static_cast<int>(seconds * 30) + 2); }

    void TearDown() override {
        m_desktop.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<native::DesktopNative> m_desktop;
    std::vector<std::unique_ptr<engine::Sprite>> m_sprites;
    BrainProgress* m_bar = nullptr;
};

TEST_F(BrainProgressTest, AGainIsShownFromBeforeTheRoundToAfterIt) {
    Step();
    Gain(0, 0.5f, 0.15f);
    m_bar->Prepare();
    // The start is the progress less the gain: 50% minus 15% gives 35%.
    EXPECT_EQ(Percent(), "35%");
    EXPECT_EQ(m_bar->m_imageBrainLevel->sprite(), m_sprites[0].get());
    EXPECT_FLOAT_EQ(m_bar->Show(0), 0.65f);
    Run(0.7f);
    EXPECT_EQ(Percent(), "50%");
    EXPECT_FLOAT_EQ(m_bar->m_sliderBrainProgress->value(), 0.5f);

    // No new gain was set since the first showing, so this Prepare finds nothing to show and hides
    // the bar.
    m_bar->Prepare();
    EXPECT_FALSE(m_bar->gameObject()->activeSelf()) << "the gain is shown once";
}

TEST_F(BrainProgressTest, AFullTierFlipsToTheNextPictureOrPaysAfterTheLast) {
    Step();
    // The second tier goes from 80% to full. The bar then moves to the third tier, so it ends at
    // 0% with the last picture and stays visible.
    Gain(1, 1, 0.2f);
    m_bar->Prepare();
    EXPECT_FLOAT_EQ(m_bar->Show(0), 1.45f);
    Run(1.5f);
    EXPECT_EQ(Percent(), "0%");
    EXPECT_EQ(m_bar->m_imageBrainLevel->sprite(), m_sprites[2].get());
    EXPECT_TRUE(m_bar->gameObject()->activeSelf());

    const int coins = DataMgr::S().player().coins();
    // The third tier has no successor, so filling it from 90% hides the bar and adds 100 coins.
    Gain(2, 1, 0.1f);
    m_bar->Prepare();
    m_bar->Show(0);
    Run(1.5f);
    EXPECT_FALSE(m_bar->gameObject()->activeSelf());
    EXPECT_EQ(DataMgr::S().player().coins(), coins + 100);
}

}  // namespace
