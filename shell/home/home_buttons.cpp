/*
 * Runs two page buttons, one for the deal's mode and one for the themes bag. Each class keeps a
 * static reference to its latest button, taken in Awake and OnEnable and given up in OnDestroy.
 * The mode button picks its sprites once in Start, and afterwards only its bar moves, through
 * tweens that share one id. The themes button listens for coin and theme messages from Start to
 * OnDestroy and re-reads its tag on each.
 */
#include "shell/home/home_buttons.h"

#include <cmath>

#include "data/blocks/data_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_tweens.h"
#include "framework/messages.h"
#include "progression/bag/bag_dialog.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/challenge/ui_daily_challenge_dialog.h"
#include "progression/chest/star_chest_direction_dialog.h"
#include "services/analytics/ta_events.h"

namespace {

// Shared by the filling and the emptying tween, so one Kill with this id reaches both.
constexpr const char* kModeTweenId = "ButtonMode";

// Shows the sprite for a state at its native size. A list too short for the state leaves the image
// as it is: two sprites and state 2 change nothing. There is no lower check, so state must not be
// negative.
void ShowSprite(engine::Image* image, const std::vector<engine::Ref<engine::Sprite>>& sprites,
                int state) {
    if (image == nullptr || state >= static_cast<int>(sprites.size())) {
        return;
    }
    image->SetSprite(sprites[state].get());
    image->SetNativeSize();
}

}  // namespace

// ---- mode button ----

engine::Ref<ButtonMode> ButtonMode::s_instance;

void ButtonMode::Awake() {
    s_instance = this;
}

// Takes the reference back when this button is enabled again after another one had claimed it.
void ButtonMode::OnEnable() {
    s_instance = this;
}

void ButtonMode::Start() {
    m_state = Normal;
    if (const TaskDailyChallenge* challenge = TaskDailyChallenge::S();
        challenge != nullptr && challenge->isChallengeGame()) {
        const auto& playing = challenge->playingChallenge();
        // A challenge game without a playing challenge counts as another day's.
        m_state = playing && playing->day() == TaskDailyChallenge::Today() ? TodayChallenge
                                                                           : OtherDayChallenge;
    }
    ShowSprite(m_imageIcon.get(), m_sprIcon, m_state);
    ShowSprite(m_imageProgressBar.get(), m_sprBar, m_state);
    if (engine::Button* button = m_button.get()) {
        button->onClick().AddListener(this, &ButtonMode::OnClick);
    }
    if (engine::Image* bar = m_imageProgressBar.get()) {
        bar->SetFillAmount(0);
    }
}

void ButtonMode::OnDestroy() {
    // A newer button may have taken the reference already; only the current holder clears it, so a
    // late destroy doesn't wipe out its successor.
    if (s_instance.get() == this) {
        s_instance = nullptr;
    }
}

void ButtonMode::UpdateProgress(float fill) {
    engine::Image* bar = m_imageProgressBar.get();
    // Compares with the fill shown at this moment, also in the middle of a tween. At 0.5 a request
    // for 0.50005 is dropped, while 0.51 starts a tween.
    if (bar == nullptr || std::abs(bar->fillAmount() - fill) < 1e-4f) {
        return;
    }
    engine::TweenFillAmount(bar, fill, 0.2f).SetId(kModeTweenId);
}

engine::Transform* ButtonMode::FinishAnimation() {
    engine::Image* bar = m_imageProgressBar.get();
    if (bar == nullptr) {
        return nullptr;
    }
    // The transform is answered at once, while the bar is still emptying.
    engine::TweenFillAmount(bar, 0, 0.45f).SetId(kModeTweenId);
    return bar->transform();
}

void ButtonMode::ForceKillAnimation() {
    engine::TweenManager::Kill(kModeTweenId, true);
}

