/*
 * Runs a card-picking dialog from the deal to the payout. Awake chooses amounts and pictures from
 * the day's claim count, and Start hands them to the cards and launches two coroutines, one for
 * the close button and one for the deal. After the cards have been shown, gathered, shuffled and
 * spread, they are opened to taps. The first tap sets m_picked, which fixes the reward and
 * disables closing without a claim. m_closing then lets either the claim or the close button act,
 * and only once.
 */
#include "progression/rewards/ui_flip_card_dialog.h"
#include "framework/widgets/ui_parts.h"
#include "progression/rewards/reward_dialogs.h"

#include <string>
#include <utility>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/s3_config.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/log.h"
#include "framework/utils.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kButtonScaleTime = 0.3f;
constexpr float kRemoveAdsDelay = 1.1f;

using Vorn::SetShown;

bool IsShown(const engine::Component* part) {
    return part != nullptr && part->gameObject()->activeSelf();
}

engine::RectTransform* RectOf(engine::Component* part) {
    return part != nullptr ? part->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// Shows the part at scale 0 and scales it to 1 after `delay`.
engine::Tween PopIn(engine::Component* part, float delay) {
    if (part == nullptr) {
        return {};
    }
    part->gameObject()->SetActive(true);
    part->transform()->SetLocalScale({0, 0, 1});
    return engine::TweenScale(part->transform(), 1, kButtonScaleTime)
        .SetDelay(delay)
        .SetEase(engine::Ease::InOutQuad);
}

}  // namespace

UIFlipCardDialog* UIFlipCardDialog::Show(int adId, CloseCallback closeCallback) {
    // The lambda holds closeCallback by reference, so it must run before Show returns. If the
    // dialog does not open, the result is null and the callback is dropped without being called.
    return RewardDialogs::Open<UIFlipCardDialog>(UIDialogName::FlipCardDialog, [&](auto& dialog) {
        dialog.interstitialADID = adId;
        dialog.closeCallback = std::move(closeCallback);
    });
}

void UIFlipCardDialog::Awake() {
    RewardDialogs::RaiseOnTallScreen(m_layout.get());
    const int claims = FlipCardDeal::TodayClaims();
    m_adRewards = FlipCardDeal::CoinsOf(claims);
    m_usingSpriteAdRewards.clear();
    // Entry i is the picture for card i, and Start indexes this list by card, so LevelsOf must
    // give a level for each card. A level without a sprite adds an empty Ref to keep the later
    // entries in step.
    for (const int level : FlipCardDeal::LevelsOf(claims)) {
        const auto at = static_cast<std::size_t>(level);
        m_usingSpriteAdRewards.push_back(
            at < m_spriteAdRewards.size() ? m_spriteAdRewards[at] : engine::Ref<engine::Sprite>());
    }
}

void UIFlipCardDialog::Start() {
    // Sent before the card check, so it pairs with the "out" that OnDestroy sends even when the
    // check fails.
    TAData::Event::Send(TAData::Event::function("luckycoin", "in"));
    // The per-card arrays below are indexed up to m_cards.size(), so a template with another
    // number of cards stops here before they are touched.
    if (m_cards.size() != static_cast<std::size_t>(kCardCount)) {
        Vorn::Log::e("UIFlipCardDialog: the template holds {0} cards, not {1}", m_cards.size(),
                     kCardCount);
        return;
    }
    engine::Ref<UIFlipCardDialog> self(this);
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (UIAdRewardCard* card = m_cards[i].get()) {
            card->SetData(static_cast<int>(i), false, m_adRewards[i],
                          m_usingSpriteAdRewards[i].get(), [self](UIAdRewardCard* tapped) {
                              if (UIFlipCardDialog* dialog = self.get()) {
                                  dialog->OnClickedCard(tapped);
                              }
                          });
        }
    }
    if (AdaptMgr* adapt = AdaptMgr::S()) {
        adapt->onOrientationChanged.Add(this, &UIFlipCardDialog::OnOrientationChangeCallback);
        // Remembered so that OnDestroy removes the listener only if it was added.
        m_listeningOrientation = true;
    }
    // Must come before InitUI, which works out the starting points from the slot positions stored
    // here.
    OnOrientationChangeCallback(AdaptMgr::isPortrait());
    InitUI();
    StartCoroutine(CloseButtonAppear());
    StartCoroutine(CardSequence());
}

