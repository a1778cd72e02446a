#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// The shuffle offer: free the first time, else for a rewarded video or 100 coins. Paid, it
// can only be left through its use button, which runs the caller's shuffle once. A plain
// component: the back key passes it by.
class ShuffleDialog final : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr int kPirce = 100;
    static constexpr int kVideoPlacement = 34;

    engine::Ref<engine::Button> m_buttonVideo;
    engine::Ref<engine::Button> m_buttonCoin;
    engine::Ref<engine::Button> m_buttonUse;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Text> m_coinNumText;

    static void Show(Action usedCallback);

    void OnClickClose();
    void OnClickVideo();
    void OnClickCoin();
    void OnCliceUse();
    void OnVideoDismiss(bool result);

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnDestroy() override;

private:
    void Setup(Action usedCallback);
    // Paid: only the use button is left.
    void OfferUse();

    Action m_usedCallback;
    bool m_videoListening = false;
};
