/*
 * Runs one reward card: it shows the data it is given and animates its content and its light with
 * tweens. SetData comes first, because the index it stores names the looping tweens and picks the
 * corner where the drift starts. The button stays locked until ActiveClick opens it; a tap then
 * stops the drift and goes to the callback. Filp and Drift both set the pivot and position of the
 * same content, while the flash works on the light alone.
 */
#include "services/rewards/ui_ad_reward_card.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_tweens.h"

namespace {

// Corners of the drift, as offsets from the card's place. The last repeats the first, so each
// round holds one leg that rests at (4, 4).
constexpr std::array<engine::Vector2, 5> kDriftTargets{
    {{4, 4}, {4, -4}, {-4, -4}, {-4, 4}, {4, 4}}};
// Passed as the duration of each leg, so a larger value makes the drift slower.
constexpr float kDriftSpeed = 1;

}  // namespace

// Locks the button and makes OnClick its sole listener. An ActiveClick(true) given before Start
// runs is undone here.
void UIAdRewardCard::Start() {
    if (engine::Button* button = m_buttonMain.get()) {
        button->SetInteractable(false);
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, &UIAdRewardCard::OnClick);
    }
    if (engine::Image* light = m_imageLight.get()) {
        light->gameObject()->SetActive(false);
    }
}

void UIAdRewardCard::OnDestroy() {
    engine::TweenManager::Kill(DriftId());
    engine::TweenManager::Kill(PulseId());
}

// Built from the index, so cards alive together need different indexes; with equal ones, a tap on
// one card would stop the drift of both.
std::string UIAdRewardCard::DriftId() const {
    return "AdRewardCardAction1_" + std::to_string(m_index);
}

std::string UIAdRewardCard::PulseId() const {
    return "AdRewardCardAction2_" + std::to_string(m_index);
}

void UIAdRewardCard::SetData(int index, bool isOpen, int coins, engine::Sprite* rewardIcon,
                             ClickCallback clickCallback) {
    m_index = index;
    m_isOpen = isOpen;
    m_coins = coins;
    if (engine::Image* icon = m_imageRewardIcon.get()) {
        icon->SetSprite(nullptr);
        icon->SetSprite(rewardIcon);
        // Without a picture the icon stays away rather than draw a white box.
        icon->SetEnabled(rewardIcon != nullptr);
        if (rewardIcon != nullptr) {
            icon->SetNativeSize();
        }
    }
    ShowFaces();
    if (engine::Text* value = m_textRewardValue.get()) {
        value->SetText(std::to_string(coins));
    }
    m_clickCallback = std::move(clickCallback);
}

void UIAdRewardCard::ShowFaces() {
    if (engine::RectTransform* back = m_rtCardBack.get()) {
        back->gameObject()->SetActive(!m_isOpen);
    }
    if (engine::RectTransform* front = m_rtCardFront.get()) {
        front->gameObject()->SetActive(m_isOpen);
    }
}

// The faces swap when the squeeze ends, so isOpen() keeps its old value through the delay and the
// first half. The Ref lets the callbacks find out that the card has gone in the meantime.
void UIAdRewardCard::Filp(float flipPosition, float delay) {
    engine::RectTransform* content = m_rtContent.get();
    if (content == nullptr) {
        return;
    }
    // The card stays where it is while its pivot moves to the flip line.
    const float height = content->rect().height;
    const engine::Vector2 pivot = content->pivot();
    engine::Vector2 position = content->anchoredPosition();
    // Changing the pivot alone would shift the card, so y moves by the same distance. With height
    // 200 and the pivot going from 0.5 to 0, that is (0 - 0.5) * 200 = -100.
    position.y += (flipPosition - pivot.y) * height;
    content->SetPivot({0.5f, flipPosition});
    content->SetAnchoredPosition(position);
    engine::Ref<UIAdRewardCard> self(this);
    engine::TweenScaleY(content, kFlipSqueeze, kFlipDuration)
        .SetDelay(delay)
        .SetEase(engine::Ease::InSine)
        .OnStart([self] {
            // Invoke looks the method up by name, so the text must match the entry in Describe.
            // Started from OnStart, the 0.1 s count from the end of the flip's delay.
            if (UIAdRewardCard* card = self.get()) {
                card->Invoke("PlayFlipSound", 0.1f);
            }
        })
        .OnComplete([self] {
            UIAdRewardCard* card = self.get();
            if (card == nullptr) {
                return;
            }
            card->m_isOpen = !card->m_isOpen;
            card->ShowFaces();
            engine::TweenScaleY(card->m_rtContent.get(), 1, kFlipDuration)
                .SetEase(engine::Ease::OutSine);
        });
}