// A slot belongs to a place in m_cards, not to a certain card: after ShuffleCards, whichever card
// is at i takes slot i.
void UIFlipCardDialog::OnOrientationChangeCallback(bool isPortrait) {
    const Positions& table = isPortrait ? kPortrait : kLandscape;
    for (std::size_t i = 0; i < m_cards.size() && i < table.size(); ++i) {
        if (engine::RectTransform* rect = RectOf(m_cards[i].get())) {
            rect->SetAnchoredPosition(table[i]);
            m_cardOriginalPositions[i] = rect->anchoredPosition();
        }
    }
}

void UIFlipCardDialog::InitUI() {
    const float height = Utils::GetCanvasSize().y;
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (UIAdRewardCard* card = m_cards[i].get()) {
            // Saved before the loop below sets the scale to 0. CardSequence uses this x value for
            // y as well, so a card's template scale must be uniform.
            m_cardOriginalScales[i] = card->transform()->localScale().x;
        }
    }
    const auto x = [this](int k) { return m_cardOriginalPositions[static_cast<std::size_t>(k)].x; };
    // Card 0 starts at the anchor point, and the other four take their x from another card's slot.
    // On a canvas 1920 high, card 1 starts at y 960 with the x of slot 0, and card 2 at y -960
    // with the x of slot 3.
    const Positions start{
        {{0, 0}, {x(0), height / 2}, {x(3), -height / 2}, {x(4), -height / 2}, {x(1), height / 2}}};
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (engine::RectTransform* rect = RectOf(m_cards[i].get())) {
            rect->SetAnchoredPosition(start[i]);
            rect->SetLocalScale({0, 0, 1});
            rect->SetLocalEulerAngles({0, 0, 180});
        }
    }
    for (engine::Component* part : {static_cast<engine::Component*>(m_closeButton.get()),
                                    static_cast<engine::Component*>(m_claimButton.get()),
                                    static_cast<engine::Component*>(m_textClickHint.get())}) {
        if (part != nullptr) {
            part->transform()->SetLocalScale({0, 0, 1});
            SetShown(part, false);
        }
    }
    if (engine::Image* mask = m_imageClaimMask.get()) {
        mask->SetColor({0, 0, 0, 0});
        SetShown(mask, false);
    }
    SetShown(m_imageClaimLight.get(), false);
    if (engine::Button* close = m_closeButton.get()) {
        // Earlier listeners are cleared so that one tap runs the handler once.
        close->onClick().RemoveAllListeners();
        close->onClick().AddListener(this, &UIFlipCardDialog::OnClickClose);
    }
    if (engine::Button* claim = m_claimButton.get()) {
        claim->onClick().RemoveAllListeners();
        claim->onClick().AddListener(this, &UIFlipCardDialog::OnClickClaim);
    }
}

engine::Routine UIFlipCardDialog::CloseButtonAppear() {
    co_await engine::WaitForSeconds{1.4f};
    if (!m_picked) {
        // PopIn activates the button at once and only delays its scaling. Back therefore works
        // from 1.4 seconds on, while the button starts to grow at 2.4 and is full size at 2.7.
        PopIn(m_closeButton.get(), 1);
    }
}

// Only the order in m_cards changes. A card keeps the index given to it in SetData, and
// OnClickedCard uses that index to find the reward.
void UIFlipCardDialog::ShuffleCards() {
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const auto r = static_cast<std::size_t>(engine::Random::Range(0, kCardCount));
        std::swap(m_cards[i], m_cards[r]);
    }
}

