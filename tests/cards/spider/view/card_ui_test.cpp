/*
 * Checks a single card view: how its face is put together from theme pictures, how it animates
 * towards its saved real status, and how its button tells a drag from a click. CardViewTest writes
 * small picture bundles and builds the themes that MakeView loads into a view. CardAnimationTest
 * places such a view under one holder and saves that as its real status; the tests then start it
 * elsewhere and watch its parent, position and callbacks. Step takes a length of time, so
 * successive steps add up.
 */
#include "cards/spider/view/card_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/data/data_mgr.h"
#include "cards/spider/view/movable_button.h"
#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "tests/cards/spider/view/view_fixture.h"

namespace CardGame {
namespace {

using engine::Vector2;
using engine::Vector3;

// Gives a readable name for an image without a texture, so a comparison fails with a message
// instead of dereferencing null.
std::string NameOf(Ostra::DynamicRawImage* image) {
    const auto& texture = image->rawImage()->texture();
    return texture ? texture->name() : "(none)";
}

// Preview card views (pictures shown whole) over bundles of one-pixel pictures.
class CardViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        WriteBundle("cardface/face01", FaceAssets());
        std::vector<std::string> large{"card_num_0A"};
        for (int i = 2; i <= 13; ++i) {
            // Pads to two digits: 2 gives card_num_02 and 13 gives card_num_13. With the ace,
            // named 0A, that makes 13 number pictures.
            large.push_back((i < 10 ? "card_num_0" : "card_num_") + std::to_string(i));
        }
        WriteBundle("cardnum/largedefault", large);
        WriteBundle("cardsuit/largedefault",
                    {"card_suit_1_s", "card_suit_2_s", "card_suit_3_s", "card_suit_4_s"});
        WriteBundle("cardback/s01e02", {"card_back"});

        m_face = engine::GameObject::Create("face01")->AddComponent<CardFaceTheme>();
        // Points four theme entries at the same bundle, so the pictures of the theme's own face,
        // numbers and suits are expected under cardface/face01.
        for (std::string* name : {&m_face->cardFace.abName, &m_face->cardFace.abFileName,
                                  &m_face->cardNum.abName, &m_face->cardSuit.abName}) {
            *name = "cardface/face01";
        }
        m_back = engine::GameObject::Create("back")->AddComponent<CardBackTheme>();
        // The ID is turned into the bundle name in two halves: 0102 leads to cardback/s01e02.
        m_back->id = "0102";
    }

    CardUI* MakeView(Card* card, engine::Transform* parent = nullptr) {
        CardUI* view = CardUI::Create(parent != nullptr ? parent : root(), true);
        // Set before ReloadCard, which composes the picture from it. The view keeps the pointer,
        // so the card must outlive its use by the view.
        view->cardInfo = card;
        view->ReloadCard(m_face, m_back);
        return view;
    }

    CardFaceTheme* m_face = nullptr;
    CardBackTheme* m_back = nullptr;
};

TEST_F(CardViewTest, FaceIsComposedFromTheThemePictures) {
    const engine::Color red = m_face->cardColor.redColor;
    const engine::Color black = m_face->cardColor.blackColor;
    const engine::Color white = engine::Color::white();
    struct Case {
        Card::Suit suit;
        Card::Value value;
        Setting::CardSize size;
        std::string main;
        engine::Color mainTint;
        std::string number;
        float numberScale;
        std::string subSuit;
        engine::Color subTint;
    };
    const std::string face = "cardface/face01/";
    // Ace to ten show the large suit picture, jack to king a head numbered value minus 10 with r
    // or b for the colour: the king of hearts gives card_head_3_r. Medium cards take number and
    // small suit from the theme at number scale 0.85. Large cards take both from the shared large
    // bundles at scale 1, and there the small suit is tinted as well.
    const std::vector<Case> cases{
        {Card::Spade, Card::V5, Setting::CardSize::Medium, face + "card_suit_1", white,
         face + "card_num_05", 0.85f, face + "card_suit_1_s", white},
        {Card::Heart, Card::V10, Setting::CardSize::Medium, face + "card_suit_2", white,
         face + "card_num_10", 0.85f, face + "card_suit_2_s", white},
        {Card::Heart, Card::VK, Setting::CardSize::Medium, face + "card_head_3_r", white,
         face + "card_num_13", 0.85f, face + "card_suit_2_s", white},
        {Card::Club, Card::VJ, Setting::CardSize::Large, face + "card_head_1_b", white,
         "cardnum/largedefault/card_num_11", 1.0f, "cardsuit/largedefault/card_suit_3_s", black},
        {Card::Diamond, Card::VA, Setting::CardSize::Large, face + "card_suit_4", white,
         "cardnum/largedefault/card_num_0A", 1.0f, "cardsuit/largedefault/card_suit_4_s", red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.suit) + "/" + std::to_string(c.value));
        // Must be set before MakeView, since the card size decides during the reload which bundles
        // are used.
        DataMgr::S().settings().cardSize = c.size;
        Card card(c.suit, c.value, 0);
        card.faceUp = true;
        card.beCanTouch = true;
        CardUI* view = MakeView(&card);
        EXPECT_EQ(NameOf(view->imageCardFront()), face + "card_face");
        EXPECT_EQ(NameOf(view->imageCardBack()), "cardback/s01e02/card_back");
        EXPECT_EQ(NameOf(view->imageCardMainSuit()), c.main);
        EXPECT_EQ(view->imageCardMainSuit()->rawImage()->color(), c.mainTint);
        EXPECT_EQ(NameOf(view->imageCardNum()), c.number);
        // The number is tinted by the suit's colour at both sizes, unlike the small suit, which
        // stays white on medium cards.
        EXPECT_EQ(view->imageCardNum()->rawImage()->color(), card.IsRed() ? red : black);
        EXPECT_FLOAT_EQ(view->imageCardNum()->transform()->localScale().x, c.numberScale);
        EXPECT_EQ(NameOf(view->imageCardSubSuit()), c.subSuit);
        EXPECT_EQ(view->imageCardSubSuit()->rawImage()->color(), c.subTint);
    }
}