void UIAdRewardCard::Drift() {
    engine::RectTransform* content = m_rtContent.get();
    if (content == nullptr) {
        return;
    }
    // Undoes the pivot and offset that a flip leaves behind, since the corners are measured from
    // the centre.
    content->SetPivot({0.5f, 0.5f});
    content->SetAnchoredPosition({0, 0});
    // The index must not be negative, as the remainder picks an array element.
    const int from = m_index % 5;
    // 1.3 * 0.5 * 1.414, about 0.92 s for the way from the centre out to the first corner.
    const float first = 1.3f * 0.5f * std::sqrt(2 * kDriftSpeed * kDriftSpeed);
    engine::Ref<UIAdRewardCard> self(this);
    engine::TweenAnchorPos(content, kDriftTargets[static_cast<std::size_t>(from)], first)
        .SetEase(engine::Ease::InSine)
        .SetId(DriftId())
        .OnComplete([self, from] {
            if (UIAdRewardCard* card = self.get()) {
                card->DriftLoop(from);
            }
        });
}

// Goes on from the corner already reached and ends on it, so the endless repeat has no jump. Index
// 7 gives from = 2 and the order 3, 4, 0, 1, 2.
void UIAdRewardCard::DriftLoop(int from) {
    engine::Sequence loop = engine::Sequence::Create();
    for (int step = 1; step <= 5; ++step) {
        const auto target = static_cast<std::size_t>((from + step) % 5);
        loop.Append(engine::TweenAnchorPos(m_rtContent.get(), kDriftTargets[target], kDriftSpeed)
                        .SetEase(engine::Ease::Linear));
    }
    // The same id as the first move, so one Kill stops whichever of the two is running.
    loop.SetLoops(-1).SetId(DriftId());
}

void UIAdRewardCard::ActiveClick(bool b) {
    if (engine::Button* button = m_buttonMain.get()) {
        button->SetInteractable(b);
    }
}

void UIAdRewardCard::Flash() {
    StartCoroutine(FlashDelay());
}

// The wait is just over the 0.5 s that the two halves of a flip take, so a light asked for
// together with an undelayed flip comes on after it.
engine::Routine UIAdRewardCard::FlashDelay() {
    co_await engine::WaitForSeconds{kFlashDelay};
    engine::Image* light = m_imageLight.get();
    if (light == nullptr) {
        co_return;
    }
    light->gameObject()->SetActive(true);
    light->SetColor({1, 1, 1, 0});
    const std::string pulse = PulseId();
    engine::Ref<engine::Image> lightRef(light);
    // Fades in from clear during 1 s, then swings between full and half alpha, 2 s a round. Only
    // the loop carries the pulse id.
    engine::TweenFade(light, 1, 1).SetEase(engine::Ease::Linear).OnComplete([lightRef, pulse] {
        engine::Sequence loop = engine::Sequence::Create();
        loop.Append(engine::TweenFade(lightRef.get(), 0.5f, 1).SetEase(engine::Ease::Linear))
            .Append(engine::TweenFade(lightRef.get(), 1, 1).SetEase(engine::Ease::Linear));
        loop.SetLoops(-1).SetId(pulse);
    });
}

void UIAdRewardCard::PlayFlipSound() {
    SFXMgr::S().Effect(EffectSound::FlipADCard);
}

void UIAdRewardCard::OnClick() {
    // Stopped before the callback, so that a drift the callback starts is not killed with the old
    // one.
    engine::TweenManager::Kill(DriftId());
    if (m_clickCallback) {
        m_clickCallback(this);
    }
}

void UIAdRewardCard::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_rtContent", &UIAdRewardCard::m_rtContent)
        .Field("m_rtCardBack", &UIAdRewardCard::m_rtCardBack)
        .Field("m_rtCardFront", &UIAdRewardCard::m_rtCardFront)
        .Field("m_imageRewardIcon", &UIAdRewardCard::m_imageRewardIcon)
        .Field("m_textRewardValue", &UIAdRewardCard::m_textRewardValue)
        .Field("m_buttonMain", &UIAdRewardCard::m_buttonMain)
        .Field("m_imageLight", &UIAdRewardCard::m_imageLight)
        .Method("PlayFlipSound", &UIAdRewardCard::PlayFlipSound);
}