// The waits are fixed and do not follow the tweens, so the delay tables must fit inside them. They
// add up to 0.1 + 2.9 + 1.3 + 1.1 = 5.4 seconds before the cards are opened to taps.
engine::Routine UIFlipCardDialog::CardSequence() {
    co_await engine::WaitForSeconds{0.1f};
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        UIAdRewardCard* card = m_cards[i].get();
        engine::RectTransform* rect = RectOf(card);
        if (rect == nullptr) {
            continue;
        }
        const float delay = kCardAppearDelay[i];
        engine::TweenScale(rect, {m_cardOriginalScales[i], m_cardOriginalScales[i], 1}, 0.5f)
            .SetDelay(delay)
            .SetEase(engine::Ease::InOutSine);
        engine::TweenAnchorPos(rect, m_cardOriginalPositions[i], 0.55f)
            .SetDelay(delay)
            .SetEase(engine::Ease::InOutSine);
        // The turn ends 0.5 seconds after the card's delay, so Filp starts 0.05 seconds before the
        // 0.55-second move has landed.
        engine::TweenLocalRotate(rect, {0, 0, 0}, 0.5f)
            .SetDelay(delay)
            .SetEase(engine::Ease::InOutSine)
            .OnComplete([ref = engine::Ref<UIAdRewardCard>(card)] {
                if (UIAdRewardCard* live = ref.get()) {
                    live->Filp(0.5f, 0);
                }
            });
    }
    // Covers the entry and the time to look at the cards. An entry delay above 2.35 seconds would
    // still be moving its card when the gathering begins, as 2.35 + 0.55 = 2.9.
    co_await engine::WaitForSeconds{2.9f};
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        UIAdRewardCard* card = m_cards[i].get();
        if (engine::RectTransform* rect = RectOf(card)) {
            const float pivot = kGatherFlipPivot[i];
            engine::TweenAnchorPos(rect, {0, 0}, 0.5f)
                .SetDelay(kCardCombineDelay[i])
                .SetEase(engine::Ease::InOutSine)
                .OnStart([ref = engine::Ref<UIAdRewardCard>(card), pivot] {
                    if (UIAdRewardCard* live = ref.get()) {
                        live->Filp(pivot, 0);
                    }
                });
        }
    }
    co_await engine::WaitForSeconds{1.3f};
    // Done while the cards lie on one another at {0, 0}, so the new order shows only in where they
    // go next. Gathering delays above 0.8 seconds would break this, as 0.8 + 0.5 = 1.3.
    ShuffleCards();
    for (std::size_t j = 0; j < m_cards.size(); ++j) {
        UIAdRewardCard* card = m_cards[j].get();
        if (engine::RectTransform* rect = RectOf(card)) {
            engine::TweenAnchorPos(rect, m_cardOriginalPositions[j], 0.6f)
                .SetDelay(kCardSeparateDelay[j])
                .SetEase(engine::Ease::InOutQuart)
                .OnComplete([ref = engine::Ref<UIAdRewardCard>(card)] {
                    if (UIAdRewardCard* live = ref.get()) {
                        live->Drift();
                    }
                });
        }
    }
    SFXMgr::S().Effect(EffectSound::DealADCards);
    co_await engine::WaitForSeconds{1.1f};
    // A pick has already put the hint away and switched off the clicks, so neither may be brought
    // back.
    if (m_picked) {
        co_return;
    }
    PopIn(m_textClickHint.get(), 0);
    for (const auto& card : m_cards) {
        if (UIAdRewardCard* live = card.get()) {
            live->ActiveClick(true);
        }
    }
}

void UIFlipCardDialog::OnClickedCard(UIAdRewardCard* card) {
    // The first tap wins; a later one must not replace the reward.
    if (m_picked || card == nullptr) {
        return;
    }
    m_picked = true;
    if (engine::Text* hint = m_textClickHint.get()) {
        engine::TweenScale(hint->transform(), {0, 0, 1}, kButtonScaleTime)
            .SetEase(engine::Ease::InOutQuad)
            .OnComplete([ref = engine::Ref<engine::Text>(hint)] { SetShown(ref.get(), false); });
    }
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        UIAdRewardCard* each = m_cards[i].get();
        if (each == nullptr) {
            continue;
        }
        each->ActiveClick(false);
        if (each != card) {
            // The others follow one by one by place: place 0 passes 0.65, place 2 passes 0.95. The
            // chosen card's place still counts, which leaves a gap in the series.
            each->Filp(0.5f, 0.5f + 0.15f * static_cast<float>(i + 1));
        }
    }
    const auto index = static_cast<std::size_t>(card->index());
    // Looked up by the card's own index, since its place in m_cards changed in the shuffle. An
    // index outside the list pays 0.
    m_reward = index < m_adRewards.size() ? m_adRewards[index] : 0;

    if (engine::Image* mask = m_imageClaimMask.get()) {
        SetShown(mask, true);
        engine::TweenColor(mask, {0, 0, 0, 0.5f}, 0.3f);
        // The chosen card goes above the mask, where it is on screen.
        card->transform()->SetParent(mask->transform()->parent(), true);
        card->transform()->SetAsLastSibling();
    }
    if (engine::RectTransform* rect = RectOf(card)) {
        // Started after the change of parent, because {0, 60} is measured from the parent the card
        // has now.
        engine::TweenAnchorPos(rect, {0, 60}, 0.3f).SetDelay(0.2f).SetEase(engine::Ease::InOutSine);
        engine::TweenScale(rect, {1.2f, 1.2f, 1}, 0.3f)
            .SetDelay(0.2f)
            .SetEase(engine::Ease::InOutSine);
    }
    card->Filp(0.5f, 0);
    card->Flash();

    // The ad waits for the claim button's 0.6-second delay, by which time the chosen card has
    // arrived (0.2 + 0.3 = 0.5). The first event is sent whatever happens, the second only if
    // ShowInterstitialAD returns true.
    PopIn(m_claimButton.get(), 0.6f).OnStart([self = engine::Ref<UIFlipCardDialog>(this)] {
        UIFlipCardDialog* dialog = self.get();
        if (dialog == nullptr) {
            return;
        }
        const int ad = dialog->interstitialADID;
        TAData::Event::Send(TAData::Event::ad_should_show(ad, "fullscreen"));
        if (ADMgr::S().ShowInterstitialAD(ad, 0.3f)) {
            TAData::Event::Send(TAData::Event::reward_button_show(ad));
        }
    });
    // Offered only to players without the no-ads purchase and when the config allows it. It starts
    // growing at 1.1 seconds, after the claim button has finished at 0.9.
    if (!TorJni::IsIAPNoAD() && DataMgr::S().s3Config().GetRemoveAdsButtonIsActive()) {
        PopIn(m_buttonRemoveAds.get(), kRemoveAdsDelay);
    }
    if (engine::Image* light = m_imageClaimLight.get()) {
        SetShown(light, true);
        light->SetColor({1, 1, 1, 0});
        engine::TweenFade(light, 1, 0.5f).SetDelay(0.4f);
    }
    // Hiding the button also disables Back, which checks whether it is shown. From here the claim
    // button is the way out.
    SetShown(m_closeButton.get(), false);
}

