/*
 * Shows hints by blinking piles on a darkened table. Each DoAnimation picks its piles from the
 * state of the round, starts the blinks, dims the table and posts a timer that lights it again.
 * The stored table pointer is set last and marks a hint that has been started. Cancel does nothing
 * without it, and otherwise stops the timer and the blinks and lights the table without a fade.
 */
#include "cards/spider/view/animations/table_animation_hint.h"

#include <string>
#include <utility>

#include "cards/spider/round.h"
#include "cards/spider/table.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/log.h"

namespace CardGame::Spider {

namespace {

constexpr float kLightFade = 0.2f;
// The blinking hints light the table again just before the blink ends.
constexpr float kLightBeforeBlinkEnd = 0.21f;

using Type = SpiderRegion::Type;

// Lights the table after `delay`, unless the timer is cancelled or its animation goes first.
void LightLater(AnimationTimer& timer, SpiderTableCanvas* tableUI, float delay) {
    timer.Post([tableUI] { tableUI->SwitchLight(true, kLightFade, nullptr); }, delay);
}

}  // namespace

// ---- empty column ----

TableAnimationHintEmptyPile::TableAnimationHintEmptyPile(std::string tag, int hintStep,
                                                         float duration)
    : TableAnimation(std::move(tag)), m_animationDuration(duration), m_hintStep(hintStep) {}

void TableAnimationHintEmptyPile::DoAnimation(SpiderTableCanvas* tableUI,
                                              ActionVoid<> finishedAction) {
    const float duration = m_animationDuration;
    const Round* round = tableUI->gameRound();
    if (round != nullptr && round->table() != nullptr) {
        for (int i = 0; i < Tableau::kPileCount; ++i) {
            auto* column = dynamic_cast<SpiderTableauPile*>(tableUI->GetPileUI(Type::Tableau, i));
            // The round's table decides which columns are empty, not the card views shown in them.
            if (column != nullptr && round->table()->tableau[i].Empty()) {
                // Every blinking column reports its own end.
                column->DoBlinkAnimation(duration, WhileAlive([finishedAction] {
                                             if (finishedAction) {
                                                 finishedAction();
                                             }
                                         }));
            }
        }
    }
    tableUI->SwitchLight(false, kLightFade, nullptr);
    // With a duration of 0.25 s the light starts to return after 0.04 s and, with its 0.2 s fade,
    // is back at 0.24 s, just before the blink ends.
    LightLater(m_turnOffLightTimer, tableUI, duration - kLightBeforeBlinkEnd);
    m_tableUI = tableUI;
}

void TableAnimationHintEmptyPile::Cancel() {
    if (m_tableUI == nullptr) {
        return;
    }
    // The timer goes first, so it cannot start another fade after the table has been lit here.
    m_turnOffLightTimer.Cancel();
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        if (auto* column =
                dynamic_cast<SpiderTableauPile*>(m_tableUI->GetPileUI(Type::Tableau, i))) {
            // The blinking columns are not remembered, so every column is told to stop.
            column->CancelAnimation();
        }
    }
    m_tableUI->SwitchLight(true, 0, nullptr);
    // Clearing the pointer turns a second Cancel into a no-op.
    m_tableUI = nullptr;
}

// ---- stock ----

TableAnimationHintHandPile::TableAnimationHintHandPile(std::string tag, int hintStep,
                                                       bool tableFadeIn, bool tableFadeOut,
                                                       float duration)
    : TableAnimation(std::move(tag)),
      m_animationDuration(duration),
      m_hintStep(hintStep),
      m_tableFadeIn(tableFadeIn),
      m_tableFadeOut(tableFadeOut) {}

void TableAnimationHintHandPile::DoAnimation(SpiderTableCanvas* tableUI,
                                             ActionVoid<> finishedAction) {
    const Round* round = tableUI->gameRound();
    // The early returns here and below leave m_tableUI unset, so a later Cancel has nothing to
    // undo and does not touch the light.
    if (round == nullptr || round->table() == nullptr ||
        round->status() != Round::Status::Playing) {
        return;
    }
    int index = -1;
    // The lowest index with cards wins, and -1 remains when the whole stock is used up.
    for (int i = 0; i < Hand::kPileCount; ++i) {
        if (!round->table()->hand[i].Empty()) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        engine::Log::Warning("TableAnimationHintHandPile index = " + std::to_string(index));
        return;
    }
    auto* pile = dynamic_cast<SpiderHandPile*>(tableUI->GetPileUI(Type::Hand, index));
    if (pile == nullptr) {
        engine::Log::Warning("TableAnimationHintHandPile _pile == null index = " +
                             std::to_string(index));
        return;
    }

    const float duration = m_animationDuration;
    pile->DoBlinkAnimation(duration, WhileAlive([finishedAction = std::move(finishedAction)] {
                               if (finishedAction) {
                                   finishedAction();
                               }
                           }));
    m_blinkingPile = pile;
    // The two flags work separately: with the fade-in alone the table stays dark after the blink,
    // until Cancel or something else lights it.
    if (m_tableFadeIn) {
        tableUI->SwitchLight(false, kLightFade, nullptr);
    }
    if (m_tableFadeOut) {
        LightLater(m_turnOffLightTimer, tableUI, duration - kLightBeforeBlinkEnd);
    }
    m_tableUI = tableUI;
}

void TableAnimationHintHandPile::Cancel() {
    if (m_tableUI == nullptr) {
        return;
    }
    m_turnOffLightTimer.Cancel();
    // The reference is read anew because the pile may be gone by the time of the Cancel.
    if (SpiderHandPile* pile = m_blinkingPile.get()) {
        pile->CancelAnimation();
    }
    m_blinkingPile = nullptr;
    m_tableUI->SwitchLight(true, 0, nullptr);
    m_tableUI = nullptr;
}

}  // namespace CardGame::Spider
