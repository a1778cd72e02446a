#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/ads/ad_kinds.h"

// The full-screen overlay over every dialog that greets a player coming back to the game: game
// time stands still behind it. It holds a sound switch, a rewarded video that pays coins and a
// start button that closes it and may show an interstitial. The object lives on the global
// canvas for the whole process and is re-activated at every showing.
class PausePanel final : public engine::Component {
public:
    enum class PanelType { Pause = 0, Quit = 1 };

    static constexpr int kVideoPlacement = 25;
    static constexpr int kInterstitialPlacement = 23;
    static constexpr float kAdBreakSeconds = 0.3f;

    // Shows the panel to a player with at least one win; a Quit request closes a showing panel.
    static void Show(PanelType panelType);
    // Closes the panel; resumes sound and game time even when no panel was ever made.
    static void ForceClose();
    // The back key: lowers the result panel first, else closes.
    static void SliderBackClose();
    // True while the panel exists and its video result panel is up.
    static bool CloseResultDialog();

    PanelType panelType = PanelType::Pause;
    engine::Ref<engine::AudioSource> m_audioSource;
    engine::Ref<engine::RectTransform> m_background;
    engine::Ref<engine::GameObject> m_buleBackgroundLight;
    engine::Ref<engine::Button> m_buttonSound;
    engine::Ref<engine::Button> m_buttonStart;
    engine::Ref<engine::GameObject> m_goAD;
    engine::Ref<engine::GameObject> m_goIAP;
    engine::Ref<engine::Button> m_buttonWatchVideo;
    engine::Ref<engine::GameObject> m_goWatchResultDialog;
    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<engine::Image> m_imageRewardIcon;
    engine::Ref<engine::Text> m_textRewardCount;
    engine::Ref<engine::Text> m_textContent;
    engine::Ref<engine::Button> m_buttonDone;
    engine::Ref<engine::Button> m_buttonQuit;
    engine::Ref<engine::Button> m_buttonQuitStart;
    engine::Ref<engine::Text> m_textWatchReward;
    engine::Ref<engine::Text> m_textWatchRewardDisable;
    engine::Ref<engine::GameObject> m_goPauseTitle;
    engine::Ref<engine::GameObject> m_goQuitTitle;
    engine::Ref<engine::GameObject> m_goPauseContent;
    engine::Ref<engine::GameObject> m_goBottomBarEnable;
    engine::Ref<engine::GameObject> m_goBottomBarDisable;
    // Marks kept for the life of the process, like the panel object itself.
    bool hideBanner = false;
    bool m_isWatchedVideo = false;
    int m_adFillCallbackId = 0;

    void OnClickSound();
    void OnClickStart();
    void onClickQuit();
    void onClickWatchVideo();
    void onClickCloseWatchResultDialog();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    static PausePanel* Opened();
    static int Reward();

    void ShowInner();
    void CloseInner();
    void RefreshSound();
    void RefreshVideoBars();
    void PlayTapSound();
    void ShowIAPBundle();
    void OnAdFillChanged(AdKinds::AdType adType);
    void DisplayBannerCallBack();
    void OpenWatchResult(bool success);
    void videoDismiss(bool result, AdKinds::AdType adType);
};