void UIFlipCardDialog::OnClickClaim() {
    // Without this guard a second tap would pay the reward again.
    if (m_closing) {
        return;
    }
    m_closing = true;
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    SetShown(m_claimButton.get(), false);
    AdInfo& adInfo = DataMgr::S().adInfo();
    adInfo.todayFlipCardCount(adInfo.todayFlipCardCount() + 1);
    Player& player = DataMgr::S().player();
    // The coins are credited before AddCoins is called, so its callback has nothing left to do but
    // close the dialog.
    player.coins(player.coins() + m_reward);
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
        // The dialog is made invisible but stays alive, because the AddCoins callback still has to
        // call Close on it.
        group->SetAlpha(0);
    }
    UIMgr::S().AddCoins(
        m_reward, engine::Vector3{},
        [self = engine::Ref<UIFlipCardDialog>(this)] {
            if (UIFlipCardDialog* dialog = self.get()) {
                dialog->Close(true);
            }
        },
        true);
    TAData::Event::coin_earn earned;
    earned.earn = m_reward;
    earned.gain_type = "luckycoin";
    TAData::Event::Send(earned);
}

void UIFlipCardDialog::OnBackPressed() {
    if (IsShown(m_closeButton.get())) {
        OnClickClose();
    }
}

void UIFlipCardDialog::OnClickClose() {
    // After a pick the reward is waiting to be claimed, so closing here would lose it.
    if (m_closing || m_picked) {
        return;
    }
    m_closing = true;
    Close(false);
}

void UIFlipCardDialog::Close(bool claimed) {
    // Emptying the member first means the callback runs at most once, even if it leads back into
    // Close. It is called before the dialog itself is taken down.
    CloseCallback callback = std::exchange(closeCallback, nullptr);
    if (callback) {
        callback();
    }
    // OnClickClaim has already played this sound, so it is played here only for a close without a
    // claim.
    if (!claimed) {
        SFXMgr::S().Basic(BasicSound::CloseDialog);
    }
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::FlipCardDialog); });
}

void UIFlipCardDialog::OnDestroy() {
    if (m_listeningOrientation) {
        // The listener holds a plain pointer to this dialog and must go with it. The manager may
        // be gone already, hence the null check.
        if (AdaptMgr* adapt = AdaptMgr::Existing()) {
            adapt->onOrientationChanged.Remove(this,
                                               &UIFlipCardDialog::OnOrientationChangeCallback);
        }
    }
    TAData::Event::Send(TAData::Event::function("luckycoin", "out"));
}

void UIFlipCardDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    // These are the references set in the template. The ad id and the close callback are not
    // listed because Show fills them in code.
    type.Field("m_cards", &UIFlipCardDialog::m_cards)
        .Field("m_spriteAdRewards", &UIFlipCardDialog::m_spriteAdRewards)
        .Field("m_closeButton", &UIFlipCardDialog::m_closeButton)
        .Field("m_claimButton", &UIFlipCardDialog::m_claimButton)
        .Field("m_imageClaimMask", &UIFlipCardDialog::m_imageClaimMask)
        .Field("m_imageClaimLight", &UIFlipCardDialog::m_imageClaimLight)
        .Field("m_textClickHint", &UIFlipCardDialog::m_textClickHint)
        .Field("m_layout", &UIFlipCardDialog::m_layout)
        .Field("m_buttonRemoveAds", &UIFlipCardDialog::m_buttonRemoveAds);
}