TEST_F(CardViewTest, FaceTouchAndMissingCard) {
    Card card(Card::Spade, Card::V9, 3);
    CardUI* view = MakeView(&card);
    EXPECT_FALSE(view->isFaceUp());
    EXPECT_TRUE(view->imageCardBack()->gameObject()->activeSelf());

    card.faceUp = true;
    view->ReloadCard(m_face, m_back);
    EXPECT_TRUE(view->isFaceUp());
    EXPECT_FALSE(view->imageCardBack()->gameObject()->activeSelf());
    // Face up but not touchable: the overlay darkens the card with an alpha of 0.3.
    EXPECT_FLOAT_EQ(view->imageDisable()->Alpha(), 0.3f);

    // Made touchable and redrawn: no darkening; faded images come back whole.
    card.beCanTouch = true;
    // Leaves traces of a fade and of a half-done flip, an alpha of 0.2 and a turn of 40 degrees,
    // which the reload has to clear from a reused view.
    view->imageCardFront()->rawImage()->SetColor({1, 1, 1, 0.2f});
    view->transform()->SetLocalEulerAngles({0, 40, 0});
    view->ReloadCard(m_face, m_back);
    EXPECT_FLOAT_EQ(view->imageDisable()->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(view->imageCardFront()->Alpha(), 1.0f);
    // Compared as an angle with a tolerance, since a rotation that went through Euler angles need
    // not match bit for bit.
    EXPECT_LT(engine::Quaternion::Angle(view->transform()->localRotation(),
                                        engine::Quaternion::identity()),
              1e-3f);

    // Without a card the view shows its back; without themes the pictures stay.
    view->cardInfo = nullptr;
    // Null is accepted for both themes. The card back loaded earlier is kept, and with no card the
    // view counts as face down.
    view->ReloadCard(nullptr, nullptr);
    EXPECT_FALSE(view->isFaceUp());
    EXPECT_EQ(NameOf(view->imageCardBack()), "cardback/s01e02/card_back");
}

TEST_F(CardViewTest, MainSuitShrinksOnlyForLargeCardsInPortrait) {
    Card card(Card::Heart, Card::V7, 0);
    CardUI* view = MakeView(&card);
    struct Case {
        Setting::CardSize size;
        bool portrait;
        Vector2 position;
        float scale;
    };
    // One view goes through all cases, so the second and third also show that the offset and scale
    // of the first are undone.
    for (const Case& c : {Case{Setting::CardSize::Large, true, {0, 2}, 0.85f},
                          Case{Setting::CardSize::Large, false, {0, 0}, 1.0f},
                          Case{Setting::CardSize::Medium, true, {0, 0}, 1.0f}}) {
        DataMgr::S().settings().cardSize = c.size;
        // The orientation is passed in, so the screen need not change; the card size is read from
        // the settings.
        view->RelayoutMainSuit(c.portrait);
        auto* main = static_cast<engine::RectTransform*>(view->imageCardMainSuit()->transform());
        EXPECT_EQ(main->anchoredPosition(), c.position);
        EXPECT_FLOAT_EQ(main->localScale().x, c.scale);
        // The number keeps its place in all three cases; only the main suit is moved and scaled.
        EXPECT_EQ(static_cast<engine::RectTransform*>(view->imageCardNum()->transform())
                      ->anchoredPosition(),
                  (Vector2{4, -4}));
    }
}

// Card views on the table: a view is placed, its real status saved, and animated there.
class CardAnimationTest : public CardViewTest {
protected:
    void SetUp() override {
        CardViewTest::SetUp();
        m_from = MakeHolder("From", {-300, 200});
        m_to = MakeHolder("To", {300, -400});
        m_top = MakeHolder("Top", {0, 0});
        m_card.faceUp = true;
        m_card.beCanTouch = true;
        m_view = MakeView(&m_card, m_to);
        // Saves the place under `m_to` as the real status, which is where the animations below end
        // and where a cancel without keeping snaps back to.
        m_view->SaveCurrentUIStatus();
    }

    engine::RectTransform* m_from = nullptr;
    engine::RectTransform* m_to = nullptr;
    engine::RectTransform* m_top = nullptr;
    // A member, because the view holds a pointer to it throughout the test.
    Card m_card{Card::Spade, Card::VQ, 7};
    CardUI* m_view = nullptr;
    int m_finished = 0;
};

TEST_F(CardAnimationTest, EqualStatusesFinishAtOnce) {
    // The start equals the saved real status, so there is nothing to animate: the callback runs
    // inside this call and the view is not moved to `m_top`.
    m_view->DoChangeUIStatusAnimation(
        m_view->GetCurrentUIStatus(), m_top, 0.3f, [this](CardUI*) { ++m_finished; }, 0);
    EXPECT_EQ(m_finished, 1);
    EXPECT_FALSE(m_view->isAnimating());
    EXPECT_EQ(m_view->transform()->parent(), m_to);
}

TEST_F(CardAnimationTest, MoveFliesAbovePilesAndLandsOnItsRealStatus) {
    m_view->SetToParent(m_from);
    m_view->transform()->SetPosition(m_from->position());
    // Taken after the view has been moved to `m_from`, so start and real status differ in both
    // parent and position.
    const CardUI::Status from = m_view->GetCurrentUIStatus();

    m_view->DoChangeUIStatusAnimation(
        from, m_top, 0.4f, [this](CardUI*) { ++m_finished; }, 0);
    // The view is under `m_top` during the flight, which draws it above the piles, and returns to
    // its own pile on landing.
    EXPECT_EQ(m_view->transform()->parent(), m_top);
    Step(0.2);
    const Vector3 halfway = m_view->transform()->position();
    EXPECT_GT(halfway.x, -300);
    EXPECT_LT(halfway.x, 300);
    EXPECT_EQ(m_finished, 0);

    // Brings the total to 0.45 s, just past the 0.4 s duration.
    Step(0.25);
    EXPECT_EQ(m_finished, 1);
    EXPECT_EQ(m_view->transform()->parent(), m_to);
    EXPECT_LT(Vector3::Distance(m_view->transform()->position(), m_to->position()), 1e-3f);
    EXPECT_FALSE(m_view->isAnimating());
}

TEST_F(CardAnimationTest, DelayedMoveWaitsBeforeLeavingItsPile) {
    m_view->SetToParent(m_from);
    m_view->transform()->SetPosition(m_from->position());
    // A delay of 0.3 s and a flight of 0.2 s: the view is still in its pile at 0.1 s, under
    // `m_top` at 0.35 s and back under `m_to` at 0.65 s. A null callback is accepted.
    m_view->DoChangeUIStatusAnimation(m_view->GetCurrentUIStatus(), m_top, 0.2f, nullptr, 0.3f);
    Step(0.1);
    EXPECT_EQ(m_view->transform()->parent(), m_from);
    Step(0.25);
    EXPECT_EQ(m_view->transform()->parent(), m_top);
    Step(0.3);
    EXPECT_EQ(m_view->transform()->parent(), m_to);
}

TEST_F(CardAnimationTest, FlipShowsTheBackUntilHalfWay) {
    CardUI::Status from = m_view->GetCurrentUIStatus();
    // Changes only the captured start: the saved real status stays face up, so the difference
    // between the two makes the card turn.
    from->faceUp = false;
    m_view->DoChangeUIStatusAnimation(
        from, m_top, 0.4f, [this](CardUI*) { ++m_finished; }, 0);
    // The start status is applied at once, so the card shows its back before any time has passed.
    EXPECT_FALSE(m_view->isFaceUp());
    Step(0.15);
    EXPECT_FALSE(m_view->isFaceUp());
    EXPECT_GT(std::abs(m_view->transform()->localEulerAngles().y), 10);
    // Now at 0.25 s, past the middle of the 0.4 s turn, where the back is swapped for the face.
    Step(0.1);
    EXPECT_TRUE(m_view->isFaceUp());
    Step(0.2);
    EXPECT_EQ(m_finished, 1);
    EXPECT_LT(
        engine::Quaternion::Angle(m_view->transform()->rotation(), engine::Quaternion::identity()),
        1e-2f);
}

TEST_F(CardAnimationTest, CancelSnapsBackOrStaysWhereItStopped) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        m_view->SetToParent(m_from);
        m_view->transform()->SetPosition(m_from->position());
        m_view->DoChangeUIStatusAnimation(
            m_view->GetCurrentUIStatus(), m_top, 0.4f, [this](CardUI*) { ++m_finished; }, 0);
        Step(0.2);
        // Recorded halfway, so that the kept position can be told from both ends of the flight.
        const Vector3 stopped = m_view->transform()->position();
        m_view->CancelAnimation(keep);
        EXPECT_FALSE(m_view->isAnimating());
        if (keep) {
            EXPECT_EQ(m_view->transform()->parent(), m_top);
            EXPECT_LT(Vector3::Distance(m_view->transform()->position(), stopped), 1e-3f);
        } else {
            EXPECT_EQ(m_view->transform()->parent(), m_to);
            EXPECT_LT(Vector3::Distance(m_view->transform()->position(), m_to->position()), 1e-3f);
        }
        // Longer than the 0.2 s that were left; a cancelled move must not call back later in
        // either mode.
        Step(0.5);
        EXPECT_EQ(m_finished, 0);
    }

    // Idle: nothing at all, not even a snap back.
    m_view->transform()->SetPosition({5, 5, 0});
    m_view->CancelAnimation(false);
    EXPECT_EQ(m_view->transform()->position(), (Vector3{5, 5, 0}));
}

