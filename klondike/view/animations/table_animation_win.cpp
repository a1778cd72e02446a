/*
 * Drops the 52 card views of the animation pile to the bottom of the table and reports the end
 * when the last one has landed. DoAnimation stores the finish callback, measures the landing
 * height on one card, then starts two tweens per card. They are kept in m_listTweener so that
 * Cancel() and the destructor can stop them. Without a full set of views it finishes at once.
 */
#include "klondike/view/animations/table_animation_win.h"

#include <utility>

#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/transform_tweens.h"
#include "klondike/table.h"
#include "klondike/view/solitaire_table_canvas.h"

namespace CardGame::Solitaire {

namespace {

// 13 waves of 4 cards cover the 52 views; the last card starts at 12 * 0.07 + 3 * 0.08 = 1.08 s
// and lands at 3.08 s.
constexpr int kFallWaves = 13;
constexpr int kFallColumns = 4;
constexpr float kFallDuration = 2;
constexpr float kWaveDelay = 0.07f;
constexpr float kColumnDelay = 0.08f;

}  // namespace

// ---- falling cards ----

TableAnimationWinFall::TableAnimationWinFall(std::string tag) : TableAnimation(std::move(tag)) {}

TableAnimationWinFall::~TableAnimationWinFall() {
    KillMoves();
}

// Column 0 drifts 280 to 440 units and column 3 drifts 40 to 200: u = 0 adds 80, u = 1 takes 80
// away.
float TableAnimationWinFall::Drift(int column, float u) {
    return 360.0f - 80.0f * static_cast<float>(column) + (0.5f - u) * 160.0f;
}

void TableAnimationWinFall::DoAnimation(SolitaireTableCanvas* tableUI,
                                        ActionVoid<> finishedAction) {
    m_finishedAction = std::move(finishedAction);
    const PileUI* pile = tableUI->GetPileUI(SolitaireRegion::Type::Animation, 0);
    const auto* column = dynamic_cast<const SolitaireTableauPile*>(
        tableUI->GetPileUI(SolitaireRegion::Type::Tableau, 0));
    const std::vector<engine::Ref<CardUI>> views =
        pile != nullptr ? pile->cardUIs() : std::vector<engine::Ref<CardUI>>{};
    SFXMgr::S().Game(GameSound::WinAnimation);
    if (views.size() != static_cast<size_t>(Table::kCardCount) || views.front() == nullptr ||
        column == nullptr) {
        // The caller still gets its callback, here before DoAnimation returns.
        RaiseOnce(m_finishedAction);
        return;
    }

    // The landing height, read with the first card put on the bottom line for a moment.
    engine::RectTransform* probe = views.front()->rectTransform();
    const engine::Vector2 kept = probe->anchoredPosition();
    probe->SetPosition(column->GetBottomCenterWorldPosition());
    const float targetY = probe->anchoredPosition().y + probe->rect().height / 2;
    probe->SetAnchoredPosition(kept);

    for (int r = 0; r < kFallWaves; ++r) {
        for (int c = 0; c < kFallColumns; ++c) {
            // Counts down the pile: r = 0, c = 0 is view 51, and r = 12, c = 3 is view 0.
            CardUI* view = views[static_cast<size_t>(51 - 4 * r - c)].get();
            if (view == nullptr) {
                continue;
            }
            engine::RectTransform* card = view->rectTransform();
            const float delay =
                kWaveDelay * static_cast<float>(r) + kColumnDelay * static_cast<float>(c);
            const float x = card->anchoredPosition().x + Drift(c, engine::Random::value());
            m_listTweener.push_back(
                engine::TweenAnchorPosX(card, x, kFallDuration).SetDelay(delay));
            engine::Tween fall = engine::TweenAnchorPosY(card, targetY, kFallDuration)
                                     .SetEase(engine::Ease::OutBounce)
                                     .SetDelay(delay);
            // View 0 has the longest delay, so its fall ends last and stands for the whole
            // animation.
            if (view == views.front().get()) {
                fall.OnComplete(WhileAlive([this] { RaiseOnce(m_finishedAction); }));
            }
            m_listTweener.push_back(fall);
        }
    }
}

void TableAnimationWinFall::KillMoves() {
    for (engine::Tween& move : m_listTweener) {
        move.Kill(false);
    }
    m_listTweener.clear();
}

void TableAnimationWinFall::Cancel() {
    KillMoves();
    RaiseOnce(m_finishedAction);
}

}  // namespace CardGame::Solitaire
