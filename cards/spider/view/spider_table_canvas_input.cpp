/*
 * Turns clicks and drags on a spider table into steps of the game round and starts the animations
 * that show them. Card clicks and both ends of a drag first pass AcceptsInput. On a click the
 * round itself picks the move; on a drop the round offers candidate steps, and the nearest target
 * that the dropped card overlaps wins. The start of a drag hangs the lifted views under the
 * transfer container, and the drop either plays the chosen step through MoveAndCollect or sends
 * the cards back through RevertCardToOriginalPile.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "bridge/haptic_mgr.h"
#include "cards/data/data_mgr.h"
#include "cards/spider/operations.h"
#include "cards/spider/steps.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "cards/spider/view/view_parts.h"
#include "engine/core/game_object.h"

namespace CardGame::Spider {

// ---- input ----

namespace {

using engine::Vector2;

// The pile a drop step moves the cards to: its transfer, or the last transfer of a group.
Pile* TransferTarget(const Step& step) {
    // The first operation that is a transfer, or a group holding one, decides; a group without
    // transfers is passed over and the search goes on.
    for (const auto& operation : step.operations) {
        if (const auto* transfer = dynamic_cast<const OperationPileTrans*>(operation.get())) {
            return transfer->to();
        }
        if (const auto* group = dynamic_cast<const OperationGroup*>(operation.get())) {
            const auto& inner = group->operations();
            // Walked backwards, so a group that transfers to A and then to B gives B, where the
            // cards end up.
            for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
                if (const auto* transfer = dynamic_cast<const OperationPileTrans*>(it->get())) {
                    return transfer->to();
                }
            }
        }
    }
    return nullptr;
}

engine::Rect WorldRect(const engine::RectTransform& rect) {
    // Corners 0 and 2 are diagonal opposites. Taking min and abs keeps the size from going
    // negative whichever corner is lower: x values 30 and 10 give x 10 and width 20.
    const auto corners = rect.GetWorldCorners();
    const engine::Vector3 low = corners[0];
    const engine::Vector3 high = corners[2];
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: with a
    // from 0 to 10 and b starting at 10, 10 < 10 fails.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

float CentreDistance(const engine::Rect& a, const engine::Rect& b) {
    return Vector2::Distance({a.x + a.width / 2, a.y + a.height / 2},
                             {b.x + b.width / 2, b.y + b.height / 2});
}

constexpr float kMediumDragStep = 58;
constexpr float kLargeDragStep = 80;
constexpr float kShakeDuration = 0.2f;
constexpr float kStatusChangeDuration = 0.25f;

}  // namespace

SpiderTableauPile* SpiderTableCanvas::TableauViewOf(const Pile* pile) const {
    for (const auto& view : m_goTableauPiles) {
        if (view->pileInfo == pile) {
            return view.get();
        }
    }
    // Null means that no column shows the pile; callers have to check for it.
    return nullptr;
}

bool SpiderTableCanvas::AcceptsInput() const {
    return m_gameRound != nullptr && m_gameRound->status() != Round::Status::Autocompleting &&
           !isWandRunning();
}

void SpiderTableCanvas::OnCardDidClicked(CardUI* cardUI) {
    if (!AcceptsInput() || cardUI->cardInfo == nullptr) {
        return;
    }
    Card& card = *cardUI->cardInfo;
    const Round::UserStepPtr step = m_gameRound->OnCardClick(card);
    if (step != nullptr && step->solutionType == UserSolutionType::MoveCards) {
        CancelCurrentAnimation(true);
        MoveAndCollect();
        HapticMgr::S().Occurre(HapticType::Tap);
        return;
    }
    if (step != nullptr && step->solutionType == UserSolutionType::NoSolution) {
        CancelCurrentAnimation(false);
        DoRealCardOperationErrorAnimation(cardUI, kShakeDuration);
        invalidOperationCallback();
        return;
    }
    // The round has no step for a face-up card that cannot be touched, so the click toggles its
    // column's forced relayout instead; a second such click toggles it back.
    if (step == nullptr && card.faceUp && !card.beCanTouch) {
        if (SpiderTableauPile* column = TableauViewOf(card.pile)) {
            CancelCurrentAnimation(false);
            column->SetForceRelayout(!column->forceRelayout());
            DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
        }
    }
    // Also reached after a column was toggled, and for a step of a solution type not handled
    // above.
    invalidOperationCallback();
}

void SpiderTableCanvas::OnCardWillDraged(CardUI* cardUI) {
    if (!AcceptsInput() || cardUI->cardInfo == nullptr) {
        return;
    }
    CancelCurrentAnimation(false);
    CancelGuideHint(true);
    DoRealCardUIStatusChangedAnimation(0, {}, true);
    m_iscardDragging = true;

    // The dragged card stays at index 0, followed by the cards after it in its column. A card
    // outside the columns is lifted alone.
    std::vector<CardUI*> lifted{cardUI};
    SpiderTableauPile* column = TableauViewOf(cardUI->cardInfo->pile);
    if (column != nullptr) {
        const auto& views = column->cardUIs();
        bool above = false;
        for (const auto& view : views) {
            if (above) {
                lifted.push_back(view.get());
            }
            // Updated after the check, so the dragged card is not added twice: dragging B in A, B,
            // C, D lifts B, C, D.
            above = above || view.get() == cardUI;
        }
    }
    const bool large = DataMgr::S().settings().cardSize == Setting::CardSize::Large;
    const float step = TableCardScale() * (large ? kLargeDragStep : kMediumDragStep);
    // Reparented before its position is read, so that `start` and the offsets below are measured
    // in the same container.
    cardUI->SetToParent(m_transContainer.get());
    const Vector2 start = cardUI->rectTransform()->anchoredPosition();
    for (size_t k = 1; k < lifted.size(); ++k) {
        lifted[k]->SetToParent(m_transContainer.get());
        // With medium cards at table scale 1, the second card after the dragged one (k = 2) lies 2
        // * 58 = 116 below it.
        lifted[k]->SetPosition(start.x, start.y - static_cast<float>(k) * step);
    }
    // Chained in a second pass, because the positions above are relative to the container. Once
    // each card is the child of the one before it, moving the first carries the whole run.
    for (size_t k = 1; k < lifted.size(); ++k) {
        lifted[k]->SetToParent(lifted[k - 1]->transform());
    }
    invalidOperationCallback();
    cardUI->transform()->SetAsLastSibling();
    m_dragPile = column;
}

void SpiderTableCanvas::OnCardDidDraged(CardUI* cardUI) {
    m_dragPile = nullptr;
    if (!AcceptsInput() || cardUI->cardInfo == nullptr) {
        return;
    }
    m_iscardDragging = false;
    CancelCurrentAnimation(true);

    // Only the rectangle of the dragged card itself counts for the drop, not those of the cards
    // hanging from it.
    const engine::Rect dragged = WorldRect(*cardUI->rectTransform());
    Round::UserStepPtr chosen;
    float nearest = 0;
    for (const Round::UserStepPtr& candidate : m_gameRound->OnDrag(*cardUI->cardInfo)) {
        const SpiderTableauPile* target = TableauViewOf(TransferTarget(*candidate));
        if (target == nullptr) {
            continue;
        }
        // The pile's base is tested along with its cards, so an empty column can still be hit.
        std::vector<const engine::RectTransform*> rects{target->pileBaseUI()};
        for (const auto& view : target->cardUIs()) {
            rects.push_back(view->rectTransform());
        }
        for (const engine::RectTransform* rect : rects) {
            const engine::Rect area = WorldRect(*rect);
            if (!Overlap(area, dragged)) {
                continue;
            }
            const float distance = CentreDistance(area, dragged);
            // `nearest` has no meaning until a step is chosen, hence the null test. On equal
            // distances the earlier candidate stays: 40, 25, 25 picks the second.
            if (chosen == nullptr || distance < nearest) {
                chosen = candidate;
                nearest = distance;
            }
        }
    }
    // The round can still turn the chosen step down by returning null; the cards then go back as
    // if nothing had been hit.
    if (chosen != nullptr && m_gameRound->OnDragEnd(chosen) != nullptr) {
        MoveAndCollect();
        return;
    }
    RevertCardToOriginalPile(cardUI, false);
}

void SpiderTableCanvas::RevertCardToOriginalPile(CardUI* /*cardUI*/, bool bDrag) {
    DoRealCardUIStatusChangedAnimation(kStatusChangeDuration, {}, bDrag);
}

void SpiderTableCanvas::OnPileDidClicked(PileUI* pileUI) {
    // A pile that shows no cards ignores the click.
    if (m_gameRound == nullptr || isWandRunning() || pileUI == nullptr ||
        pileUI->cardUIs().empty()) {
        return;
    }
    HandAndCollect();
}

}  // namespace CardGame::Spider
