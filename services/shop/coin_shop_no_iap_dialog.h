#pragma once

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/ads/ad_kinds.h"
#include "shell/ui/base_dialog.h"

// The coin shop while purchases are off: one row that pays the video reward for a rewarded
// video of the shop's placement. It closes as soon as the video was watched.
class CoinShopNoIAPDialog final : public BaseDialog {
public:
    static constexpr int kVideoAdId = 26;
    static constexpr int kTestCoins = 10000;

    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonWatchVideo;
    engine::Ref<engine::Text> m_textWatchReward;
    engine::Ref<engine::Button> m_buttonTest;

    void onClickClose();
    void onClickWatchVideo();
    void onClickTest();
    void videoDismiss(bool result, AdKinds::AdType adType);
    void OnBackPressed() override { onClickClose(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;
};
