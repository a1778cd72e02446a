#pragma once

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/actions.h"
#include "cards/spider/view/animations/animation_timer.h"
#include "cards/spider/view/animations/win_clip_playback.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/pile_ui.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "framework/log.h"

namespace CardGame {

// Table animations whose steps are the same for every card game. `Base` is the game's table
// animation base (a CardAnimation with DoAnimation(Table*, finished) and Cancel); `Table` is
// its table view, which carries the external-animation delegates.

// An animation the table does not own: the table's owner plays it through the table's
// external-animation delegates and reports its end.
template <class Base, class Table>
class ExternalTableAnimation : public Base {
public:
    ExternalTableAnimation(std::string tag, std::vector<std::any> otherInfo)
        : Base(std::move(tag)), m_otherInfo(std::move(otherInfo)) {}

    // Finishes at once when nobody plays it.
    void DoAnimation(Table* tableUI, ActionVoid<> finishedAction) override {
        m_tableUI = tableUI;
        // The owner may report the end late; by then this animation may be gone.
        ActionVoid<> finished = this->WhileAlive([finishedAction] {
            if (finishedAction) {
                finishedAction();
            }
        });
        const auto& play = tableUI->playExternalAnimationDelegate;
        if (play && play(this->tag(), finished, m_otherInfo)) {
            return;
        }
        finished();
    }

    void Cancel() override {
        if (m_tableUI == nullptr) {
            return;
        }
        if (m_tableUI->stopExternalAnimationDelegate) {
            m_tableUI->stopExternalAnimationDelegate(this->tag());
        } else {
            m_otherInfo.clear();
        }
        m_tableUI = nullptr;
    }

    const std::vector<std::any>& otherInfo() const { return m_otherInfo; }

private:
    std::vector<std::any> m_otherInfo;
    Table* m_tableUI = nullptr;
};

// The win clip of the win-animation theme in use, played by the table's animator in place of
// its "SolitaireDefault" clip. Cancelling it reports it finished.
template <class Base, class Table>
class WinClipTableAnimation : public Base {
public:
    WinClipTableAnimation(std::string tag, std::shared_ptr<engine::AnimationClip> animationClip)
        : Base(std::move(tag)), m_animationClip(std::move(animationClip)) {}

    // Finishes 0.31 s after the clip's end; the win sound comes after 0.45 s.
    void DoAnimation(Table* tableUI, ActionVoid<> finishedAction) override {
        DebugUtil::Log("TableAnimationWin.DoAnimation");
        m_playback.Play(tableUI != nullptr ? tableUI->gameObject() : nullptr, m_animationClip,
                        std::move(finishedAction));
    }

    // Stops the clip and raises the finished action when it has not come yet.
    void Cancel() override {
        DebugUtil::Log("TableAnimationWin.Cancel");
        m_playback.Stop();
    }

private:
    std::shared_ptr<engine::AnimationClip> m_animationClip;
    WinClipPlayback m_playback;
};

// Moves every card view of the table from its captured status (looked up by the base's
// StatusOf) to its real one, at the speed setting, after any change of the model. Finishes
// `arrivalTail` seconds after all `cardCount` views have arrived (at once for 0), and at once
// when a card view has no card.
template <class Base, class Table>
class StatusChangeTableAnimation : public Base {
public:
    StatusChangeTableAnimation(std::string tag, std::vector<CardUI::Status> uiStatusFrom,
                               float duration, int cardCount, float arrivalTail)
        : Base(std::move(tag)),
          m_animationDuration(duration),
          m_uiStatusFrom(std::move(uiStatusFrom)),
          m_cardCount(cardCount),
          m_arrivalTail(arrivalTail) {}

    void DoAnimation(Table* tableUI, ActionVoid<> finishedAction) override {
        const float duration = Base::ScaledBySpeed(m_animationDuration);
        for (int i = 0; i < m_cardCount; ++i) {
            const CardUI* view = tableUI->GetCardUI(i);
            if (view == nullptr || view->cardInfo == nullptr) {
                if (finishedAction) {
                    finishedAction();
                }
                return;
            }
        }
        m_cardFinishedCount = 0;
        m_tableUI = tableUI;
        m_finishedAction = std::move(finishedAction);
        m_cardUIs = MovedCardUIs(*tableUI);
        // A copy: a card view may answer at once.
        const std::vector<engine::Ref<CardUI>> views = m_cardUIs;
        for (const auto& ref : views) {
            CardUI* view = ref.get();
            const CardUI::Status* from =
                view != nullptr ? Base::StatusOf(m_uiStatusFrom, *view) : nullptr;
            if (from == nullptr) {
                OnCardArrived();
                continue;
            }
            view->DoChangeUIStatusAnimation(*from, tableUI->transContainer(), duration,
                                            this->WhileAlive([this](CardUI*) { OnCardArrived(); }),
                                            0);
        }
    }

