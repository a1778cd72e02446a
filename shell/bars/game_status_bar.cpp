/*
 * Keeps a deal's moves, score and clock on screen and slides the bar in and out when the tool bar
 * messages arrive. Start joins three sources: the message system, the table's move callback and
 * the orientation subscription. Moves and score are written on a move, while the clock is written
 * from Update. Slides and screen turns share m_slide and m_isPortrait; HiddenY reads the latter to
 * choose the edge, so the orientation has to be settled before a hidden position is asked for.
 */
#include "shell/bars/game_status_bar.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/messages.h"
#include "shell/game/game_mgr.h"

namespace {

CardGame::Spider::Round* CurrentRound() {
    GameMgr* mgr = GameMgr::S();
    return mgr != nullptr ? mgr->playingRound() : nullptr;
}

}  // namespace

// Minutes are not split into hours: 754 seconds give "12:34" and 6125 give "102:05".
std::string GameStatusBar::FormatClock(int seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void GameStatusBar::Start() {
    const Vorn::OnEvent listener(this, &GameStatusBar::OnEvent);
    Vorn::EventSystem::S().Register(UICommonMessage::GameToolBarShow, listener);
    Vorn::EventSystem::S().Register(UICommonMessage::GameToolBarHide, listener);
    m_listening = true;
    if (GameMgr* mgr = GameMgr::S(); mgr != nullptr && mgr->playingTableUI.get() != nullptr) {
        m_table = mgr->playingTableUI.get();
        // The callback holds a bare this, so the returned hook is kept for OnDestroy to take it
        // off the table again.
        m_moveHook = m_table->moveCallback.Add([this] { OnMoveCallback(); });
    }
    // The hook reports later moves only, so the opening figures are written here.
    OnMoveCallback();
    if (engine::Text* info = m_textTestInfo.get()) {
        if (engine::Transform* parent = info->transform()->parent()) {
            parent->gameObject()->SetActive(false);
        }
    }
    // The portrait place has to be read before the first FitOrientation, whose landscape branch
    // overwrites these same values.
    if (auto* root = dynamic_cast<engine::RectTransform*>(transform())) {
        m_portraitAnchorMin = root->anchorMin();
        m_portraitAnchorMax = root->anchorMax();
        m_portraitPivot = root->pivot();
        m_portraitSize = root->sizeDelta();
    }
    FitOrientation(AdaptMgr::isPortrait());
    m_orientation.Subscribe([this](bool isPortrait) { FitOrientation(isPortrait); });
    if (engine::RectTransform* container = m_rtContainerP.get()) {
        container->SetAnchoredPosition({0, HiddenY()});
    }
}

void GameStatusBar::FitOrientation(bool isPortrait) {
    auto* root = dynamic_cast<engine::RectTransform*>(transform());
    if (root == nullptr) {
        return;
    }
    const bool wasPortrait = m_isPortrait;
    m_isPortrait = isPortrait;
    if (isPortrait) {
        root->SetAnchorMin(m_portraitAnchorMin);
        root->SetAnchorMax(m_portraitAnchorMax);
        root->SetPivot(m_portraitPivot);
        root->SetSizeDelta(m_portraitSize);
        root->SetAnchoredPosition({0, 0});
        root->SetLocalScale({1, 1, 1});
    } else {
        // Anchors and pivot all sit in the bottom left corner, so the position is simply the
        // margin from that corner. The height stays the template's, before scaling.
        root->SetAnchorMin({0, 0});
        root->SetAnchorMax({0, 0});
        root->SetPivot({0, 0});
        root->SetSizeDelta({kLandscapeWidth, m_portraitSize.y});
        root->SetAnchoredPosition({kLandscapeMargin, kLandscapeMargin});
        root->SetLocalScale({kLandscapeScale, kLandscapeScale, 1});
    }
    // A hidden bar waits beyond the edge it now slides from.
    engine::RectTransform* container = m_rtContainerP.get();
    // A bar at rest on screen has y 0 and keeps its place through a turn. Otherwise a tween still
    // heading for the old edge is stopped first, and the container moves from 600 to -600 or back.
    if (container != nullptr && wasPortrait != isPortrait && container->anchoredPosition().y != 0) {
        m_slide.Kill();
        container->SetAnchoredPosition({0, HiddenY()});
    }
}

void GameStatusBar::OnMoveCallback() {
    // After a win the won round still shows its moves and score.
    const GameMgr* mgr = GameMgr::S();
    const CardGame::Spider::Round* round = mgr != nullptr ? mgr->recordRound() : nullptr;
    if (round == nullptr) {
        return;
    }
    if (engine::Text* moves = m_textMoves.get()) {
        moves->SetText(std::to_string(round->moves()));
    }
    if (engine::Text* score = m_textScore.get()) {
        score->SetText(std::to_string(round->score()));
    }
}

void GameStatusBar::Update() {
    const CardGame::Spider::Round* round = CurrentRound();
    if (round == nullptr) {
        return;
    }
    // m_timer starts at 1, so the first frame with a round writes the clock at once instead of a
    // second later.
    m_timer += engine::Time::deltaTime();
    if (m_timer >= 1) {
        m_timer = 0;
        if (engine::Text* time = m_textTime.get()) {
            time->SetText(FormatClock(round->timePassed()));
        }
    }
}

void GameStatusBar::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    engine::RectTransform* container = m_rtContainerP.get();
    if (container == nullptr) {
        return;
    }
    // Stopped first, so that a hide sent during a show does not leave two tweens pulling the same
    // container. The new slide starts from wherever the bar is.
    m_slide.Kill();
    if (key == static_cast<int>(UICommonMessage::GameToolBarShow)) {
        m_slide = engine::TweenAnchorPos(container, {0, 0}, kSlideSeconds);
    } else if (key == static_cast<int>(UICommonMessage::GameToolBarHide)) {
        m_slide = engine::TweenAnchorPosY(container, HiddenY(), kSlideSeconds);
    }
}

void GameStatusBar::OnDestroy() {
    m_slide.Kill();
    if (m_listening && Vorn::EventSystem::Exists()) {
        const Vorn::OnEvent listener(this, &GameStatusBar::OnEvent);
        Vorn::EventSystem::S().UnRegister(UICommonMessage::GameToolBarShow, listener);
        Vorn::EventSystem::S().UnRegister(UICommonMessage::GameToolBarHide, listener);
        m_listening = false;
    }
    if (CardGame::Spider::SpiderTableCanvas* table = m_table.get();
        table != nullptr && GameMgr::S() != nullptr) {
        table->moveCallback.Remove(m_moveHook);
    }
    m_table = nullptr;
}

void GameStatusBar::Describe(engine::TypeBuilder& type) {
    type.Field("m_rtContainerP", &GameStatusBar::m_rtContainerP)
        .Field("m_textScore", &GameStatusBar::m_textScore)
        .Field("m_textMoves", &GameStatusBar::m_textMoves)
        .Field("m_textTime", &GameStatusBar::m_textTime)
        .Field("m_textTestInfo", &GameStatusBar::m_textTestInfo);
}
