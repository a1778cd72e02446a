#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/defines/game_defines.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "tests/cards/spider/table_builder.h"
#include "tests/cards/spider/view/view_fixture.h"

namespace CardGame::Spider {
namespace {

using Type = SpiderRegion::Type;
using engine::Vector2;

constexpr Vector2 kPortrait{1080, 1920};
constexpr Vector2 kLandscape{1920, 1080};

// The table on a screen that can turn.
class TableScreenTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        engine::Screen::SetSize(540, 960);
        AdaptMgr::S();
    }

    // Starts the table on a fresh deal.
    void StartTable() {
        m_canvas = SpiderTableCanvas::Create(root());
        ASSERT_TRUE(m_round.InitByDatas(testing::IdentityDeal(), GameMode::TwoSuit));
        m_canvas->SetGameRound(&m_round);
        Step(0.01);
        m_canvas->Reload();
    }

    void Turn(bool portrait) {
        root()->SetSizeDelta(portrait ? kPortrait : kLandscape);
        if (m_screen != nullptr) {
            m_screen->SetSizeDelta(portrait ? kPortrait : kLandscape);
        }
        engine::Screen::SetSize(portrait ? 540 : 960, portrait ? 960 : 540);
        AdaptMgr::S()->CheckOrientation(false);
    }

    // The screen canvas the game defines measure, when there is one.
    engine::RectTransform* m_screen = nullptr;
    Round m_round;
    SpiderTableCanvas* m_canvas = nullptr;
};

class TableLayoutTest : public TableScreenTest {
protected:
    void SetUp() override {
        TableScreenTest::SetUp();
        StartTable();
    }

    // The centre of a rectangle in the root's units (the root lies at the origin).
    static Vector2 Centre(const engine::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    static engine::Rect Bounds(const engine::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x,
                corners[2].y - corners[0].y};
    }

    // Every card view lies wholly on the root's rectangle.
    void ExpectCardsOnScreen() const {
        const Vector2 size = root()->sizeDelta();
        for (int id = 0; id < Table::kCardCount; ++id) {
            const engine::Rect card = Bounds(*m_canvas->GetCardUI(id)->rectTransform());
            EXPECT_GE(card.x, -size.x / 2 - 0.5f) << id;
            EXPECT_LE(card.x + card.width, size.x / 2 + 0.5f) << id;
            EXPECT_GE(card.y, -size.y / 2 - 0.5f) << id;
            EXPECT_LE(card.y + card.height, size.y / 2 + 0.5f) << id;
        }
    }

    // The last stock pile to deal lies at the edge.
    float StockX() const { return Centre(*m_canvas->GetPileUI(Type::Hand, 4)->rectTransform()).x; }
    float FoundationX() const {
        return Centre(*m_canvas->GetPileUI(Type::Collection, 0)->rectTransform()).x;
    }
};

TEST_F(TableLayoutTest, StockSitsOnTheSideOfThePlayersHand) {
    ASSERT_EQ(DataMgr::S().settings().hand, Setting::Hand::Right);
    EXPECT_GT(StockX(), 400);
    EXPECT_LT(FoundationX(), -400);
    const PileUI* stock = m_canvas->GetPileUI(Type::Hand, 4);
    const engine::Transform* rightEnd = stock->transform()->parent()->parent();

    // The change of setting re-parents at once, without waiting for a frame.
    DataMgr::S().settings().hand = Setting::Hand::Left;
    m_canvas->ReloadSetting(Setting::Type::Hand);
    EXPECT_LT(StockX(), -400);
    EXPECT_GT(FoundationX(), 400);
    EXPECT_EQ(m_canvas->GetPileUI(Type::Collection, 0)->transform()->parent()->parent(), rightEnd);
    // The piles fan away from the edge they sit at, so both groups stay on the screen.
    EXPECT_GT(Centre(*m_canvas->GetPileUI(Type::Hand, 0)->rectTransform()).x, StockX());
    EXPECT_LT(Centre(*m_canvas->GetPileUI(Type::Collection, 7)->rectTransform()).x, FoundationX());
    m_canvas->Reload();
    ExpectCardsOnScreen();

    DataMgr::S().settings().hand = Setting::Hand::Right;
    m_canvas->ReloadSetting(Setting::Type::Hand);
    EXPECT_GT(StockX(), 400);
}