    // Every card view stays where it is; the finished action never comes.
    void Cancel() override {
        if (m_tableUI == nullptr) {
            return;
        }
        m_timer.Cancel();
        Base::StopWhereTheyAre(m_cardUIs);
        m_cardUIs.clear();
        m_tableUI = nullptr;
        m_uiStatusFrom.clear();
        m_finishedAction = nullptr;
    }

protected:
    // The card views that move, each once.
    virtual std::vector<engine::Ref<CardUI>> MovedCardUIs(const Table& tableUI) const = 0;

private:
    void OnCardArrived() {
        ++m_cardFinishedCount;
        if (m_cardFinishedCount != m_cardCount) {
            return;
        }
        if (m_arrivalTail > 0) {
            m_timer.Post(this->WhileAlive([this] { Base::RaiseOnce(m_finishedAction); }),
                         m_arrivalTail);
        } else {
            Base::RaiseOnce(m_finishedAction);
        }
    }

    Table* m_tableUI = nullptr;
    AnimationTimer m_timer;
    float m_animationDuration;
    std::vector<CardUI::Status> m_uiStatusFrom;
    int m_cardCount;
    float m_arrivalTail;
    int m_cardFinishedCount = 0;
    ActionVoid<> m_finishedAction;
    std::vector<engine::Ref<CardUI>> m_cardUIs;
};

// A suggested card move: the fake card views of the table's hint pile (region `kHintPile`)
// glide from the captured statuses, by position in the hint pile, to where they lie, then
// fade. Dims the table at the start when asked, and lights it `lightAfterGlide` seconds after
// the glide when asked.
template <class Base, class Table, auto kHintPile>
class HintCardTableAnimation : public Base {
public:
    HintCardTableAnimation(std::string tag, int hintStep, std::vector<CardUI::Status> uiStatusFrom,
                           bool tableFadeIn, bool tableFadeOut, float duration,
                           float lightAfterGlide)
        : Base(std::move(tag)),
          m_animationDuration(duration),
          m_uiStatusFrom(std::move(uiStatusFrom)),
          m_hintStep(hintStep),
          m_tableFadeIn(tableFadeIn),
          m_tableFadeOut(tableFadeOut),
          m_lightAfterGlide(lightAfterGlide) {}

    int hintStep() const { return m_hintStep; }

    // Glides for the duration, fades for 0.2 s and finishes 0.3 s later (at once when the hint
    // pile holds no fake card).
    void DoAnimation(Table* tableUI, ActionVoid<> finishedAction) override {
        m_tableUI = tableUI;
        const float duration = m_animationDuration;
        if (const PileUI* hintPile = tableUI->GetPileUI(kHintPile, 0)) {
            Base::GlideFrom(*hintPile, m_uiStatusFrom, tableUI->transContainer(), duration);
        }
        if (m_tableFadeIn) {
            tableUI->SwitchLight(false, kLightFade, nullptr);
        }
        if (m_tableFadeOut) {
            m_turnOffLightTimer.Post([tableUI] { tableUI->SwitchLight(true, kLightFade, nullptr); },
                                     duration + m_lightAfterGlide);
        }
        m_finishedAction = std::move(finishedAction);
        m_callbackTimer.Post(this->WhileAlive([this] { FadeOut(); }), duration);
    }

    // Clears the fake cards and lights the table at once.
    void Cancel() override {
        if (m_tableUI == nullptr) {
            return;
        }
        m_callbackTimer.Cancel();
        m_turnOffLightTimer.Cancel();
        if (const PileUI* hintPile = m_tableUI->GetPileUI(kHintPile, 0)) {
            const std::vector<engine::Ref<CardUI>> fakes = hintPile->cardUIs();
            for (const auto& fake : fakes) {
                if (fake != nullptr && fake->gameObject()->activeSelf()) {
                    fake->CancelAnimation(true);
                }
            }
        }
        m_tableUI->ClearFakeCards();
        m_tableUI->SwitchLight(true, 0, nullptr);
        m_tableUI = nullptr;
        m_uiStatusFrom.clear();
        m_finishedAction = nullptr;
    }

private:
    static constexpr float kLightFade = 0.2f;
    static constexpr float kFakeFade = 0.2f;

    void FadeOut() {
        const PileUI* hintPile =
            m_tableUI != nullptr ? m_tableUI->GetPileUI(kHintPile, 0) : nullptr;
        if (hintPile == nullptr) {
            return;
        }
        // A copy: the first fade's end clears the fake cards.
        const std::vector<engine::Ref<CardUI>> fakes = hintPile->cardUIs();
        Base::FadeAway(fakes, kFakeFade, this->WhileAlive([this] {
            if (m_tableUI != nullptr) {
                m_tableUI->ClearFakeCards();
            }
            Base::RaiseOnce(m_finishedAction);
        }));
        if (fakes.empty()) {
            Base::RaiseOnce(m_finishedAction);
        }
    }

    Table* m_tableUI = nullptr;
    AnimationTimer m_callbackTimer;
    AnimationTimer m_turnOffLightTimer;
    float m_animationDuration;
    std::vector<CardUI::Status> m_uiStatusFrom;
    int m_hintStep;
    bool m_tableFadeIn;
    bool m_tableFadeOut;
    float m_lightAfterGlide;
    ActionVoid<> m_finishedAction;
};

}  // namespace CardGame
