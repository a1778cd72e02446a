/*
 * Plays a win by dropping the card views of the animation pile onto the table while they drift
 * sideways. DoAnimation reads the landing height from the first tableau column, then starts two
 * delayed tweens per card, one for x and one for y, and keeps them all in one list. KillMoves
 * empties that list for both the destructor and Cancel, but only Cancel also reports the end. The
 * finished action is stored before anything can fail, so a missing pile, card or column still
 * reports through it.
 */
#include "cards/spider/view/animations/table_animation_win.h"

#include <utility>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/spider_piles.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/transform_tweens.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/log.h"

namespace CardGame::Spider {

namespace {

// 13 rows of 8 make up the 104 cards of the table; the rows only set the start order and drift,
// not a layout on screen.
constexpr int kFallRows = 13;
constexpr int kFallColumns = 8;
constexpr float kFallDuration = 2;

}  // namespace

// ---- falling cards ----

TableAnimationWinFall::TableAnimationWinFall(std::string tag) : TableAnimation(std::move(tag)) {}

TableAnimationWinFall::~TableAnimationWinFall() {
    KillMoves();
}

void TableAnimationWinFall::DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) {
    DebugUtil::Log("TableAnimationWinFall.DoAnimation");
    m_finishedAction = std::move(finishedAction);
    const PileUI* pile = tableUI->GetPileUI(SpiderRegion::Type::Animation, 0);
    const auto* column =
        dynamic_cast<const SpiderTableauPile*>(tableUI->GetPileUI(SpiderRegion::Type::Tableau, 0));
    const std::vector<engine::Ref<CardUI>> views =
        pile != nullptr ? pile->cardUIs() : std::vector<engine::Ref<CardUI>>{};
    SFXMgr::S().Game(GameSound::WinAnimation);
    if (views.empty() || views.front() == nullptr || column == nullptr) {
        RaiseOnce(m_finishedAction);
        return;
    }

    // The landing height: the bottom of the first column, for the card's centre.
    engine::RectTransform* probe = views.front()->rectTransform();
    // The first card is moved for a moment to turn the column's world position into the cards' own
    // anchored coordinates. Create gives a card a centred pivot, so half its height is added: a
    // bottom edge at -400 with a card 100 high gives a target of -350. The card must be put back
    // before the tweens read their start positions.
    const engine::Vector2 kept = probe->anchoredPosition();
    probe->SetPosition(column->GetBottomCenterWorldPosition());
    const float targetY = probe->anchoredPosition().y + probe->rect().height / 2;
    probe->SetAnchoredPosition(kept);

    const Setting::Hand hand = DataMgr::S().settings().hand;
    const bool portrait = AdaptMgr::isPortrait();
    // Left in portrait and Right in landscape move towards smaller x; otherwise the cards move
    // towards larger x.
    const bool driftLeft =
        (hand == Setting::Hand::Left && portrait) || (hand == Setting::Hand::Right && !portrait);
    engine::Tween last;
    for (int c = 0; c < kFallRows; ++c) {
        for (int i = 0; i < kFallColumns; ++i) {
            // Counts back from the end: with 104 views, row 0 column 0 is view 103 and row 12
            // column 7 is view 0. With fewer views the index turns negative and the slot is
            // skipped.
            const int index = static_cast<int>(views.size()) - 1 - kFallColumns * c - i;
            CardUI* view = index >= 0 ? views[static_cast<size_t>(index)].get() : nullptr;
            if (view == nullptr) {
                continue;
            }
            engine::RectTransform* card = view->rectTransform();
            const float x0 = card->anchoredPosition().x;
            const float r = engine::Random::value();
            // Column 0 drifts 440 to 560 units and column 7 only 20 to 140, so the shift stays
            // positive and the random part never reverses the direction.
            const float shift = 500.0f - 60.0f * static_cast<float>(i) + 120.0f * (0.5f - r);
            const float delay = 0.07f * static_cast<float>(c) + 0.08f * static_cast<float>(i);
            m_listTweener.push_back(
                engine::TweenAnchorPosX(card, driftLeft ? x0 - shift : x0 + shift, kFallDuration)
                    .SetDelay(delay));
            // Overwritten for each card, so after the loops it holds the drop of the last card
            // visited. For 104 cards that one waits 0.84 + 0.56 = 1.40 s and lands at 3.40 s.
            last = engine::TweenAnchorPosY(card, targetY, kFallDuration)
                       .SetEase(engine::Ease::OutBounce)
                       .SetDelay(delay);
            m_listTweener.push_back(last);
        }
    }
    // The card that starts last lands last.
    last.OnComplete(WhileAlive([this] { RaiseOnce(m_finishedAction); }));
}

void TableAnimationWinFall::KillMoves() {
    for (engine::Tween& move : m_listTweener) {
        move.Kill(false);
    }
    m_listTweener.clear();
}

void TableAnimationWinFall::Cancel() {
    DebugUtil::Log("TableAnimationWinFall.Cancel");
    // The tweens go first, so none of them is still moving a card when the finished action runs.
    KillMoves();
    RaiseOnce(m_finishedAction);
}

}  // namespace CardGame::Spider
