/*
 * Lines up the views taken by the magic wand in a column on the animation pile. DoAnimation
 * records where the views are, places them in the column to save their targets, then puts them
 * back under their old parents and animates them across one by one. OnCardArrived counts them and
 * raises the finish at the last one. The list is shared, so its new order is seen by its other
 * holders.
 */
#include "cards/spider/view/animations/table_animation_magic.h"

#include <algorithm>
#include <utility>

#include "cards/spider/view/spider_piles.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/defines/game_defines.h"
#include "data/sound/sfx_mgr.h"
#include "framework/adapt/adapt_mgr.h"
#include "services/analytics/ta_events.h"

namespace CardGame::Spider {

namespace {

constexpr int kMagicProgressId = 11;
constexpr float kMinColumnStep = 80;
constexpr float kColumnCards = 13;

}  // namespace

TableAnimationMagic::TableAnimationMagic(std::string tag,
                                         std::shared_ptr<std::vector<CardUI*>> cardUIs)
    : TableAnimation(std::move(tag)),
      m_cardUIs(cardUIs != nullptr ? std::move(cardUIs)
                                   : std::make_shared<std::vector<CardUI*>>()) {}

void TableAnimationMagic::DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) {
    TAData::Event::Send(TAData::Event::game_progress_record(kMagicProgressId));
    m_finishedAction = std::move(finishedAction);
    PileUI* animationPile = tableUI->GetPileUI(SpiderRegion::Type::Animation, 0);
    std::vector<CardUI*>& views = *m_cardUIs;
    if (animationPile == nullptr || views.empty()) {
        return;
    }
    animationPile->ClearCards();
    // The reversal comes before the capture, so that captured[k] and views[k] belong to the same
    // card.
    std::reverse(views.begin(), views.end());

    // The statuses must be taken before AddCard and the new positions change them.
    std::vector<CardUI::Status> captured;
    captured.reserve(views.size());
    for (CardUI* view : views) {
        captured.push_back(view->GetCurrentUIStatus());
    }
    for (CardUI* view : views) {
        animationPile->AddCard(view);
    }

    CardUI* first = views.front();
    // The cards stand at least 80 apart, or further if the first card's tableau column uses a
    // wider spacing.
    float step = kMinColumnStep;
    if (first->cardInfo != nullptr && first->cardInfo->pile != nullptr) {
        if (const auto* column = dynamic_cast<const SpiderTableauPile*>(
                tableUI->GetPileUI(SpiderRegion::Type::Tableau, first->cardInfo->pile->index()))) {
            step = std::max(step, column->faceInterval());
        }
    }
    const GameDefines* defines = GameDefines::S();
    const float scale = defines != nullptr ? defines->cardScaleAfterAdapt : 1.0f;
    const float x = first->transform()->localPosition().x;
    // The column is built from the bottom up. In portrait with scale 1 and step 80 the first card
    // is at -500 + 1040 = 540 and the thirteenth at 540 - 960 = -420.
    float y = (AdaptMgr::isPortrait() ? -500.0f : -600.0f) * scale + kColumnCards * step;
    for (CardUI* view : views) {
        view->transform()->SetLocalPosition({x, y, 0});
        y -= step;
        // Saved while the view stands at its place in the column, before the next loop takes it
        // back to where it came from.
        view->SaveCurrentUIStatus();
    }

    float delay = 0;
    for (size_t k = 0; k < views.size(); ++k) {
        CardUI* view = views[k];
        const CardUI::Status& from = captured[k];
        // The old parent and sibling index restore the drawing order the view had on the table, so
        // it does not jump to the front while it waits.
        view->transform()->SetParent(from->parent.get(), true);
        view->transform()->SetSiblingIndex(from->order);
        // The first card starts after 0.1 s, the thirteenth after 1.3 s, arriving at 1.6 s.
        delay += m_animationDelay;
        view->DoChangeUIStatusAnimation(from, animationPile->pileBaseUI(), m_animationDuration,
                                        WhileAlive([this](CardUI*) { OnCardArrived(); }), delay);
    }
}

void TableAnimationMagic::OnCardArrived() {
    // Tested before the count goes up, so the sound plays once, with the first arrival.
    if (m_curUpCount == 0) {
        SFXMgr::S().Game(GameSound::Collection);
    }
    ++m_curUpCount;
    if (m_curUpCount == static_cast<int>(m_cardUIs->size())) {
        RaiseOnce(m_finishedAction);
    }
}

void TableAnimationMagic::Cancel() {
    // The views are stopped, but the shared list is not turned back.
    for (CardUI* view : *m_cardUIs) {
        view->CancelAnimation(true);
    }
    m_finishedAction = nullptr;
}

}  // namespace CardGame::Spider
