/*
 * Gathers the tables and constants held by the game-defines object and its children, and turns
 * names into prefabs. Waking publishes the instance and caches the theme records; the lookups
 * instead walk the children on each call, so they need no prepared index. Describe ties the fields
 * to the names used by the template. PrefabLibrary is separate from the instance: it loads
 * templates by name and keeps those that parse.
 */
#include "data/defines/game_defines.h"

#include <cmath>

#include "cards/data/data_mgr.h"
#include "cards/themes/themes.h"
#include "data/res/res_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/serialize/prefab.h"
#include "framework/utils.h"
#include "services/iap/iap_catalogue.h"

namespace {

// Not owned: Awake sets it and OnDestroy clears it, so callers must expect null before the first
// wake and after the end.
GameDefines* s_instance = nullptr;

// Gives the first match in search order, or null when there is none. The pointer refers to a
// component of the tree and is not owned by the caller.
template <class T>
T* FirstInChildren(const engine::GameObject& root) {
    const auto found = root.GetComponentsInChildren<T>(true);
    return found.empty() ? nullptr : found.front();
}

}  // namespace

GameDefines* GameDefines::S() {
    return s_instance;
}

void GameDefines::Awake() {
    s_instance = this;
    // Emptied first so that a second wake does not list each theme twice.
    m_themeUiInfo.clear();
    for (const UIThemeInfoRecord* record :
         gameObject()->GetComponentsInChildren<UIThemeInfoRecord>(true)) {
        m_themeUiInfo.push_back(record->ThemeInfo());
    }
    const engine::GameObject& root = *gameObject();
    themeBackgroundInfo = FirstInChildren<ThemeItemBackgroundInfo>(root);
    themeEffectInfo = FirstInChildren<ThemeItemEffectInfo>(root);
    themeWinAnimationInfo = FirstInChildren<ThemeItemWinAnimationInfo>(root);
    themeCardFaceInfo = FirstInChildren<ThemeItemCardFaceInfo>(root);
    themeCardBackInfo = FirstInChildren<ThemeItemCardBackInfo>(root);
    m_defaultResources = FirstInChildren<CardGame::DefaultResources>(root);
    // When the template has no such record, the card game keeps the resources it already had.
    if (m_defaultResources != nullptr) {
        CardGame::DataMgr::S().defaultResources = m_defaultResources;
    }
}

