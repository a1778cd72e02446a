#pragma once

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/actions.h"
#include "cards/setting.h"
#include "cards/spider/view/animations/animation_keeper.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/fake_card_pool.h"
#include "cards/spider/view/pile_ui.h"
#include "cards/themes/theme_assets.h"
#include "cards/themes/themes.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "klondike/round.h"
#include "klondike/view/animations/table_animation.h"
#include "klondike/view/solitaire_piles.h"

namespace CardGame::Solitaire {

// The Klondike table screen: the 52 card views laid into the pile views from the bound round,
// a portrait and a landscape arrangement of the piles for either hand, and one table animation
// at a time. The round belongs to the owner.
class SolitaireTableCanvas final : public engine::Component {
public:
    // Elements of one hand that belong under one container, in order.
    struct HandModeCell {
        engine::Ref<engine::Transform> container;
        std::vector<engine::Ref<engine::Transform>> elements;
    };
    using PlayExternalAnimation =
        ActionTemplate<bool, const std::string&, ActionVoid<>, const std::vector<std::any>&>;
    using StopExternalAnimation = ActionVoid<const std::string&>;

    static constexpr int kCardCount = Table::kCardCount;

    // The table screen under `parent`, filling it, with its card views made and unbound.
    static SolitaireTableCanvas* Create(engine::Transform* parent);

    Round* gameRound() const { return m_gameRound; }
    // Binds card view i to card i and the pile views to their piles; nothing moves. Null
    // unbinds every view, so none reads the old round's cards once it is freed.
    void SetGameRound(Round* round);

    // Lays every card view into the pile view whose pile holds its card; without a round all
    // of them go to the hand, in index order.
    void Reload(bool keepOldPosition);
    void ReloadTheme(Theme::Type type);
    void ReloadSetting(Setting::Type type);

    CardUI* GetCardUI(int cardIndex) const;
    // Tableau and Foundation: view `pileIndex`; Hand, Waste, Animation and Hint: their single
    // view; null for Shuffle or an index out of range.
    PileUI* GetPileUI(SolitaireRegion::Type type, int pileIndex) const;
    engine::Transform* transContainer() const { return m_transContainer.get(); }
    // The rectangle on the screen: from its bottom-left corner, of its size.
    static engine::Rect RectTransToScreenPos(const engine::RectTransform& rect);

    // ---- the animation slot ----
    void ShowAnimation(TableAnimationPtr animation, bool cancelCurrent);
    void CancelCurrentAnimation();
    // Cancels the running animation only when it carries `tag`.
    bool CancelSpecifiedAnimation(const std::string& tag);
    TableAnimation* tableAnimation() const { return m_tableAnimation; }
    // Moves every card view from where it is to where the model, or the fold, puts it.
    void DoRealCardUIStatusChangedAnimation(float duration, const std::string& specialTag = {},
                                            bool forceFold = false);

    // ---- play ----
    // Folds every card into the hand, then deals the bound round.
    void ShowGame(bool animated);
    void HideGame();
    void Undo();
    void Shuffle();
    void Magic();
    void AutoComplete();
    // Stops the round and drops it; every card flies face down into the hand.
    void EndGame();
    // Developer action: the round is won at once and the win animation follows.
    void TestWinDirectly();

    void OnCardDidClicked(CardUI* card);
    void OnCardWillDraged(CardUI* card);
    void OnCardDidDraged(CardUI* card);
    void OnPileDidClicked(PileUI* pile);

    // ---- hints ----
    void Hint();
    void DoHintAnimation(int index);
    // Shows copies of the top `length` cards of `pile`; `bNew` first takes a fresh set.
    void ShowFakeCard(const Pile& pile, int length, bool bNew);
    void ClearFakeCards();
    // Fades the dimming mask out (`on`) or in; the callback only after a timed switch.
    void SwitchLight(bool on, float duration, ActionVoid<> finishedCallback);
    const std::vector<engine::Ref<CardUI>>& usedFakeCardUIs() const { return m_fakeCards.shown(); }
    const std::vector<engine::Ref<CardUI>>& unusedFakeCardUIs() const {
        return m_fakeCards.spare();
    }
    engine::Image* maskLight() const { return m_imageNLFakeMaskLight.get(); }
    // Takes the mask away (or gives one), as a screen without one would have it.
    void SetMaskLight(engine::Image* mask) { m_imageNLFakeMaskLight = mask; }

    // ---- screen ----
    bool isPortrait() const { return m_isPortrait; }
    engine::Image* background() const { return m_imageBackground.get(); }
    engine::Transform* effectContainer() const { return m_tfEffectContainer.get(); }
    engine::GameObject* portraitLayout() const { return m_goPortraitLayout.get(); }
    engine::GameObject* landscapeLayout() const { return m_goLandscapeLayout.get(); }
    // The card scale that fits seven columns and the top row (or the side strips) on a
    // canvas of this size.
    static float FitCardScale(engine::Vector2 canvasSize);

