/*
 * Ties the game scene to the app around it. Waking publishes the canvases, hooks the table's
 * animation delegates and registers for four messages; starting then brings up a round through
 * GameMgr and pushes the game page, at once or after the experience question. From then on OnEvent
 * is the entry point: round messages go to GameMgr and replace the page, while theme and settings
 * messages go to the table canvas. Destruction undoes the hooks and registrations, which refer to
 * this object.
 */
#include "shell/game/game_scene.h"

#include "cards/data/data_mgr.h"
#include "cards/setting.h"
#include "cards/themes/themes.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "data/theme/theme.h"
#include "data/theme/theme_item.h"
#include "engine/core/type_info.h"
#include "framework/messages.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/signin/task_update_bonus.h"
#include "shell/game/game_mgr.h"
#include "shell/game/magic_wand_effect.h"
#include "shell/ui/ui_mgr.h"

using CardGame::Setting;
using ThemeType = CardGame::Theme::Type;
using ItemType = ThemeItem::ItemType;

namespace {

// The first parameter as a whole number: an int or one of the enums the senders pass.
std::optional<int> FirstNumber(const Vorn::EventParams& param) {
    if (param.empty()) {
        return std::nullopt;
    }
    const std::any& first = param.front();
    // The pointer form of any_cast gives null instead of throwing when the type differs. It
    // matches exact types only, so an enum is not found as an int and each one needs its own test.
    if (const int* value = std::any_cast<int>(&first)) {
        return *value;
    }
    if (const auto* item = std::any_cast<ItemType>(&first)) {
        return static_cast<int>(*item);
    }
    if (const auto* setting = std::any_cast<Setting::Type>(&first)) {
        return static_cast<int>(*setting);
    }
    return std::nullopt;
}

// An empty settings message is mapped to this value, and a sender may also pass it as an int.
constexpr int kAllSettings = -1;

}  // namespace

void GameScene::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_tableUI", &GameScene::m_tableUI)
        .Field("m_uiCanvas", &GameScene::m_uiCanvas)
        .Field("m_tableRoot", &GameScene::m_tableRoot);
}

void GameScene::Awake() {
    // A table named by the scene data wins. With neither a table nor a root m_tableUI stays empty,
    // which is why later uses test it first.
    if (!m_tableUI && m_tableRoot) {
        m_tableUI = CardGame::Spider::SpiderTableCanvas::Create(m_tableRoot.get());
    }
    UIMgr::S().uiCanvas = m_uiCanvas;
    if (GameMgr* manager = GameMgr::S()) {
        // Set while waking so that the canvas is already known when Start begins a round.
        manager->playingTableUI = m_tableUI;
    }
    if (CardGame::Spider::SpiderTableCanvas* table = m_tableUI.get()) {
        // These delegates capture this scene by plain pointer, so OnDestroy has to clear them
        // before the scene goes.
        table->playExternalAnimationDelegate = [this](const std::string& tag,
                                                      CardGame::ActionVoid<> finished,
                                                      const std::vector<std::any>& otherInfo) {
            return PlayExternalAnimation(tag, std::move(finished), otherInfo);
        };
        table->stopExternalAnimationDelegate = [this](const std::string& tag) {
            StopExternalAnimation(tag);
        };
    }
    // Each message needs three matching places: a registration here, a case in OnEvent and an
    // UnRegister in OnDestroy.
    Vorn::EventSystem& events = Vorn::EventSystem::S();
    events.Register(GameMessage::StartNewGame, Vorn::OnEvent(this, &GameScene::OnEvent));
    events.Register(GameMessage::ResumeGame, Vorn::OnEvent(this, &GameScene::OnEvent));
    events.Register(DatasChangedMessage::RefreshTheme, Vorn::OnEvent(this, &GameScene::OnEvent));
    events.Register(DatasChangedMessage::RefreshSettings, Vorn::OnEvent(this, &GameScene::OnEvent));
}

void GameScene::Start() {
    // A never-updated install whose player was never asked gets the experience question first.
    const TaskUpdateBonus* updateBonus = TaskUpdateBonus::S();
    // Without an askPlayerExperience hook the question is skipped and the game starts directly.
    if (updateBonus != nullptr && updateBonus->isCurrentVersionCode() &&
        DataMgr::S().player().playerAbility() == -1 && askPlayerExperience) {
        // The answer may come after the scene is gone, so the callback holds a Ref and checks it
        // instead of using this.
        askPlayerExperience([scene = engine::Ref<GameScene>(this)] {
            if (GameScene* live = scene.get()) {
                live->GameStart();
            }
        });
        // Until the answer arrives there is neither a round nor a game page.
        return;
    }
    GameStart();
}

void GameScene::OnDestroy() {
    // The canvas can be held elsewhere, as in GameMgr's playingTableUI, so it must not keep calls
    // into a destroyed scene.
    if (CardGame::Spider::SpiderTableCanvas* table = m_tableUI.get()) {
        table->playExternalAnimationDelegate = nullptr;
        table->stopExternalAnimationDelegate = nullptr;
    }
    Vorn::EventSystem& events = Vorn::EventSystem::S();
    events.UnRegister(GameMessage::StartNewGame, Vorn::OnEvent(this, &GameScene::OnEvent));
    events.UnRegister(GameMessage::ResumeGame, Vorn::OnEvent(this, &GameScene::OnEvent));
    events.UnRegister(DatasChangedMessage::RefreshTheme, Vorn::OnEvent(this, &GameScene::OnEvent));
    events.UnRegister(DatasChangedMessage::RefreshSettings,
                      Vorn::OnEvent(this, &GameScene::OnEvent));
}

