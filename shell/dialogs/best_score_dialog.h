#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "shell/ui/base_dialog.h"

class Player;
class Record;

// The banner over the table while the win animation plays: the record the win set (or a
// greeting), the experience it earns, handed to the top bar's experience bar as a token flight.
// Closes once both the win animation and the flight are over, or at once on a skip, and then
// calls the game page back once.
class BestScoreDialog final : public BaseDialog {
public:
    using ShowWinCallback = std::function<void()>;

    // The headline's key (already a format for the win-of-the-day row) and its experience bonus.
    struct Headline {
        std::string text;
        int bonus = 0;
    };

    engine::Ref<engine::Image> m_imageBg;
    engine::Ref<engine::Text> m_textSpecialWin;
    engine::Ref<engine::Transform> m_goExpScaleArea;
    engine::Ref<engine::Text> m_textExp;
    engine::Ref<engine::Button> m_buttonSkip;
    engine::Ref<engine::Transform> m_trPos;

    static void Show(int lastLevel, ShowWinCallback showWinCallback);

    // The first matching headline row for the player's day and the suit's records.
    static Headline ChooseHeadline(const Player& player, Record& record, int winExp, int maxLevel);

    int shownExp() const { return m_nExp; }
    bool canSkip() const { return m_bSkip; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnDestroy() override;
    void OnApplicationQuit() override { m_bApplicationQuit = true; }

private:
    void Setup(int lastLevel, ShowWinCallback showWinCallback);
    void OnEvent(int key, const Vorn::EventParams& param);
    void PlayAppear();
    void SendRefreshExpEvent();
    void TopBarHide();
    void SkipWinAnim();
    void TryClose();
    void Close();

    bool m_bApplicationQuit = false;
    int m_nExp = 0;
    ShowWinCallback m_pShowWinCallback;
    engine::Sequence m_seq;
    bool m_bSkip = true;
    int m_lastLevel = 0;
    std::function<void()> flyTokenCallback;
    std::function<void()> skipWinAnimCallback;
    bool bTweenAnimEnd = false;
    bool bWinAnimEnd = false;
    bool m_listening = false;
    bool m_closing = false;
    int m_handOverTimer = 0;
};
