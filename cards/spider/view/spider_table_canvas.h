#pragma once

#include <any>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cards/setting.h"
#include "cards/spider/round.h"
#include "cards/spider/table.h"
#include "cards/spider/view/animations/animation_keeper.h"
#include "cards/spider/view/animations/animation_timer.h"
#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/fake_card_pool.h"
#include "cards/spider/view/spider_guide_hint.h"
#include "cards/spider/view/spider_piles.h"
#include "cards/spider/view/view_parts.h"
#include "cards/themes/themes.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace CardGame::Spider {

// The Spider table screen: the 104 card views and the pile views of every region, rebuilt from
// the bound round, with one table animation at a time and the hints and first-game tutorial.
class SpiderTableCanvas final : public engine::Component {
public:
    // Element placement of one hand: every element is put under the container.
    struct HandModeCell {
        engine::Ref<engine::Transform> container;
        std::vector<engine::Ref<engine::Transform>> elements;
    };
    using PlayExternalAnimation = std::function<bool(const std::string& tag, ActionVoid<> finished,
                                                     const std::vector<std::any>& otherInfo)>;
    using StopExternalAnimation = std::function<void(const std::string& tag)>;

    // The table under `parent`, filling it.
    static SpiderTableCanvas* Create(engine::Transform* parent);

    Round* gameRound() const { return m_gameRound; }
    // Binds a round, which must outlive the binding: card view i shows table card i.
    void SetGameRound(Round* round);

    // Rebuilds every pile view from the model; nothing without a round.
    void Reload();

    // Tableau, Hand and Collection: view `pileIndex` of that kind; Hint, Animation and
    // DealCards: their single view whatever the index; null otherwise.
    PileUI* GetPileUI(SpiderRegion::Type type, int pileIndex) const;
    CardUI* GetCardUI(int cardIndex) const;
    engine::Transform* transContainer() const { return m_transContainer.get(); }

    // Shows or hides every card view and pile area.
    void ShowAll();
    void HideAll();

    // Redraws what a theme change touches.
    void ReloadTheme(Theme::Type type);
    // Hand re-places the elements; card size redraws the cards and lays the columns out again.
    void ReloadSetting(Setting::Type type);
    // Puts the elements of the current hand's cells under their containers.
    void RefreshHandLayout();

    // Canvas units per screen pixel for the drag handles, from the screen's size and the
    // reference resolution.
    static float DragPixelScale(float width, float height, engine::Vector2 reference);

    // ---- input ----
    void OnCardDidClicked(CardUI* cardUI);
    void OnCardWillDraged(CardUI* cardUI);
    void OnCardDidDraged(CardUI* cardUI);
    void OnPileDidClicked(PileUI* pileUI);
    bool isCardDragging() const { return m_iscardDragging; }
    void RevertCardToOriginalPile(CardUI* cardUI, bool bDrag);

    // ---- the animation slot ----
    // Shows all cards, arms the tutorial and unfolds the table after 0.2 s: dealt when
    // `animated`, else rebuilt as stored.
    void ShowGame(bool animated);
    void HideGame();
    void Undo();
    void AutoComplete();
    // Refused while a wand use is under way (from its effect to the end of its collection);
    // input that would change the round waits for it as well.
    void Magic(EMagicPosition position);
    bool isWandRunning() const { return m_wandAnimation != nullptr; }
    void EndGame();
    void TestWinDirectly();
    void CancelCurrentAnimation(bool bCancelGuideHint);
    // Cancels the animation in the slot only when its tag is `tag`.
    bool CancelSpecifiedAnimation(const std::string& tag);
    TableAnimation* tableAnimation() const { return m_tableAnimation; }
    // 0 without a round, 1 once won, else an eighth per full collection pile.
    float collectionPlan() const;
    // Fades the dimming mask out (`on`) or in; `finished` only after a timed change.
    void SwitchLight(bool on, float duration, ActionVoid<> finished);
    engine::Image* maskLight() const { return m_imageNLFakeMaskLight.get(); }

    void ShowAnimation(TableAnimationPtr animation, bool cancelCurrent);
    void DoRealCardUIStatusChangedAnimation(float duration, const std::string& tag = {},
                                            bool bDrag = false);
    // Records every card view's status, rebuilds the views and saves their new statuses.
    void RefreshCardStatus();

    // ---- hints and the first-game tutorial ----
    void Hint();
    bool DoHintAnimation(int index);
    void AutoHint();
    void HideAutoHint();
    void ShowFakeCard(const Pile& pile, int length, bool bNew);
    void ClearFakeCards();
    const std::vector<engine::Ref<CardUI>>& usedFakeCardUIs() const { return m_fakeCards.shown(); }
    const std::vector<engine::Ref<CardUI>>& unusedFakeCardUIs() const {
        return m_fakeCards.spare();
    }
    void GuideHint();
    void ShowGameTriggerGuide();
    void CancelGuideHint(bool forceClose);
    engine::GameObject* autoHintFrame() const;
    SpiderGuideHint* guideHint() const { return m_goGuideHint.get(); }

