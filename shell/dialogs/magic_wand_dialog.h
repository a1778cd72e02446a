#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/ads/ad_kinds.h"
#include "shell/ui/base_dialog.h"

// The magic-wand offer: free the first time, else for a rewarded video or 100 coins. The answer
// (true: use the wand) comes once, when the dialog closes.
class MagicWandDialog final : public BaseDialog {
public:
    using CloseCallback = std::function<void(bool)>;

    static constexpr int kPirce = 100;
    static constexpr int kVideoPlacement = 35;
    // The single-time guide at the wand's first offer.
    static constexpr const char* kGuideTag = "Magic";

    engine::Ref<engine::Button> m_buttonVideo;
    engine::Ref<engine::Button> m_buttonCoin;
    engine::Ref<engine::Button> m_buttonUse;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<engine::Text> m_coinNumText;

    static void Show(bool isFailed, CloseCallback closeCallback);

    void OnBackPressed() override { OnClickClose(); }
    void OnClickClose();
    void OnClickVideo();
    void OnClickCoin();
    void OnClickUse();
    void OnVideoDismiss(bool result, AdKinds::AdType type);

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnDestroy() override;

private:
    void Setup(bool isFailed, CloseCallback closeCallback);
    void ClearFreeFlagsOfPaidUse();
    void CloseWithUse();

    CloseCallback m_closeCallback;
    bool m_isFailed = false;
    bool m_videoListening = false;
};
