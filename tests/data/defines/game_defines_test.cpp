/*
 * Checks the component that holds the game's constants, the card scale and the tables of named
 * prefabs, sounds and themes. Some tests build it directly on a new object, others instantiate a
 * prefab whose child components supply the records. Once such an object exists, GameDefines::S()
 * returns it, and the lookups search the records by their enum value. The last test runs the same
 * lookups on the prefab in the source tree, so a missing sound or dialog entry shows up here.
 */
#include "data/defines/game_defines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/serialize/prefab.h"
#include "tests/framework/engine_fixture.h"

namespace {

// Registers the record types before each test, since a prefab names its components by type and
// they must be known when it is instantiated.
class GameDefinesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterType<GameDefines>();
        engine::RegisterType<UIDialogNameGroup>();
        engine::RegisterType<UIGlobalControlNameGroup>();
        engine::RegisterType<UINotificationNameGroup>();
        engine::RegisterType<UIPageNameGroup>();
        engine::RegisterType<UIEffectNameGroup>();
        engine::RegisterType<UIComponentNameGroup>();
        engine::RegisterType<BasicSoundGroup>();
        engine::RegisterType<GameSoundGroup>();
        engine::RegisterType<EffectSoundGroup>();
        engine::RegisterType<UIThemeInfoRecord>();
    }

    static GameDefines* MakeDefines() {
        return engine::GameObject::Create("GameDefines")->AddComponent<GameDefines>();
    }

    // Only the width matters to the expected scales. The height is the same in every case.
    static void MakeCanvas(float width) {
        auto* rect = engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({width, 1920});
    }
};

TEST_F(GameDefinesTest, CardScaleIsWholeHundredthsOfTheCanvasWidth) {
    struct Case {
        float width;
        float scale;
        int topHeight;
    };
    // The scale is the width over 1080, cut down to hundredths: 720 / 1080 = 0.666 becomes 0.66,
    // and 1079 gives 0.99 rather than 1. The top area is the card height of 167 times the scale
    // plus 20, cut to an integer: 167 * 0.66 + 20 = 130.22 gives 130.
    for (const Case& c : {Case{1080, 1.0f, 187}, Case{720, 0.66f, 130}, Case{1079, 0.99f, 185}}) {
        SCOPED_TRACE(c.width);
        GameDefines* defines = MakeDefines();
        MakeCanvas(c.width);
        defines->CalculateCardSize();
        EXPECT_NEAR(defines->cardScaleAfterAdapt, c.scale, 1e-6);
        EXPECT_EQ(defines->areaTopHeight, c.topHeight);
        // Both objects go before the next case, so that each width is measured on its own canvas
        // with a single GameDefines alive.
        engine::Object::DestroyImmediate(engine::GameObject::Find("Canvas"));
        engine::Object::DestroyImmediate(defines->gameObject());
    }
}

TEST_F(GameDefinesTest, WithoutCanvasTheScaleIsZero) {
    GameDefines* defines = MakeDefines();
    // A missing canvas is no error. The scale becomes 0, and of the top height only the fixed 20
    // is left.
    defines->CalculateCardSize();
    EXPECT_EQ(defines->cardScaleAfterAdapt, 0);
    EXPECT_EQ(defines->areaTopHeight, 20);
}

TEST_F(GameDefinesTest, DefaultsAndInstance) {
    // The instance follows the component's life: null before it is added, set as soon as it is,
    // and null again once its object is destroyed.
    EXPECT_EQ(GameDefines::S(), nullptr);
    GameDefines* defines = MakeDefines();
    EXPECT_EQ(GameDefines::S(), defines);
    EXPECT_EQ(defines->kWinCoins, 25);
    EXPECT_EQ(defines->kMaxLevel, 2520);
    EXPECT_EQ(defines->defaultCardSize.y, 167);
    engine::Object::DestroyImmediate(defines->gameObject());
    EXPECT_EQ(GameDefines::S(), nullptr);
}

// The records cover the edge cases of the lookups: two dialogs share the value 8, the sounds sit
// on an inactive child, one clip is empty, and the theme lists type 1 twice. The numbers must
// match the enums, so 8 is LanguagesDialog and 12 is ResultDialog.
constexpr const char* kDefinesText = R"({
  "name": "GameDefines",
  "components": [{"type": "GameDefines", "fields": {"kWinCoins": 30}}],
  "children": [
    {"name": "Dialogs", "components": [
      {"type": "UIDialogNameGroup", "fields": {"name": 8, "prefab": "First"}},
      {"type": "UIDialogNameGroup", "fields": {"name": 8, "prefab": "Second"}},
      {"type": "UIDialogNameGroup", "fields": {"name": 12, "prefab": "Result"}}]},
    {"name": "Sounds", "active": false, "components": [
      {"type": "BasicSoundGroup", "fields": {"type": 0, "audioClip": "Tap"}},
      {"type": "GameSoundGroup", "fields": {"type": 16, "audioClip": "Collection"}},
      {"type": "EffectSoundGroup", "fields": {"type": 7, "audioClip": ""}}]},
    {"name": "Themes", "components": [
      {"type": "UIThemeInfoRecord",
       "fields": {"id": "green", "name": "Green", "types": [1, 1], "colors": ["#FF0000", "#00FF00"]}}]}
  ]
})";