    // ---- events for the game shell ----
    MulticastAction<> moveCallback;
    MulticastAction<> invalidOperationCallback;
    MulticastAction<int, int, UserSolutionType> hintStepCallback;
    MulticastAction<> hintStopCallback;
    MulticastAction<Card*, Card*, UserSolutionType> guideHintShowCallback;
    MulticastAction<> guideHintStopCallback;
    MulticastAction<> guideHIntResetCall;
    MulticastAction<const std::string&> animationStartCallback;
    MulticastAction<const std::string&> animationFinishedCallback;
    PlayExternalAnimation playExternalAnimationDelegate;
    StopExternalAnimation stopExternalAnimationDelegate;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Sizes the top strip and the tableau area and places the two ends of the top strip; in
    // landscape the strip spans the screen and the columns fill its middle.
    void SetTableCanvasSize();
    // Lays the table out again for the screen as it is now, and rescales the drag handles.
    void OnOrientationChanged(bool isPortrait);
    // The hand cells of the current orientation: the stock on the hand's side, the
    // foundations on the other.
    void BuildHandCells();
    // Fans the piles of the stock and foundation groups away from the screen's edge.
    void ArrangeGroups();
    // The card scale of the game defines for the screen: from its width, and in landscape no
    // more than lets the columns and both side strips fit.
    void ApplyScreenCardScale() const;
    void AddCards(PileUI& view, const Pile& pile, bool movable);
    SpiderTableauPile* TableauViewOf(const Pile* pile) const;
    // Input counts only with a round that is not completing itself.
    bool AcceptsInput() const;
    // Card views first, then the areas of collection, tableau, stock, hint, animation and
    // deal piles.
    void SetAllShown(bool shown);
    // Collection, tableau and stock views, then the hint, animation and deal views.
    std::vector<PileUI*> AllPileViews() const;

    // Adds every card view's current status to the recorded list.
    void RecordCardStatuses();
    // Saves every card view's current status as its real one.
    void SaveCardStatuses();
    // The slot and the completion dispatch.
    void OnAnimationCompleteProcess(TableAnimation* animation, const std::string& tag);
    void CancelProcess(TableAnimation& animation);
    // Plays the move the round has just applied, with the run it completed if any.
    void MoveAndCollect();
    void HandAndCollect();
    void CheckAutoCompleteAndWin();
    void MagicCollect();
    // Stops a running wand and completes it in the round without its animations.
    void FinishWandAtOnce();
    void DonWinAnimation();
    void UnfoldCards(bool animated);
    void DoRealCardOperationErrorAnimation(CardUI* cardUI, float duration);
    std::vector<CardUI*> GetCardUIs(const Step& step, bool flips) const;

    // Hints and tutorial.
    void OnHintFinished(TableAnimation* animation);
    // Shows the tutorial step once the table and the control bar are both ready.
    void TriggerGuide();
    void PerformOneHintStepAnimation();
    // Sizes and places a frame over the top `count` cards of `source`.
    void PlaceHintFrame(engine::RectTransform& frame, const Pile& source, int count);

    Round* m_gameRound = nullptr;
    engine::Ref<engine::RectTransform> m_topAreaRect;
    engine::Ref<engine::RectTransform> m_bottomAreaRect;
    engine::Ref<engine::RectTransform> m_topLeftRect;
    engine::Ref<engine::RectTransform> m_topRightRect;
    engine::Ref<engine::RectTransform> m_topDealLeftRect;
    engine::Ref<engine::RectTransform> m_topDealRightRect;
    engine::Ref<engine::Transform> m_tfEffectContainer;
    engine::Ref<engine::Image> m_imageNLFakeMaskLight;
    engine::Ref<engine::Transform> m_transContainer;
    std::array<engine::Ref<SpiderTableauPile>, Tableau::kPileCount> m_goTableauPiles;
    std::array<engine::Ref<SpiderCollectionPile>, Collection::kPileCount> m_goCollectionPiles;
    std::array<engine::Ref<SpiderHandPile>, Hand::kPileCount> m_goHandPile;
    engine::Ref<SpiderHintPile> m_goHintPile;
    engine::Ref<SpiderAnimationPile> m_goAnimationPile;
    engine::Ref<SpiderDealCardsPile> m_goDealCardsPile;
    std::vector<HandModeCell> m_leftHandLayoutGroups;
    std::vector<HandModeCell> m_rightHandLayoutGroups;
    engine::Ref<engine::GameObject> m_goAutoHint;
    engine::Ref<SpiderGuideHint> m_goGuideHint;
    // The elements the hand cells move: the foundations, and the stock with its deal spot.
    engine::Ref<engine::RectTransform> m_collectionGroup;
    engine::Ref<engine::RectTransform> m_stockGroup;
    engine::Ref<engine::CanvasScaler> m_canvasScaler;
    engine::Vector2 m_defaultCanvasReferenceResolution{1080, 1920};
    bool m_isPortrait = true;
    OrientationSubscription m_orientation;

    std::vector<engine::Ref<CardUI>> m_realCardUIs;
    engine::Ref<PileUI> m_dragPile;
    bool m_iscardDragging = false;
    bool m_shownGame = false;
    bool m_shownBar = false;
    std::vector<CardUI::Status> m_realCardUIStatus;
    FakeCardPool m_fakeCards;

    // The animation in the slot, or null; started animations are kept until they finish or
    // are cancelled, then destroyed on the next frame.
    TableAnimation* m_tableAnimation = nullptr;
    // The running wand's animation (its effect, then its collection), or null. Other starts do
    // not cancel it; only hiding the game does.
    TableAnimation* m_wandAnimation = nullptr;
    AnimationKeeper<TableAnimation> m_animations;
    AnimationTimer m_unfoldTimer;
};

}  // namespace CardGame::Spider
