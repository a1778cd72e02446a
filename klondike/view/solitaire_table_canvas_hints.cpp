#include <memory>
#include <utility>
#include <vector>

#include "cards/spider/view/view_parts.h"
#include "klondike/operations.h"
#include "klondike/view/animations/table_animation_hints.h"
#include "klondike/view/solitaire_table_canvas.h"

namespace CardGame::Solitaire {

namespace {

constexpr float kHintCardDuration = 0.8f;
constexpr float kHintHandDuration = 3.0f;
constexpr float kLightFade = 0.2f;
constexpr const char* kTagHint = "Hint";

// The pile transfers a hint's first operation makes: the transfer itself, or a group's
// transfers in order.
std::vector<const OperationPileTrans*> FirstTransfers(const Step& step) {
    std::vector<const OperationPileTrans*> transfers;
    if (step.operations.empty()) {
        return transfers;
    }
    const Operation& first = *step.operations.front();
    if (const auto* transfer = dynamic_cast<const OperationPileTrans*>(&first)) {
        transfers.push_back(transfer);
    } else if (const auto* group = dynamic_cast<const OperationGroup*>(&first)) {
        for (const auto& member : group->operations()) {
            if (const auto* inner = dynamic_cast<const OperationPileTrans*>(member.get())) {
                transfers.push_back(inner);
            }
        }
    }
    return transfers;
}

}  // namespace

void SolitaireTableCanvas::Hint() {
    if (m_gameRound != nullptr && !m_gameRound->nextHintSteps().empty()) {
        DoHintAnimation(0);
    }
}

void SolitaireTableCanvas::DoHintAnimation(int index) {
    // The list as it is now: a magic wand or a move since the last hint may have changed it.
    for (; m_gameRound != nullptr; ++index) {
        const auto list = m_gameRound->nextHintSteps();
        const auto count = static_cast<int>(list.size());
        if (index < 0 || index >= count) {
            // A list that shrank under a running sequence ends it before its last hint could
            // light the table again.
            if (index > 0 && m_imageNLFakeMaskLight != nullptr &&
                m_imageNLFakeMaskLight->color().a > 0) {
                SwitchLight(true, kLightFade, nullptr);
            }
            return;
        }
        const ComStep& step = *list[static_cast<size_t>(index)];
        const bool fadeIn = index == 0;
        const bool fadeOut = index == count - 1;
        if (step.solutionType == ComSolutionType::Draw ||
            step.solutionType == ComSolutionType::WasteToHand) {
            CancelCurrentAnimation();
            ShowAnimation(std::make_unique<TableAnimationHintHandPile>(kTagHint, index, fadeIn,
                                                                       fadeOut, kHintHandDuration),
                          false);
            return;
        }
        const std::vector<const OperationPileTrans*> transfers = FirstTransfers(step);
        if (transfers.empty()) {
            continue;
        }
        // A copy: the model is moved and put back below.
        OperationPileTrans transfer = *transfers.front();
        const int length = transfer.moveLength();
        CancelCurrentAnimation();
        ShowFakeCard(transfer.from(), length, true);
        std::vector<CardUI::Status> from;
        for (const auto& fake : m_fakeCards.shown()) {
            from.push_back(fake->GetCurrentUIStatus());
        }
        // The fake views end where the moved cards would lie; the round does not know.
        transfer.Apply();
        Reload(true);
        ShowFakeCard(transfer.to(), length, false);
        transfer.Revert();
        Reload(true);
        for (const auto& fake : m_fakeCards.shown()) {
            fake->SaveCurrentUIStatus();
        }
        ShowAnimation(std::make_unique<TableAnimationHintCard>(kTagHint, index, std::move(from),
                                                               fadeIn, fadeOut, kHintCardDuration),
                      false);
        return;
    }
}

// ---- fake card views ----

void SolitaireTableCanvas::ShowFakeCard(const Pile& pile, int length, bool bNew) {
    if (bNew) {
        m_fakeCards.ShowNew(*m_goHintPile, length, [this] {
            CardUI* fake = CardUI::Create(m_goHintPile->pileBaseUI());
            fake->shadeUntouchable = false;
            return fake;
        });
    }
    m_fakeCards.CopyTop(pile, length, [this](const Card& card) { return GetCardUI(card.index()); });
}

void SolitaireTableCanvas::ClearFakeCards() {
    m_fakeCards.Clear(*m_goHintPile);
}

// ---- the dimming mask ----

void SolitaireTableCanvas::SwitchLight(bool on, float duration, ActionVoid<> finishedCallback) {
    SwitchDimmingMask(m_imageNLFakeMaskLight.get(), on, duration, std::move(finishedCallback));
}

}  // namespace CardGame::Solitaire
