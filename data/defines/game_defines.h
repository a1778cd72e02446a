#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/defines/theme_info.h"
#include "data/defines/ui_names.h"
#include "data/defines/ui_theme.h"
#include "data/sound/sounds.h"
#include "engine/assets/bundle_asset_resolver.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "framework/singleton.h"

namespace engine {
class Prefab;
}

namespace CardGame {
class DefaultResources;
}

// A record of the game defines: a key and the name of an asset. Records sit as components on
// the children of the game-defines object, in the order the lookups search them.
template <class Key>
class NamedAssetRecord : public engine::Component {
public:
    Key name{};
    // The object template: a prefab in the bundle "prefabs".
    std::string prefab;

    static void Describe(engine::TypeBuilder& type) {
        engine::Component::Describe(type);
        type.Field("name", &NamedAssetRecord::name).Field("prefab", &NamedAssetRecord::prefab);
    }
};

class UIDialogNameGroup final : public NamedAssetRecord<UIDialogName> {};
class UINotificationNameGroup final : public NamedAssetRecord<UINotificationName> {};
class UIPageNameGroup final : public NamedAssetRecord<UIPageName> {};
class UIEffectNameGroup final : public NamedAssetRecord<UIEffectName> {};
class UIGlobalControlNameGroup final : public NamedAssetRecord<UIGlobalControlName> {};
class UIComponentNameGroup final : public NamedAssetRecord<UIComponentName> {};

template <class Kind>
class SoundRecord : public engine::Component {
public:
    Kind type{};
    // The clip: a data asset of WAV bytes in the sound bundle; empty for none.
    std::string audioClip;

    static void Describe(engine::TypeBuilder& builder) {
        engine::Component::Describe(builder);
        builder.Field("type", &SoundRecord::type).Field("audioClip", &SoundRecord::audioClip);
    }
};

class BasicSoundGroup final : public SoundRecord<BasicSound> {};
class GameSoundGroup final : public SoundRecord<GameSound> {};
class EffectSoundGroup final : public SoundRecord<EffectSound> {};

// The game's registry: tuning constants, reference card sizes and the card scale for the
// screen, and the tables that map UI names and sounds to assets. One object made at start-up
// and kept across scene loads; reached through S().
class GameDefines final : public engine::Component {
public:
    static constexpr const char* kObjectName = "GameDefines";
    static constexpr const char* kPrefabBundle = "prefabs";

    int kWatchAdReward = 100;
    int kDailyGoalBaseReward = 50;
    int kWinExp = 10;
    int kWinCoins = 25;
    int kMessengerShareReward = 50;
    int kMaxLevel = 2520;
    int kShareLevelInResult = 4;
    int kMonthMaxDays = 31;
    int kMonthMinDays = 28;
    // The game's social page, shared with the game; the address of the feedback mail.
    std::string kSocialPageLink = "https://pelago.example/spider";
    std::string kFeedbackMailAddress = "spider-support@pelago.example";

    engine::Vector2 defaultCardSize{108, 167};
    engine::Vector2 defaultPileBgSize{112, 163};
    engine::Vector2 defaultEmptyPileHintSize{121, 169};
    engine::Vector2 defaultHandPileHintSize{121, 169};
    float m_defaultAreaInterval = 10;
    float cardScaleAfterAdapt = 1;
    int areaTopHeight = 183;

    // The instance that woke last, or null.
    static GameDefines* S();
    // A tuning value of that instance, or its default before there is one:
    // `GameDefines::Value(&GameDefines::kWinCoins)`.
    template <class T>
    static T Value(T GameDefines::*member) {
        if (const GameDefines* defines = S()) {
            return defines->*member;
        }
        return GameDefines().*member;
    }

    // The card scale and the top area's height for the width of the scene's "Canvas".
    void CalculateCardSize();

    // The first record with that key, or null.
    const BasicSoundGroup* GetBasicSounds(BasicSound type) const;
    const GameSoundGroup* GetGameSounds(GameSound type) const;
    const EffectSoundGroup* GetEffectSounds(EffectSound type) const;
    const UIGlobalControlNameGroup* GetUIGlobalControl(UIGlobalControlName name) const;
    const UIDialogNameGroup* GetUIDialog(UIDialogName name) const;
    const UINotificationNameGroup* GetUINotification(UINotificationName name) const;
    const UIPageNameGroup* GetUIPage(UIPageName name) const;
    const UIEffectNameGroup* GetUIEffect(UIEffectName name) const;
    const UIComponentNameGroup* GetUIComponent(UIComponentName name) const;

    // The records of the template's children, null when it has none; set on wake.
    CardGame::DefaultResources* m_defaultResources = nullptr;
    const ThemeItemBackgroundInfo* themeBackgroundInfo = nullptr;
    const ThemeItemEffectInfo* themeEffectInfo = nullptr;
    const ThemeItemWinAnimationInfo* themeWinAnimationInfo = nullptr;
    const ThemeItemCardFaceInfo* themeCardFaceInfo = nullptr;
    const ThemeItemCardBackInfo* themeCardBackInfo = nullptr;

    // The UI colour themes, one per table background.
    const std::vector<UITheme::ThemeInfo>& themeUiInfo() const { return m_themeUiInfo; }

    // Registers the record types of the template as well.
    static void Describe(engine::TypeBuilder& type);

protected:
    // Also hands the default table resources to the card game.
    void Awake() override;
    void OnDestroy() override;

private:
    template <class Record, class Key>
    const Record* Find(Key key) const;

    std::vector<UITheme::ThemeInfo> m_themeUiInfo;
};

// The object templates named by the game defines: prefabs read from the bundle "prefabs" on
// first use and kept. Templates can also be given directly (built-in or made by tests).
class PrefabLibrary : public Vorn::TSingleton<PrefabLibrary> {
public:
    PrefabLibrary();
    // The template, or null (logged) when the bundle has none or it does not parse.
    std::shared_ptr<const engine::Prefab> Get(const std::string& name);
    void Add(const std::string& name, std::shared_ptr<const engine::Prefab> prefab);
    // What templates and scene files name: pictures and templates of the bundles.
    const engine::AssetResolver& assets() const { return m_assets; }

private:
    // Pictures and placed templates named in the templates, from the bundles.
    engine::BundleAssetResolver m_assets;
    std::map<std::string, std::shared_ptr<const engine::Prefab>> m_prefabs;
};