void GameScene::GameStart() {
    GameMgr* manager = GameMgr::S();
    if (manager == nullptr) {
        return;
    }
    // HasSave only picks the path; ResumeGame itself falls back to a graded deal when the record
    // cannot be played on.
    if (manager->HasSave()) {
        manager->ResumeGame();
    } else {
        manager->StartGradedGame();
    }
    Theme& theme = DataMgr::S().theme();
    theme.GetAllBackgrounds();
    theme.GetAllCardBacks();
    theme.GetAllEffects();
    theme.GetAllWinAnimations();
    // Pushed last, so the page opens with the round already started. Later messages replace the
    // page instead of stacking another.
    UIMgr::S().PushUIPage(UIPageName::GamePage, true, {});
}

void GameScene::OnEvent(int key, const Vorn::EventParams& param) {
    GameMgr* manager = GameMgr::S();
    switch (key) {
        case static_cast<int>(GameMessage::StartNewGame):
            // The challenge in play is dropped before the graded deal starts; resuming below
            // leaves it as it is.
            if (TaskDailyChallenge* challenge = TaskDailyChallenge::S()) {
                challenge->playingChallenge(nullptr);
            }
            if (manager != nullptr) {
                manager->StartGradedGame();
            }
            UIMgr::S().ReplaceUIPage(UIPageName::GamePage, true, {});
            break;
        case static_cast<int>(GameMessage::ResumeGame):
            if (manager != nullptr) {
                manager->ResumeGame();
            }
            UIMgr::S().ReplaceUIPage(UIPageName::GamePage, true, {});
            break;
        case static_cast<int>(DatasChangedMessage::RefreshTheme):
            OnRefreshTheme(param);
            break;
        case static_cast<int>(DatasChangedMessage::RefreshSettings):
            OnRefreshSettings(param);
            break;
        default:
            break;
    }
}

void GameScene::OnRefreshTheme(const Vorn::EventParams& param) {
    CardGame::Spider::SpiderTableCanvas* table = m_tableUI.get();
    const std::optional<int> kind = FirstNumber(param);
    // A theme message without a readable kind does nothing, unlike an empty settings message,
    // which refreshes everything.
    if (table == nullptr || !kind) {
        return;
    }
    const auto is = [&kind](ItemType type) { return *kind == static_cast<int>(type); };
    const bool all = is(ItemType::AllThemes);
    // Faces and backs share one reload, so a change of card back also goes through
    // ThemeType::CardFace.
    if (all || is(ItemType::CardFace) || is(ItemType::CardBack)) {
        table->ReloadTheme(ThemeType::CardFace);
    }
    if (all || is(ItemType::Background)) {
        table->ReloadTheme(ThemeType::TableBg);
    }
    if (all || is(ItemType::Effect)) {
        table->ReloadTheme(ThemeType::TableEffect);
    }
}

void GameScene::OnRefreshSettings(const Vorn::EventParams& param) {
    CardGame::Spider::SpiderTableCanvas* table = m_tableUI.get();
    if (table == nullptr) {
        return;
    }
    // No parameter means all settings. A parameter of an unknown type becomes -1 - 1 = -2 instead,
    // so it is not mistaken for a full refresh.
    const int type = param.empty() ? kAllSettings : FirstNumber(param).value_or(kAllSettings - 1);
    const auto is = [type](Setting::Type setting) {
        return type == kAllSettings || type == static_cast<int>(setting);
    };
    Settings& player = DataMgr::S().settings();
    Setting& tableSettings = CardGame::DataMgr::S().settings();
    // The player's choice is copied into the card table's own settings first, then the table
    // reloads that one setting. Keep this order in each block, or the reload would run with the
    // old value in place.
    if (is(Setting::Type::CardSize)) {
        tableSettings.cardSize =
            player.fontSize() ? Setting::CardSize::Large : Setting::CardSize::Medium;
        table->ReloadSetting(Setting::Type::CardSize);
    }
    if (is(Setting::Type::AnimationSpeed)) {
        const int speed = player.animationSpeed();
        // The stored number is cast only when it lies between 0 and Fast; anything else, such as
        // -1, becomes Normal.
        tableSettings.animationSpeed =
            speed >= 0 && speed <= static_cast<int>(Setting::AnimationSpeed::Fast)
                ? static_cast<Setting::AnimationSpeed>(speed)
                : Setting::AnimationSpeed::Normal;
        table->ReloadSetting(Setting::Type::AnimationSpeed);
    }
    if (is(Setting::Type::Hand)) {
        tableSettings.hand = player.handMode() ? Setting::Hand::Right : Setting::Hand::Left;
        table->ReloadSetting(Setting::Type::Hand);
    }
}

bool GameScene::PlayExternalAnimation(const std::string& tag, CardGame::ActionVoid<> finished,
                                      const std::vector<std::any>& otherInfo) {
    // A false answer leaves the animation to the table, and finished has not been called.
    if (tag != "Magic") {
        return false;
    }
    // The first entry has to hold a Vector3, the place of the strike; an empty list or another
    // type gives null.
    const auto* strike =
        otherInfo.empty() ? nullptr : std::any_cast<engine::Vector3>(&otherInfo[0]);
    if (strike != nullptr) {
        MagicWandEffect::Show(*strike, std::move(finished));
    } else if (finished) {
        // With no place to strike there is no effect to wait for, so finished runs at once and the
        // answer is still true. Without this call the table would never hear that the animation
        // ended.
        finished();
    }
    return true;
}

void GameScene::StopExternalAnimation(const std::string& /*tag*/) {}