TEST_F(TableLayoutTest, TurningTheScreenLaysTheTableOutAgain) {
    const auto columnTop = [&](int i) {
        const auto* column = static_cast<SpiderTableauPile*>(m_canvas->GetPileUI(Type::Tableau, i));
        return Bounds(*column->rectTransform());
    };
    // Portrait: the columns span the width below the top strip.
    EXPECT_NEAR(columnTop(0).x, -540, 0.5f);
    EXPECT_LT(columnTop(0).y + columnTop(0).height, 960 - 150);
    ExpectCardsOnScreen();

    Turn(false);
    // Drags move cards by canvas units of the landscape reference: 1920 / 960 pixels.
    EXPECT_FLOAT_EQ(MovableButton::kPixelScale, 2);
    // Landscape: the columns reach the top, between the foundations on the left and the
    // stock at the bottom right.
    const engine::Rect first = columnTop(0);
    const engine::Rect last = columnTop(9);
    EXPECT_GT(first.y + first.height, 540 - 20);
    EXPECT_LT(FoundationX(), first.x);
    EXPECT_GT(StockX(), last.x + last.width);
    EXPECT_LT(Centre(*m_canvas->GetPileUI(Type::Hand, 4)->rectTransform()).y, 0);
    EXPECT_GT(Centre(*m_canvas->GetPileUI(Type::Collection, 0)->rectTransform()).y, 0);
    ExpectCardsOnScreen();

    Turn(true);
    EXPECT_NEAR(columnTop(0).x, -540, 0.5f);
    EXPECT_GT(StockX(), 400);
    ExpectCardsOnScreen();
}

// With the game defines in the scene the card scale follows the screen.
class TableCardScaleTest : public TableScreenTest {
protected:
    void SetUp() override {
        TableScreenTest::SetUp();
        engine::GameObject* defines = engine::GameObject::Create(GameDefines::kObjectName);
        m_defines = defines->AddComponent<GameDefines>();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        m_screen = canvas->AddComponent<engine::RectTransform>();
        m_screen->SetSizeDelta(kPortrait);
    }

    float CardWidth(int id) const {
        const auto corners = m_canvas->GetCardUI(id)->rectTransform()->GetWorldCorners();
        return corners[2].x - corners[0].x;
    }

    GameDefines* m_defines = nullptr;
};

TEST_F(TableCardScaleTest, CardsTakeTheScaleOfTheScreenInEitherOrientation) {
    struct Case {
        Setting::CardSize size;
        float faceStep;
    };
    for (const Case c : {Case{Setting::CardSize::Medium, 58}, Case{Setting::CardSize::Large, 80}}) {
        SCOPED_TRACE(static_cast<int>(c.size));
        DataMgr::S().settings().cardSize = c.size;
        if (m_canvas == nullptr) {
            StartTable();
        } else {
            Turn(true);
            m_canvas->ReloadSetting(Setting::Type::CardSize);
        }
        EXPECT_FLOAT_EQ(m_defines->cardScaleAfterAdapt, 1);
        EXPECT_NEAR(CardWidth(0), 108, 0.01f);
        const auto* column = static_cast<SpiderTableauPile*>(m_canvas->GetPileUI(Type::Tableau, 3));
        EXPECT_FLOAT_EQ(column->faceInterval(), c.faceStep);

        // Landscape: ten columns and the two side strips share the width, cards grow to it.
        Turn(false);
        const float scale = m_defines->cardScaleAfterAdapt;
        EXPECT_GT(scale, 1.3f);
        EXPECT_LE(108 * scale * (10 * 1.04f + 2), 1920);
        EXPECT_NEAR(CardWidth(0), 108 * scale, 0.01f);
        EXPECT_NEAR(column->faceInterval(), c.faceStep * scale, 0.01f);
    }
}

TEST_F(TableLayoutTest, StartAsksForEveryThemeAndTheWinAnimationFindsTheCards) {
    // A second table, to see what its start sends.
    struct Requests {
        std::vector<std::any> sent;
        void On(int, const Vorn::EventParams& params) { sent = params; }
    } requests;
    const Vorn::OnEvent listener(&requests, &Requests::On);
    Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshTheme, listener);
    SpiderTableCanvas* other = SpiderTableCanvas::Create(root());
    Step(0.01);
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshTheme, listener);
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(requests.sent[0]), 2147483647);

    // The themes' win clips name card views by their path under the canvas.
    auto* animator = other->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->enabled());
    EXPECT_TRUE(animator->HasState(0, "SolitaireStart"));
    engine::AnimatorOverrideController themed(
        std::shared_ptr<const engine::RuntimeAnimatorController>(
            animator->runtimeAnimatorController(), [](const auto*) {}));
    EXPECT_TRUE(themed.Override("SolitaireDefault", std::make_shared<engine::AnimationClip>()));
    CardUI* card = m_canvas->GetCardUI(42);
    m_canvas->GetPileUI(Type::Animation, 0)->AddCard(card);
    EXPECT_EQ(m_canvas->transform()->Find("AnimationPile/Cards/C_42"), card->transform());
}

}  // namespace
}  // namespace CardGame::Spider