TEST_F(CardAnimationTest, ShakeLastsItsDurationAndEndsWhereItStarted) {
    const float startX = m_view->transform()->localPosition().x;
    m_view->DoShakeAnimation(0.2f, [this] { ++m_finished; });
    float widest = 0;
    // 19 frames of 0.01 s reach 0.19 s, just short of the 0.2 s duration. The step of 0.011 s
    // after the loop takes the total to 0.201 s and past the end.
    for (int frame = 0; frame < 19; ++frame) {
        Step(0.01);
        widest = std::max(widest, std::abs(m_view->transform()->localPosition().x - startX));
    }
    EXPECT_EQ(m_finished, 0);
    // The swing reaches about 8 units. It is sampled once a frame, so the true peak may fall
    // between two samples, hence the tolerance.
    EXPECT_NEAR(widest, 8, 1.0f);
    Step(0.011);
    EXPECT_EQ(m_finished, 1);
    EXPECT_FLOAT_EQ(m_view->transform()->localPosition().x, startX);
}

TEST_F(CardAnimationTest, FadeCallsBackAfterItsTail) {
    m_view->DoFadeAnimation(false, 0.2f, [this] { ++m_finished; });
    // The images are gone just after 0.2 s, but the callback waits about 0.3 s more: it is still
    // missing at 0.46 s and has come by 0.51 s.
    Step(0.21);
    EXPECT_FLOAT_EQ(m_view->imageCardFront()->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(m_view->imageCardMainSuit()->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(m_view->imageDisable()->Alpha(), 0.0f);  // the overlay is not faded
    Step(0.25);
    EXPECT_EQ(m_finished, 0);
    Step(0.05);
    EXPECT_EQ(m_finished, 1);
}

TEST_F(CardViewTest, DragHandleMovesOnlyWhenMovableAndSwallowsTheClick) {
    Card card(Card::Club, Card::V3, 1);
    CardUI* view = MakeView(&card);
    int clicks = 0;
    int begins = 0;
    int ends = 0;
    view->cardDidClickedCallback = [&](CardUI*) { ++clicks; };
    view->cardWillDragedCallback = [&](CardUI*) { ++begins; };
    view->cardDidDragedCallback = [&](CardUI*) { ++ends; };
    Step(0.01);  // starts the view, which wires its button
    MovableButton* button = view->button();
    engine::PointerEventData event;
    event.delta = {10, -5};
    // A static value shared by all buttons, so it is set back to 1 at the end of the test. With 2,
    // the delta of (10, -5) moves the view by (20, -10).
    MovableButton::kPixelScale = 2;

    // While the view is not movable, the same gesture moves nothing and raises no drag callback,
    // and the click gets through.
    button->OnBeginDrag(event);
    button->OnDrag(event);
    button->OnEndDrag(event);
    button->OnPointerClick(event);
    EXPECT_EQ(view->rectTransform()->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(begins + ends, 0);
    EXPECT_EQ(clicks, 1);

    view->SetMovable(true);
    button->OnBeginDrag(event);
    button->OnDrag(event);
    // The click arrives while the drag is still open and must be swallowed, so the count stays at
    // the 1 from the first gesture.
    button->OnPointerClick(event);
    EXPECT_EQ(view->rectTransform()->anchoredPosition(), (Vector2{20, -10}));
    EXPECT_EQ(clicks, 1);
    button->OnEndDrag(event);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    MovableButton::kPixelScale = 1;
}

}  // namespace
}  // namespace CardGame