void GameDefines::OnDestroy() {
    // A newer instance may have woken since. If A wakes, then B, and A is destroyed, the pointer
    // must go on naming B.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

// Works from the canvas width in whole units and cuts the scale to two decimals. With the default
// sizes, a width of 1170 gives 117000 / 1080 = 108.33, cut to 108, so the scale is 1.08; the top
// area is 1.08 * 167 + 20 = 200.36, stored as 200. The canvas must have its final size before the
// call, and a later change of width needs another call.
void GameDefines::CalculateCardSize() {
    const int width = static_cast<int>(Utils::GetCanvasSize().x);
    const double scaled = static_cast<double>(width * 100) / (defaultCardSize.x * 10.0);
    cardScaleAfterAdapt = static_cast<float>(std::trunc(scaled) * 0.01);
    areaTopHeight =
        static_cast<int>(cardScaleAfterAdapt * defaultCardSize.y + 2 * m_defaultAreaInterval);
}

// A linear search that stops at the first equal key, so with duplicate keys the order of the
// children decides. The result belongs to the child object and is valid only while that child
// lives.
template <class Record, class Key>
const Record* GameDefines::Find(Key key) const {
    for (const Record* record : gameObject()->GetComponentsInChildren<Record>(true)) {
        if (record->name == key) {
            return record;
        }
    }
    return nullptr;
}

namespace {

// The same search as Find, for sound records, whose key is the field `type` rather than `name`.
template <class Record, class Kind>
const Record* FindSound(const engine::GameObject& root, Kind type) {
    for (const Record* record : root.GetComponentsInChildren<Record>(true)) {
        if (record->type == type) {
            return record;
        }
    }
    return nullptr;
}

}  // namespace

const BasicSoundGroup* GameDefines::GetBasicSounds(BasicSound type) const {
    return FindSound<BasicSoundGroup>(*gameObject(), type);
}

const GameSoundGroup* GameDefines::GetGameSounds(GameSound type) const {
    return FindSound<GameSoundGroup>(*gameObject(), type);
}

const EffectSoundGroup* GameDefines::GetEffectSounds(EffectSound type) const {
    return FindSound<EffectSoundGroup>(*gameObject(), type);
}

const UIGlobalControlNameGroup* GameDefines::GetUIGlobalControl(UIGlobalControlName name) const {
    return Find<UIGlobalControlNameGroup>(name);
}

const UIDialogNameGroup* GameDefines::GetUIDialog(UIDialogName name) const {
    return Find<UIDialogNameGroup>(name);
}

const UINotificationNameGroup* GameDefines::GetUINotification(UINotificationName name) const {
    return Find<UINotificationNameGroup>(name);
}

const UIPageNameGroup* GameDefines::GetUIPage(UIPageName name) const {
    return Find<UIPageNameGroup>(name);
}

const UIEffectNameGroup* GameDefines::GetUIEffect(UIEffectName name) const {
    return Find<UIEffectNameGroup>(name);
}

const UIComponentNameGroup* GameDefines::GetUIComponent(UIComponentName name) const {
    return Find<UIComponentNameGroup>(name);
}

// Each record type that the template names needs its registration here, so a new kind of record
// has to be added to this list. The theme pointers and default resources are not described as
// fields, because Awake finds them among the children.
void GameDefines::Describe(engine::TypeBuilder& type) {
    // The records its template is made of.
    engine::RegisterType<UIDialogNameGroup>();
    engine::RegisterType<UINotificationNameGroup>();
    engine::RegisterType<UIPageNameGroup>();
    engine::RegisterType<UIEffectNameGroup>();
    engine::RegisterType<UIGlobalControlNameGroup>();
    engine::RegisterType<UIComponentNameGroup>();
    engine::RegisterType<BasicSoundGroup>();
    engine::RegisterType<GameSoundGroup>();
    engine::RegisterType<EffectSoundGroup>();
    engine::RegisterType<UIThemeInfoRecord>();
    engine::RegisterType<ThemeItemBackgroundInfo>();
    engine::RegisterType<ThemeItemEffectInfo>();
    engine::RegisterType<ThemeItemWinAnimationInfo>();
    engine::RegisterType<ThemeItemCardFaceInfo>();
    engine::RegisterType<ThemeItemCardBackInfo>();
    engine::RegisterType<CardGame::DefaultResources>();
    engine::RegisterType<IAPDataNormalGroup>();
    engine::RegisterType<IAPNoADBundleGroup>();
    engine::Component::Describe(type);
    // The strings are the names under which the template stores the values; renaming one means
    // changing the template too.
    type.Field("kWatchAdReward", &GameDefines::kWatchAdReward)
        .Field("kDailyGoalBaseReward", &GameDefines::kDailyGoalBaseReward)
        .Field("kWinExp", &GameDefines::kWinExp)
        .Field("kWinCoins", &GameDefines::kWinCoins)
        .Field("kMessengerShareReward", &GameDefines::kMessengerShareReward)
        .Field("kMaxLevel", &GameDefines::kMaxLevel)
        .Field("kShareLevelInResult", &GameDefines::kShareLevelInResult)
        .Field("kSocialPageLink", &GameDefines::kSocialPageLink)
        .Field("kFeedbackMailAddress", &GameDefines::kFeedbackMailAddress)
        .Field("kMonthMaxDays", &GameDefines::kMonthMaxDays)
        .Field("kMonthMinDays", &GameDefines::kMonthMinDays)
        .Field("defaultCardSize", &GameDefines::defaultCardSize)
        .Field("defaultPileBgSize", &GameDefines::defaultPileBgSize)
        .Field("defaultEmptyPileHintSize", &GameDefines::defaultEmptyPileHintSize)
        .Field("defaultHandPileHintSize", &GameDefines::defaultHandPileHintSize)
        .Field("m_defaultAreaInterval", &GameDefines::m_defaultAreaInterval)
        .Field("cardScaleAfterAdapt", &GameDefines::cardScaleAfterAdapt)
        .Field("areaTopHeight", &GameDefines::areaTopHeight);
}

// The resolver gets a function rather than a bundle, so ResMgr is asked for a bundle only when an
// asset is resolved.
PrefabLibrary::PrefabLibrary()
    : m_assets([](const std::string& abName) { return ResMgr::S().GetBundle(abName); }) {}

// Looks in the kept templates first, then loads the text from the bundle and parses it with this
// library's resolver. Callers share one prefab per name.
std::shared_ptr<const engine::Prefab> PrefabLibrary::Get(const std::string& name) {
    if (auto found = m_prefabs.find(name); found != m_prefabs.end()) {
        return found->second;
    }
    const auto text = ResMgr::S().LoadAsset<TextAsset>(GameDefines::kPrefabBundle, name);
    if (!text) {
        engine::Log::Error("PrefabLibrary: no template named " + name);
        return nullptr;
    }
    auto prefab = engine::Prefab::FromText(text->text, name + ".json", &m_assets);
    // Only a parsed template is kept. After a failure the next call for that name loads and parses
    // again.
    if (prefab) {
        m_prefabs.emplace(name, prefab);
    }
    return prefab;
}

// Replaces a template already held under that name, and since Get searches the map first, it also
// takes precedence over the bundle. Callers holding the earlier prefab keep it alive through their
// own pointer.
void PrefabLibrary::Add(const std::string& name, std::shared_ptr<const engine::Prefab> prefab) {
    m_prefabs[name] = std::move(prefab);
}
