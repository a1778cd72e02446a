#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tween.h"
#include "framework/event_system.h"
#include "shell/bars/coin_bar.h"
#include "shell/bars/exp_bar_base.h"

// The coin-and-experience bar. It slides in from above when coins or experience are granted,
// lets the token fly into its coin counter or experience bar, and slides out again. The bar of
// the game page (the page bar) also slides on TopBarShow and TopBarHide; a bar inside a dialog
// (a dialog bar) shows from the start.
class TopBar final : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr float kHiddenY = 400;
    // Above this the bar counts as hidden (or hiding past the midpoint).
    static constexpr float kHiddenFromY = 200;
    static constexpr float kOvershootY = -10;
    static constexpr float kShowSeconds = 0.25f;
    static constexpr float kSettleSeconds = 0.133f;
    static constexpr float kHideSeconds = 0.333f;
    static constexpr float kSpendSeconds = 0.3f;

    // Whether top bars may slide in for a coin gain; off while the play menu or the bag dialog
    // is enabled, so their own dialog bar shows the gain.
    static inline bool bShow = true;

    bool bDialog = true;
    engine::Ref<engine::RectTransform> m_rtContainer;
    // Filled by the levels' experience bar; without one the experience messages only call back.
    engine::Ref<ExpBarBase> m_expBar;
    engine::Ref<CoinBar> m_coinBar;

    void TopBarShow(Callback then);
    void TopBarHide(Callback then);

    int showCount() const { return m_showCount; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEvent(int key, const Vorn::EventParams& param);
    void OnRefreshCoins(const Vorn::EventParams& param);
    void OnRefreshEXP(const Vorn::EventParams& param);
    void ShowExp();
    // Starts a slide in place of the running one; `then` runs when it completes.
    void Slide(engine::Sequence slide, Callback then);

    int m_showCount = 0;
    engine::Sequence m_slide;
    Callback m_slideDone;
    bool m_listening = false;
    bool m_pageListening = false;
};

// Remembers a coin number; nothing reads it.
class InGameTopBar final : public engine::Component {
public:
    int displayedCoins() const { return m_coins; }
    void DisplayValue(int coin) { m_coins = coin; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    int m_coins = 0;
};