void ButtonMode::OnClick() {
    if (bDisable) {
        return;
    }
    // The challenge is asked again at the click instead of using m_state, which was set in Start.
    const TaskDailyChallenge* challenge = TaskDailyChallenge::S();
    if (challenge != nullptr && challenge->isChallengeGame()) {
        UIDailyChallengeDialog::Show(-1, nullptr);
    } else {
        StarChestDirectionDialog::Show();
    }
}

void ButtonMode::Describe(engine::TypeBuilder& type) {
    type.Field("m_imageIcon", &ButtonMode::m_imageIcon)
        .Field("m_imageProgressBar", &ButtonMode::m_imageProgressBar)
        .Field("m_sprIcon", &ButtonMode::m_sprIcon)
        .Field("m_sprBar", &ButtonMode::m_sprBar)
        .Field("m_button", &ButtonMode::m_button)
        .Field("bDisable", &ButtonMode::bDisable)
        .Method("OnClick", &ButtonMode::OnClick);
}

// ---- themes button ----

engine::Ref<ButtonTheme> ButtonTheme::s_instance;

void ButtonTheme::Awake() {
    s_instance = this;
}

void ButtonTheme::OnEnable() {
    s_instance = this;
}

// The button and the tag are looked up on the object itself, the tag by its child name, so
// renaming that child leaves the tag unmanaged. RefreshTag comes last because it needs the tag
// found above.
void ButtonTheme::Start() {
    s_instance = this;
    Listen(true);
    m_buttonTheme = gameObject()->GetComponent<engine::Button>();
    if (engine::Transform* tag = transform()->Find("ImageNewTag")) {
        m_imageNewtag = tag->gameObject();
    }
    if (engine::Button* button = m_buttonTheme.get()) {
        button->onClick().AddListener(this, &ButtonTheme::OnClick);
    }
    RefreshTag();
}

void ButtonTheme::OnDestroy() {
    if (s_instance.get() == this) {
        s_instance = nullptr;
    }
    // Ends the subscription so that no message is sent to a destroyed button.
    Listen(false);
}

void ButtonTheme::Listen(bool on) {
    // Makes repeated calls harmless. A button destroyed before its Start has m_listening false, so
    // nothing is unregistered for it.
    if (on == m_listening) {
        return;
    }
    m_listening = on;
    Vorn::EventSystem& events = Vorn::EventSystem::S();
    // The same object and method pair is used both ways, so UnRegister gets a listener equal to
    // the one registered. A message added to one branch needs its twin in the other.
    const Vorn::OnEvent listener(this, &ButtonTheme::OnEvent);
    if (on) {
        events.Register(UICommonMessage::RefreshCoins, listener);
        events.Register(DatasChangedMessage::RefreshTheme, listener);
        events.Register(UICommonMessage::FlyThemeItem, listener);
    } else {
        events.UnRegister(UICommonMessage::RefreshCoins, listener);
        events.UnRegister(DatasChangedMessage::RefreshTheme, listener);
        events.UnRegister(UICommonMessage::FlyThemeItem, listener);
    }
}

// A theme item's arrival needs nothing here: the coin and theme messages refresh the tag.
void ButtonTheme::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key != static_cast<int>(UICommonMessage::FlyThemeItem)) {
        RefreshTag();
    }
}

void ButtonTheme::RefreshTag() {
    if (engine::GameObject* tag = m_imageNewtag.get()) {
        tag->SetActive(DataMgr::S().theme().GetThemeHasNewV());
    }
}

engine::Vector3 ButtonTheme::worldPos() const {
    return transform()->position();
}

void ButtonTheme::OnClick() {
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::themes));
    // Any value other than GAME opens the home bag, so a stray number in the scene data still
    // opens something.
    BagDialog::Show(m_bagType == static_cast<int>(BagDialog::eBagType::GAME)
                        ? BagDialog::eBagType::GAME
                        : BagDialog::eBagType::HOME);
}

void ButtonTheme::Describe(engine::TypeBuilder& type) {
    type.Field("m_bagType", &ButtonTheme::m_bagType).Method("OnClick", &ButtonTheme::OnClick);
}