    // ---- events for the owner ----
    MulticastAction<> moveCallback;
    MulticastAction<> invalidOperationCallback;
    PlayExternalAnimation playExternalAnimationDelegate;
    StopExternalAnimation stopExternalAnimationDelegate;
    ActionVoid<TableAnimation*> animationFinishedCallback;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckOrientation(bool force);
    // Sizes and places the slots and pile views of both arrangements for the canvas's size.
    void ApplyLayout();
    void ApplyHandLayout();
    void ScaleBackground(engine::Vector2 effective);
    void BindRound();
    void UnbindCards();
    void AddCards(PileUI& view, const Pile& pile, bool draggable);
    void ClearAllPileViews();
    void ForceFold();
    void ShowAllCardsAndPiles();
    void HideAllCardsAndPiles();
    std::vector<PileUI*> AreaPileViews() const;

    // Play flow.
    void OnAnimationCompleteProcess(TableAnimation* animation);
    void CheckAutoCompleteAndWin();
    void UnfoldCards();
    void DonWinAnimation();
    void DoMagicExternalAnimation();
    void DoRealCardOperationErrorAnimation(const UserStep& step, float duration);
    void DoDragEndAnimation(CardUI* card, std::unique_ptr<UserStep> step);
    void RevertCardToOriginalPile(CardUI* card);
    void PlayCollectionEffect(const Step& step);
    void Collected(const Step& step);
    void PlayAutoCompleteFeedback();
    // The dragged card view and the views above it in its tableau view.
    std::vector<CardUI*> DragChain(CardUI* card) const;

    // Screen references.
    engine::Ref<engine::Image> m_imageBackground;
    engine::Ref<engine::Transform> m_tfEffectContainer;
    engine::Ref<engine::Image> m_imageNLFakeMaskLight;
    engine::Ref<engine::Transform> m_transContainer;
    engine::Ref<engine::GameObject> m_goPortraitLayout;
    engine::Ref<engine::RectTransform> m_goPortraitTableau;
    engine::Ref<engine::RectTransform> m_goPortraitFoundation;
    engine::Ref<engine::RectTransform> m_goPortraitWaste;
    engine::Ref<engine::RectTransform> m_goPortraitHand;
    engine::Ref<engine::GameObject> m_goLandscapeLayout;
    engine::Ref<engine::RectTransform> m_goLandscapeTableau;
    engine::Ref<engine::RectTransform> m_goLandscapeFoundation;
    engine::Ref<engine::RectTransform> m_goLandscapeWaste;
    engine::Ref<engine::RectTransform> m_goLandscapeHand;
    // The two ends of the top row (portrait) and the two side strips (landscape).
    std::array<engine::Ref<engine::RectTransform>, 2> m_portraitEnds;
    std::array<engine::Ref<engine::RectTransform>, 2> m_landscapeSides;
    std::array<engine::Ref<SolitaireTableauPile>, Tableau::kPileCount> m_goTableauPiles;
    std::array<engine::Ref<SolitaireFoundationPile>, Foundation::kPileCount> m_goFoundationPiles;
    engine::Ref<SolitaireWastePile> m_goWastePile;
    engine::Ref<SolitaireHandPile> m_goHandPile;
    engine::Ref<SolitaireHintPile> m_goHintPile;
    engine::Ref<SolitaireAnimationPile> m_goAnimationPile;
    std::vector<HandModeCell> m_leftHandLayoutGroups;
    std::vector<HandModeCell> m_rightHandLayoutGroups;
    Picture m_backgroundPicture;

    // Runtime.
    Round* m_gameRound = nullptr;
    engine::Ref<engine::CanvasScaler> m_canvasScaler;
    engine::Vector2 m_defaultCanvasReferenceResolution{1080, 1920};
    bool m_isPortrait = true;
    engine::Vector2 m_layoutSize;
    std::vector<engine::Ref<CardUI>> m_realCardUIs;
    std::vector<CardUI::Status> m_realCardUIStatus;
    FakeCardPool m_fakeCards;
    int m_collectionSoundCombo = 0;
    // Set while the component is destroyed: ended animations start nothing more.
    bool m_destroying = false;

    // The animation in the slot, or null. Started animations are kept until they end or are
    // cancelled, then destroyed on the next frame, never inside their own callbacks.
    TableAnimation* m_tableAnimation = nullptr;
    AnimationKeeper<TableAnimation> m_animations;
};

}  // namespace CardGame::Solitaire
