/*
 * Keeps a displayed coin total and moves the text towards it. m_currentDisplayedCoins holds the
 * target, not the number on screen in mid-count, and neither counting nor flying tokens writes the
 * player's balance. CoinTokensFly hands over to IncreaseCoinAnimated when the token effect calls
 * back; both hold the bar by Ref because their callbacks can run after it is gone.
 */
#include "shell/bars/coin_bar.h"

#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sounds.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "services/shop/coin_shop_dialog.h"
#include "shell/bars/tokens_fly_effect.h"

void CoinBar::Start() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        m_butttonCoin = button;
        button->onClick().AddListener(this, &CoinBar::OnClickCoin);
    }
}

void CoinBar::OnEnable() {
    // Enabling the bar again picks up balance changes made while it was disabled.
    if (DataMgr::Exists()) {
        ShowCoin(DataMgr::S().player().coins());
    }
}

void CoinBar::OnClickCoin() {
    CoinShopDialog::Show();
}

void CoinBar::ShowCoin(int coins) {
    m_currentDisplayedCoins = coins;
    if (engine::Text* text = m_textCoins.get()) {
        text->SetText(std::to_string(coins));
    }
}

void CoinBar::IncreaseCoinAnimated(int coins, float duration, Callback finishedCallback) {
    const float start = static_cast<float>(m_currentDisplayedCoins);
    // The target moves at once, before the tween runs: from 100, +50 counts 100 to 150, and +30
    // started meanwhile counts 150 to 180.
    m_currentDisplayedCoins += coins;
    if (engine::Animator* animator = m_animator.get()) {
        animator->SetEnabled(true);
        if (animator->HasState(0, kAcceptState)) {
            animator->Play(kAcceptState);
        }
    }
    // Each count owns its value; counts that overlap write the text in turn.
    auto value = std::make_shared<float>(start);
    engine::Ref<CoinBar> self(this);
    engine::Tween::To([value] { return *value; },
                      [value, self](float shown) {
                          *value = shown;
                          if (CoinBar* bar = self.get(); bar && bar->m_textCoins.get()) {
                              // The cast drops the fraction, so 149.9 on the way up still shows
                              // 149.
                              bar->m_textCoins->SetText(std::to_string(static_cast<int>(shown)));
                          }
                      },
                      static_cast<float>(m_currentDisplayedCoins), duration)
        .SetAliveCheck([self] { return self.get() != nullptr; })
        .OnComplete([self, finishedCallback = std::move(finishedCallback)] {
            if (finishedCallback) {
                finishedCallback();
            }
            // The bar is looked up again after the callback, which may have destroyed it.
            if (CoinBar* bar = self.get(); bar && bar->m_animator.get()) {
                bar->m_animator->SetEnabled(false);
            }
        });
}

void CoinBar::CoinTokensFly(int coins, bool bShowText, engine::Vector3 startPositon,
                            Callback finishedCallback) {
    engine::Ref<CoinBar> self(this);
    engine::Image* icon = m_imageCoin.get();
    TokensFlyEffect::Show(
        TokensFlyEffect::TextType::COIN, coins, m_sprCoin.get(), startPositon,
        icon != nullptr ? icon->transform() : nullptr, {0, 0}, nullptr,
        [self, coins, finishedCallback = std::move(finishedCallback)](float remainDuration) {
            // The finished callback travels on with the count, so it runs when the number has
            // arrived. Without a bar there is no count, and it is called directly so that the
            // caller is not left waiting.
            if (CoinBar* bar = self.get()) {
                bar->IncreaseCoinAnimated(coins, remainDuration, finishedCallback);
            } else if (finishedCallback) {
                finishedCallback();
            }
        },
        {0, 0}, coins <= 0 ? EffectSound::ReduceCoin : EffectSound::AddCoin, bShowText);
}

void CoinBar::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_textCoins", &CoinBar::m_textCoins)
        .Field("m_imageCoin", &CoinBar::m_imageCoin)
        .Field("m_sprCoin", &CoinBar::m_sprCoin)
        .Field("m_animator", &CoinBar::m_animator);
}
