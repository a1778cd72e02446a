/*
 * Slides the coin and experience bar in and out and sends gains flying to its counters. Messages
 * reach OnEvent, which unpacks their untyped parameters and passes them to the show, hide, coin or
 * experience path. Show and hide both go through Slide, which keeps one running sequence in
 * m_slide and its waiting callback in m_slideDone. A coin gain chains these steps: slide in, fly,
 * and slide out after the last flight, counted by m_showCount.
 */
#include "shell/bars/top_bar.h"

#include <any>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "framework/log.h"
#include "framework/messages.h"

namespace {

using Callback = TopBar::Callback;

// The callback at `index` of a message, or none.
Callback CallbackAt(const Vorn::EventParams& param, size_t index) {
    if (index >= param.size()) {
        return nullptr;
    }
    // The pointer form of any_cast gives null for another type instead of throwing. The match is
    // exact, so a sender has to pack a Callback; a bare lambda would not be found.
    if (const auto* callback = std::any_cast<Callback>(&param[index])) {
        return *callback;
    }
    return nullptr;
}

template <class T>
const T* ValueAt(const Vorn::EventParams& param, size_t index) {
    return index < param.size() ? std::any_cast<T>(&param[index]) : nullptr;
}

void Run(const Callback& callback) {
    if (callback) {
        callback();
    }
}

}  // namespace

void TopBar::Start() {
    if (engine::RectTransform* container = m_rtContainer.get()) {
        container->SetAnchoredPosition({0, kHiddenY});
    }
    const Vorn::OnEvent listener(this, &TopBar::OnEvent);
    // A dialog's bar comes in by itself and stays deaf to the show and hide messages, which are
    // meant for the page's bar. m_pageListening records the difference for OnDestroy.
    if (bDialog) {
        TopBarShow(nullptr);
    } else {
        Vorn::EventSystem::S().Register(UICommonMessage::TopBarShow, listener);
        Vorn::EventSystem::S().Register(UICommonMessage::TopBarHide, listener);
        m_pageListening = true;
    }
    Vorn::EventSystem::S().Register(UICommonMessage::RefreshCoins, listener);
    Vorn::EventSystem::S().Register(UICommonMessage::RefreshExp, listener);
    m_listening = true;
}

void TopBar::OnDestroy() {
    m_slide.Kill();
    if (!Vorn::EventSystem::Exists()) {
        return;
    }
    const Vorn::OnEvent listener(this, &TopBar::OnEvent);
    if (m_pageListening) {
        Vorn::EventSystem::S().UnRegister(UICommonMessage::TopBarShow, listener);
        Vorn::EventSystem::S().UnRegister(UICommonMessage::TopBarHide, listener);
        m_pageListening = false;
    }
    if (m_listening) {
        Vorn::EventSystem::S().UnRegister(UICommonMessage::RefreshCoins, listener);
        Vorn::EventSystem::S().UnRegister(UICommonMessage::RefreshExp, listener);
        m_listening = false;
    }
}

void TopBar::OnEvent(int key, const Vorn::EventParams& param) {
    switch (static_cast<UICommonMessage>(key)) {
        case UICommonMessage::TopBarShow:
            TopBarShow(CallbackAt(param, 0));
            break;
        case UICommonMessage::TopBarHide:
            TopBarHide(CallbackAt(param, 0));
            break;
        case UICommonMessage::RefreshCoins:
            OnRefreshCoins(param);
            break;
        case UICommonMessage::RefreshExp:
            OnRefreshEXP(param);
            break;
        default:
            break;
    }
}

void TopBar::Slide(engine::Sequence slide, Callback then) {
    // A slide that takes over a running one answers the running one's request first.
    m_slide.Kill();
    Callback replaced = std::move(m_slideDone);
    m_slideDone = std::move(then);
    engine::Ref<TopBar> self(this);
    m_slide = std::move(slide);
    m_slide.SetAliveCheck([self] { return self.get() != nullptr; }).OnComplete([self] {
        if (TopBar* bar = self.get()) {
            // Moved out and cleared before it runs, so a callback that starts another slide can
            // store its own in m_slideDone without this one wiping it or being answered twice.
            Callback done = std::move(bar->m_slideDone);
            bar->m_slideDone = nullptr;
            Run(done);
        }
    });
    // Runs last, when the new slide and its callback are in place, so a callback that itself
    // starts a slide takes over in the usual way.
    Run(replaced);
}

void TopBar::TopBarShow(Callback then) {
    engine::RectTransform* container = m_rtContainer.get();
    if (container == nullptr) {
        Run(then);
        return;
    }
    engine::Sequence slide = engine::Sequence::Create();
    // Goes past the resting place first and then settles at y 0.
    slide.Append(engine::TweenAnchorPosY(container, kOvershootY, kShowSeconds))
        .Append(engine::TweenAnchorPosY(container, 0, kSettleSeconds));
    Slide(std::move(slide), std::move(then));
}

