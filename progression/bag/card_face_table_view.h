#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "cards/card.h"
#include "cards/spider/view/card_ui.h"
#include "data/theme/theme_item.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/views/table_view.h"

// One row of the card-face showcase: four sample cards of an owned face, a lock on the faces
// still for sale, and the price of the one face that can be bought next.
class BagCardFaceCell final : public UITableViewCell {
public:
    static constexpr float kWidth = 900;
    static constexpr float kHeight = 280;
    static constexpr float kBuyableHeight = 400;
    static constexpr int kSampleCount = 4;

    // (row, whether the price button was tapped)
    using OnClickItem = std::function<void(int, bool)>;

    engine::Ref<engine::Button> m_mainButton;
    engine::Ref<engine::GameObject> m_lockObj;
    engine::Ref<engine::GameObject> m_goSelectP;
    engine::Ref<engine::Image> m_goSelect;
    engine::Ref<engine::GameObject> m_newTagObj;
    engine::Ref<engine::Button> m_priceButton;
    engine::Ref<engine::Button> m_buttonMinute;
    engine::Ref<engine::Text> m_priceText;
    engine::Ref<engine::RectTransform> m_rtCell;
    // The places of the four sample cards; the card views are made in them.
    std::vector<engine::Ref<engine::RectTransform>> m_goCardUI;
    engine::Ref<engine::CanvasGroup> m_lockCanvas;

    ThemeItemCardFace* themeItem = nullptr;

    void RefreshData(ThemeItemCardFace* item, int row, OnClickItem callback);
    // The bought row reveals its cards; the next row grows and shows its price; every other
    // row's selection fades out.
    void PlayDisplayAni();
    void PlayHideAni();
    void PlayCheckHideAni();

    const std::vector<engine::Ref<CardGame::CardUI>>& cardViews() const { return m_cardViews; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    void DrawSamples();
    void SetCardTurn(float angle, bool shown);
    engine::Routine DisplayRoutine();
    engine::Routine HideRoutine();

    engine::Ref<engine::CanvasGroup> m_buttonMInuteCanvas;
    engine::Ref<engine::CanvasGroup> m_buttonPriceCanvas;
    OnClickItem m_onClickItem;
    std::vector<engine::Ref<CardGame::CardUI>> m_cardViews;
    // Queen of diamonds, jack of clubs, king of hearts, ace of spades.
    std::array<CardGame::Card, kSampleCount> m_samples{
        CardGame::Card(CardGame::Card::Diamond, CardGame::Card::VQ),
        CardGame::Card(CardGame::Card::Club, CardGame::Card::VJ),
        CardGame::Card(CardGame::Card::Heart, CardGame::Card::VK),
        CardGame::Card(CardGame::Card::Spade, CardGame::Card::VA)};
};

// The card-face page of both bags: a table with one row per card face. Buys the face at the
// unlocking index, selects owned faces and opens a face's 52 cards.
class CardFaceTableView final : public engine::Component,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
public:
    static constexpr float kBuyAnimationSeconds = 0.85f;

    engine::Ref<engine::Button> m_skipButton;
    engine::Ref<BagCardFaceCell> m_cellTemplate;
    engine::Ref<UITableView> m_tableView;

    bool isBuyAni() const { return m_isBuyAni; }
    bool skipBuyAni() const { return m_skipBuyAni; }
    std::vector<ThemeItemCardFace>* cardFaces() const { return m_themeItemCardFace; }

    void OnClickedItem(int row, bool isBuy);

    std::uint32_t NumberOfCells(UITableView& tableview) override;
    UITableViewCell* CellForIndex(UITableView& tableview, int index) override;
    float HeightForIndex(UITableView& tableview, int index) override;
    void OnScrollChanged(engine::Vector2 /*pos*/) override {}

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;

private:
    ThemeItemCardFace* FaceAt(int row) const;
    void SetScrolling(bool vertical);

    bool m_isBuyAni = false;
    bool m_skipBuyAni = false;
    std::vector<ThemeItemCardFace>* m_themeItemCardFace = nullptr;
};
