/*
 * Plays the hint that blinks the hand pile, optionally dimming the table at the start and lighting
 * it again near the end. The end of the blink reports the hint as finished, while the relighting
 * runs on its own timer. Cancel stops both and restores the light at once.
 */
#include "klondike/view/animations/table_animation_hints.h"

#include <utility>

#include "klondike/view/solitaire_table_canvas.h"

namespace CardGame::Solitaire {

namespace {

constexpr float kLightFade = 0.2f;
// The blinking hint lights the table again just before the blink ends.
constexpr float kLightBeforeBlinkEnd = 0.21f;

using Type = SolitaireRegion::Type;

}  // namespace

// ---- hand-pile hint ----

TableAnimationHintHandPile::TableAnimationHintHandPile(std::string tag, int hintStep,
                                                       bool tableFadeIn, bool tableFadeOut,
                                                       float animationDuration)
    : TableAnimation(std::move(tag)),
      m_animationDuration(animationDuration),
      m_hintStep(hintStep),
      m_tableFadeIn(tableFadeIn),
      m_tableFadeOut(tableFadeOut) {}

void TableAnimationHintHandPile::DoAnimation(SolitaireTableCanvas* tableUI,
                                             ActionVoid<> finishedAction) {
    if (auto* hand = dynamic_cast<SolitaireHandPile*>(tableUI->GetPileUI(Type::Hand, 0))) {
        hand->DoBlinkAnimation(m_animationDuration,
                               WhileAlive([finished = std::move(finishedAction)] {
                                   if (finished) {
                                       finished();
                                   }
                               }));
    }
    if (m_tableFadeIn) {
        tableUI->SwitchLight(false, kLightFade, nullptr);
    }
    if (m_tableFadeOut) {
        // For a blink of 1 second the fade starts at 0.79 and lasts 0.2, so the table is lit at
        // 0.99, just before the blink ends.
        m_turnOffLightTimer.Post([tableUI] { tableUI->SwitchLight(true, kLightFade, nullptr); },
                                 m_animationDuration - kLightBeforeBlinkEnd);
    }
    // Marks the hint as started; until then Cancel does nothing.
    m_tableUI = tableUI;
}

void TableAnimationHintHandPile::Cancel() {
    if (m_tableUI == nullptr) {
        return;
    }
    // Stopped first, so a pending fade cannot start after the light has been restored below.
    m_turnOffLightTimer.Cancel();
    if (auto* hand = dynamic_cast<SolitaireHandPile*>(m_tableUI->GetPileUI(Type::Hand, 0))) {
        hand->CancelAnimation();
    }
    // Done whatever the two flags say, because an earlier hint of the same list may have dimmed
    // the table.
    m_tableUI->SwitchLight(true, 0, nullptr);
    m_tableUI = nullptr;
}

}  // namespace CardGame::Solitaire
