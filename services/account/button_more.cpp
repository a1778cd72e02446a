/*
 * Runs the button that opens the more-games screen and pays a reward on the first tap of a day.
 * The day flag in AdInfo drives both the hint and the choice in OnClick: once it is set, a tap
 * opens the screen at once and pays nothing.
 */
#include "services/account/button_more.h"

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/timer.h"
#include "services/account/more_game_page.h"
#include "services/adinfo/ad_info.h"
#include "shell/ui/control_block.h"
#include "shell/ui/ui_mgr.h"

engine::Ref<ButtonMore> ButtonMore::s_instance;

void ButtonMore::Awake() {
    s_instance = this;
    m_button = gameObject()->GetComponent<engine::Button>();
    if (engine::Button* button = m_button.get()) {
        button->onClick().AddListener(this, &ButtonMore::OnClick);
    }
}

void ButtonMore::Start() {
    RefreshMoreGameHint();
    gameObject()->SetActive(CanShowMoreGameIcon());
}

void ButtonMore::OnDestroy() {
    if (engine::Button* button = m_button.get()) {
        button->onClick().RemoveAllListeners();
    }
    // Clears the shared instance only if it is still this one, so that a newer button that took
    // the slot in Awake stays reachable.
    if (s_instance.get() == this) {
        s_instance = nullptr;
    }
}

void ButtonMore::RefreshMoreGameHint() {
    if (engine::GameObject* hint = m_goMoreGameAddCoinHint.get()) {
        hint->SetActive(!DataMgr::S().adInfo().todayOpenedMoreGame());
    }
}

void ButtonMore::OnClick() {
    AdInfo& adInfo = DataMgr::S().adInfo();
    if (adInfo.todayOpenedMoreGame()) {
        SFXMgr::S().Basic(BasicSound::OpenDialog);
        MoreGamePage::Show();
        return;
    }
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + kAddCoins);
    UIMgr::S().AddCoins(kAddCoins, engine::Vector3{}, nullptr, true);
    // Has to be set before the refresh, which reads it to hide the hint.
    adInfo.todayOpenedMoreGame(true);
    RefreshMoreGameHint();
    ControlBlock::Show();
    // The callback captures nothing, so it still hides the ControlBlock shown above if the button
    // is destroyed during the 0.8 seconds.
    Vorn::Timer::S()->Post2Scale(
        [](int) {
            ControlBlock::Hide();
            SFXMgr::S().Basic(BasicSound::OpenDialog);
            MoreGamePage::Show();
        },
        kOpenDelay);
}

void ButtonMore::Describe(engine::TypeBuilder& type) {
    type.Field("m_goMoreGameAddCoinHint", &ButtonMore::m_goMoreGameAddCoinHint)
        .Method("OnClick", &ButtonMore::OnClick);
}