void TopBar::TopBarHide(Callback then) {
    engine::RectTransform* container = m_rtContainer.get();
    if (container == nullptr || container->anchoredPosition().y > kHiddenFromY) {
        // Already out, or on its way: the request is answered at once, so a coin flight's
        // caller is never left waiting for a slide that will not come.
        Run(then);
        return;
    }
    engine::Ref<TopBar> self(this);
    engine::Sequence slide = engine::Sequence::Create();
    slide.Append(engine::TweenAnchorPosY(container, kHiddenY, kHideSeconds));
    Slide(std::move(slide), [self, then = std::move(then)] {
        // The callback may bring the bar down with it, so the bar is looked up again before its
        // experience counter is refreshed.
        Run(then);
        if (TopBar* bar = self.get()) {
            bar->ShowExp();
        }
    });
}

void TopBar::OnRefreshCoins(const Vorn::EventParams& param) {
    DebugUtil::Log("TopBar.OnRefreshCoins");
    if (param.size() <= 3) {
        return;
    }
    // The message carries the amount, the start point, the callback and the text flag, in that
    // order. These pointers look into the message itself.
    const int* coins = ValueAt<int>(param, 0);
    const engine::Vector3* start = ValueAt<engine::Vector3>(param, 1);
    const bool* showText = ValueAt<bool>(param, 3);
    CoinBar* coinBar = m_coinBar.get();
    if (coins == nullptr || start == nullptr || showText == nullptr) {
        engine::Log::Error("TopBar: a coin change of the wrong form is ignored");
        return;
    }
    Callback callback = CallbackAt(param, 2);
    if (coinBar == nullptr) {
        Run(callback);
        return;
    }
    // Spending, or no change, only runs the counter: no tokens fly and the bar does not slide.
    if (*coins <= 0) {
        coinBar->IncreaseCoinAnimated(*coins, kSpendSeconds, std::move(callback));
        return;
    }
    if (!bShow) {
        if (bDialog) {
            coinBar->CoinTokensFly(*coins, *showText, *start, std::move(callback));
        } else if (DataMgr::Exists()) {
            coinBar->ShowCoin(DataMgr::S().player().coins());
        }
        return;
    }
    // Counts the gains under way. With two overlapping, the first makes it 1 and slides the bar
    // in, and the second makes it 2 and flies at once. The first landing leaves 1 and just runs
    // its callback; the second leaves 0 and hides the bar.
    ++m_showCount;
    engine::Ref<TopBar> self(this);
    // The values are copied because the flight may start after the message is gone. The callback
    // is copied too, since several branches may need it.
    Callback fly = [self, amount = *coins, text = *showText, from = *start, callback] {
        TopBar* bar = self.get();
        CoinBar* counter = bar ? bar->m_coinBar.get() : nullptr;
        if (counter == nullptr) {
            Run(callback);
            return;
        }
        counter->CoinTokensFly(amount, text, from, [self, callback] {
            TopBar* landed = self.get();
            if (landed == nullptr) {
                Run(callback);
                return;
            }
            if (--landed->m_showCount <= 0) {
                // The last gain's callback waits until the bar has slid out, unless the bar is
                // already out.
                landed->TopBarHide(callback);
            } else {
                Run(callback);
            }
        });
    };
    if (m_showCount > 1) {
        fly();
    } else {
        // The flight starts when the bar has settled. If another slide takes over before that,
        // Slide still runs it, so the gain is not lost.
        TopBarShow(std::move(fly));
    }
}

void TopBar::OnRefreshEXP(const Vorn::EventParams& param) {
    DebugUtil::Warning("TopBar.OnRefreshEXP");
    // Three or more parameters mean a gain to fly: amount, start point and callback. Fewer only
    // refresh the counter, and a single one is taken as a callback to run straight after.
    if (param.size() > 2) {
        const int* exp = ValueAt<int>(param, 0);
        const engine::Vector3* start = ValueAt<engine::Vector3>(param, 1);
        Callback callback = CallbackAt(param, 2);
        // Nothing waits for this slide; the tokens set off while the bar is still coming in.
        TopBarShow(nullptr);
        ExpBarBase* expBar = m_expBar.get();
        if (exp == nullptr || start == nullptr || expBar == nullptr) {
            engine::Log::Warning("TopBar: no experience bar flies this gain");
            // The sender is answered even though nothing flies, so it is not left waiting.
            Run(callback);
            return;
        }
        expBar->ExpTokensFly(*exp, *start, std::move(callback));
        return;
    }
    ShowExp();
    if (param.size() == 1) {
        Run(CallbackAt(param, 0));
    }
}

void TopBar::ShowExp() {
    if (ExpBarBase* expBar = m_expBar.get()) {
        expBar->ShowExp();
    }
}

void TopBar::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("bDialog", &TopBar::bDialog)
        .Field("m_rtContainer", &TopBar::m_rtContainer)
        .Field("m_expBar", &TopBar::m_expBar)
        .Field("m_coinBar", &TopBar::m_coinBar);
}

void InGameTopBar::Start() {
    if (DataMgr::Exists()) {
        // Read once at the start; without the data manager m_coins keeps its initial value.
        m_coins = DataMgr::S().player().coins();
    }
}

void InGameTopBar::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}