TEST_F(GameDefinesTest, LookupsTakeTheFirstMatchingRecordOrNone) {
    auto prefab = engine::Prefab::FromText(kDefinesText, "defines.json");
    ASSERT_TRUE(prefab);
    ASSERT_TRUE(prefab->Instantiate());
    GameDefines* defines = GameDefines::S();
    ASSERT_NE(defines, nullptr);
    // The prefab's field replaces the default of 25.
    EXPECT_EQ(defines->kWinCoins, 30);

    ASSERT_NE(defines->GetUIDialog(UIDialogName::LanguagesDialog), nullptr);
    EXPECT_EQ(defines->GetUIDialog(UIDialogName::LanguagesDialog)->prefab, "First");
    EXPECT_EQ(defines->GetUIDialog(UIDialogName::ResultDialog)->prefab, "Result");
    // No record has this value, and the lookup answers with null, so callers have to check before
    // they use the result.
    EXPECT_EQ(defines->GetUIDialog(UIDialogName::HomeDialog), nullptr);
    EXPECT_EQ(defines->GetUIPage(UIPageName::GamePage), nullptr);

    // Records on inactive children count too.
    ASSERT_NE(defines->GetBasicSounds(BasicSound::Tap), nullptr);
    EXPECT_EQ(defines->GetBasicSounds(BasicSound::Tap)->audioClip, "Tap");
    EXPECT_EQ(defines->GetGameSounds(GameSound::Collection)->audioClip, "Collection");
    EXPECT_EQ(defines->GetGameSounds(GameSound::Move), nullptr);
    // A record with an empty clip name is still found. Only a missing record gives null.
    EXPECT_EQ(defines->GetEffectSounds(EffectSound::LevelUp)->audioClip, "");

    ASSERT_EQ(defines->themeUiInfo().size(), 1u);
    const UITheme::ThemeInfo& theme = defines->themeUiInfo()[0];
    EXPECT_EQ(theme.id, "green");
    // Type 1 appears twice in the theme, with red first and green second. A red channel of 1
    // proves that the first one wins.
    EXPECT_EQ(theme.GetColorByType(UITheme::ThemeType::PlayBtn).r, 1);
    // A type without a colour gives opaque white, whose four channels of 1 add up to 4.
    const engine::Color missing = theme.GetColorByType(UITheme::ThemeType::BagLock);
    EXPECT_EQ(missing.r + missing.g + missing.b + missing.a, 4);
}

TEST_F(GameDefinesTest, ShippedPrefabLoadsAndNamesEverySound) {
    auto prefab = engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                       "/assets/bundles/prefabs/GameDefines.json");
    ASSERT_TRUE(prefab);
    ASSERT_TRUE(prefab->Instantiate());
    GameDefines* defines = GameDefines::S();
    ASSERT_NE(defines, nullptr);
    // The loops walk the enum values as plain integers, so a sound added beyond these bounds is
    // not checked until the bound is raised. The effect sounds are checked from 1, the others from
    // 0.
    for (int i = 0; i <= 2; ++i) {
        EXPECT_NE(defines->GetBasicSounds(static_cast<BasicSound>(i)), nullptr) << i;
    }
    for (int i = 0; i <= 16; ++i) {
        EXPECT_NE(defines->GetGameSounds(static_cast<GameSound>(i)), nullptr) << i;
    }
    for (int i = 1; i <= 17; ++i) {
        EXPECT_NE(defines->GetEffectSounds(static_cast<EffectSound>(i)), nullptr) << i;
    }
    EXPECT_NE(defines->GetUIDialog(UIDialogName::LanguagesDialog), nullptr);
    const UIGlobalControlNameGroup* blocker =
        defines->GetUIGlobalControl(UIGlobalControlName::ControlBlock);
    ASSERT_NE(blocker, nullptr);
    // The record holds a bare prefab name. Folder and extension are added here to prove that the
    // file behind it exists.
    EXPECT_TRUE(std::filesystem::exists(std::string(SPIDER_SOURCE_DIR) +
                                        "/assets/bundles/prefabs/" + blocker->prefab + ".json"));
}

}  // namespace
