/*
 * Drives the bag's card face page and the panel that presents a new card with taps and counted
 * frames, then checks widgets, stored state and drawn pixels. One fixture opens the bag and reads
 * the rows in sight; the other starts the panel with a callback that counts its runs and notes
 * where the card stood. Both look their dialog up by name at each use, so a null result means that
 * it has closed. What an assertion sees depends on the frames stepped before it, so step counts
 * and the order of taps matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/text.h"
#include "progression/bag/bag_card_face_dialog.h"
#include "progression/bag/card_face_new_comming_panel.h"
#include "progression/bag/card_face_table_view.h"
#include "shell/dialogs/in_game_bag_dialog.h"
#include "tests/progression/bag/bag_fixture.h"

namespace spider_app {
namespace {

class ShowcaseTest : public BagTest {
protected:
    // Gives null when the bag is closed or has no InGameBagDialog component, so a test can use it
    // both to reach the table and to ask whether the bag is still open.
    static CardFaceTableView* Showcase() {
        engine::GameObject* dialog = Dialog(UIDialogName::InGameBagDialog);
        auto* bag = dialog ? dialog->GetComponent<InGameBagDialog>() : nullptr;
        return bag ? bag->m_uTableView.get() : nullptr;
    }
    void Open() {
        // The page index is set before Show so that the bag comes up with the card face table; the
        // ten frames then let it settle before its rows are read.
        theme().lastThemePageIndex(2);
        InGameBagDialog::Show();
        Step(kFrame, 10);
        ASSERT_NE(Showcase(), nullptr);
    }
    // The rows in sight by row.
    static std::map<int, BagCardFaceCell*> Rows() {
        // Keyed by the cell's own index, not by its place among the visible cells, so at(1) means
        // row 1 after a scroll too. A row out of sight has no entry, and at() throws for it. Tests
        // call this again after a change because cells in sight can differ from one frame to the
        // next.
        std::map<int, BagCardFaceCell*> rows;
        for (const auto& cell : Showcase()->m_tableView->GetVisibleCells()) {
            if (auto* row = dynamic_cast<BagCardFaceCell*>(cell.get())) {
                rows[row->index] = row;
            }
        }
        return rows;
    }
    static float Height(const BagCardFaceCell* row) { return row->m_rtCell->sizeDelta().y; }
    static ThemeItemCardFace& Face(int row) {
        return theme().GetAllCardFaces()[static_cast<size_t>(row)];
    }
};

// Covers the three kinds of row at once: row 0 is in use, row 1 is the next face to buy, with the
// taller 400 height that holds its price button, and row 2 is locked with neither price nor
// detail.
TEST_F(ShowcaseTest, ANewInstallOwnsTheFirstFaceAndOffersTheSecond) {
    Open();
    const auto rows = Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(Shown(rows.at(0)->m_goSelect.get()->gameObject())) << "the first face in use";
    EXPECT_FALSE(Shown(rows.at(0)->m_lockObj));
    EXPECT_EQ(Height(rows.at(0)), 280);
    EXPECT_EQ(Height(rows.at(1)), 400) << "the face for sale";
    EXPECT_TRUE(Shown(rows.at(1)->m_priceButton.get()->gameObject()));
    EXPECT_EQ(rows.at(1)->m_priceText->text(), std::to_string(Face(1).price));
    EXPECT_TRUE(Shown(rows.at(2)->m_lockObj));
    EXPECT_FALSE(Shown(rows.at(2)->m_priceButton.get()->gameObject()));
    EXPECT_FALSE(rows.at(2)->m_buttonMinute->interactable()) << "no detail of a locked face";
    // The scroll that puts the lower edge of row 1 on the lower edge of the view: its top offset
    // plus its height of 400, less the view's height. With a top offset of 300 and a view of 600
    // this is 100; with a view of 900 it is -200, which max() turns into 0, the unscrolled table.
    const float bottom = Showcase()->m_tableView->OffsetAtIndex(1).y + 400 -
                         Showcase()->m_tableView->RectTransform()->rect().height;
    EXPECT_NEAR(Showcase()->m_tableView->GetOffset().y, std::max(bottom, 0.0f), 1)
        << "scrolled to the face for sale";
}

TEST_F(ShowcaseTest, BuyingAFaceSelectsItAnimatesAndMovesThePriceOn) {
    // One coin short is the nearest failing amount, so this checks the boundary of the price test.
    // The tap leads to the coin shop, which has to be left before the row can be tapped again.
    SetCoins(Face(1).price - 1);
    Open();
    Tap(Rows().at(1)->m_priceButton.get(), 2);
    EXPECT_EQ(Coins(), Face(1).price - 1) << "too few coins never charge";
    LeaveTheCoinShop();
    EXPECT_EQ(Face(1).status, Status::Locked);
    EXPECT_FALSE(Showcase()->isBuyAni());

    // The 7 coins over the price must be what is left, which shows that the price was taken
    // exactly once.
    SetCoins(Face(1).price + 7);
    TapAndSee(Rows().at(1)->m_priceButton.get(), 1);
    EXPECT_EQ(Coins(), 7);
    EXPECT_EQ(Face(1).status, Status::Selected);
    EXPECT_EQ(Face(0).status, Status::Normal);
    EXPECT_EQ(theme().unlockCardFaceIndex(), 2);
    EXPECT_TRUE(Showcase()->isBuyAni());
    // Exactly the price of face 2, so the next tap cannot be refused for want of coins: if the
    // face stays locked, the running animation is the reason. The same amount is compared again at
    // the end of the test.
    SetCoins(Face(2).price);
    // The next face's price shows only once the animation is over: its row is what a finger
    // meets.
    Tap(Rows().at(2)->m_mainButton.get(), 1);
    EXPECT_EQ(Face(2).status, Status::Locked) << "a second tap during the animation is ignored";
    Tap(Rows().at(0)->m_mainButton.get(), 1);
    EXPECT_EQ(Face(0).status, Status::Normal);
    // Asks the bag to close in the middle of the animation. The twelve frames give a wrongly
    // started closing time to show before the bag is looked up.
    Dialog(UIDialogName::InGameBagDialog)->GetComponent<InGameBagDialog>()->CloseDialog();
    Step(kFrame, 12);
    EXPECT_NE(Showcase(), nullptr) << "the bag stays open during the purchase";
    EXPECT_FALSE(Showcase()->m_tableView->ScrollRect()->vertical()) << "and does not scroll";
    Step(kFrame, 6);  // 0.6 s in: the first sample card has turned to face us
    const auto& buying = Shot("showcase_buying_540");
    // PixelOf takes a point as fractions of the object's size, here halfway across and a tenth
    // along its height. The three channels add up to at most 765, so a sum over 600 means an
    // average above 200, close to white.
    const auto first = PixelOf(buying, *Rows().at(1)->cardViews()[0]->gameObject(), 0.5f, 0.1f);
    EXPECT_GT(first.r + first.g + first.b, 600) << "the bought face's first card shows";

    ASSERT_TRUE(RunUntil([] { return !Showcase()->isBuyAni(); }, 1));
    // The rows are read again here because the end of the animation changes heights and moves the
    // price from row 1 to row 2.
    const auto rows = Rows();
    EXPECT_EQ(Height(rows.at(1)), 280) << "the bought row shrank";
    EXPECT_EQ(Height(rows.at(2)), 400) << "the next face is for sale";
    EXPECT_TRUE(Shown(rows.at(2)->m_priceButton.get()->gameObject()));
    EXPECT_FALSE(Shown(rows.at(0)->m_goSelect.get()->gameObject()));
    EXPECT_TRUE(Showcase()->m_tableView->ScrollRect()->vertical());
    for (const auto& card : rows.at(1)->cardViews()) {
        EXPECT_TRUE(card->gameObject()->activeSelf());
        EXPECT_NEAR(card->transform()->localEulerAngles().y, 0, 0.5f) << "its cards face us";
    }

    // An owned face is selected, never bought again.
    TapAndSee(rows.at(0)->m_mainButton.get(), 2);
    EXPECT_EQ(Face(0).status, Status::Selected);
    EXPECT_EQ(Coins(), Face(2).price);
}

TEST_F(ShowcaseTest, TheDetailDialogShowsThe52CardsOfAnOwnedFace) {
    Open();
    const auto& shot = Shot("showcase_540");
    const auto rows = Rows();
    const auto card = PixelOf(shot, *rows.at(0)->cardViews()[0]->gameObject(), 0.5f, 0.1f);
    EXPECT_GT(card.r + card.g + card.b, 600) << "a sample card's white face";
    const auto price = PixelOf(shot, *rows.at(1)->m_priceButton.get()->gameObject(), 0.85f, 0.5f);
    // Compares channels instead of brightness: a white or grey pixel has nearly equal red and
    // green and would fail the margin of 40.
    EXPECT_GT(price.g, price.r + 40) << "the green price button";

    TapAndSee(rows.at(0)->m_buttonMinute.get(), 4);
    engine::GameObject* detail = Dialog(UIDialogName::BagCardFaceDialog);
    ASSERT_NE(detail, nullptr);
    auto* grid = detail->GetComponent<BagCardFaceDialog>()->m_uGridListView.get();
    EXPECT_EQ(grid->GetDataCount(), 52);
    std::vector<BagCardFaceDialogCell*> shown;
    for (const auto& item : grid->items()) {
        // A grid slot can be empty or hold an inactive item, so the list keeps just the cells on
        // show, in grid order. Their number may be well below the 52 data entries.
        if (item && item->activeInHierarchy()) {
            shown.push_back(item->GetComponent<BagCardFaceDialogCell>());
        }
    }
    // Fourteen cells are the fewest that reach a second suit: index 12 is suit 0, value 12, and
    // index 13 is suit 1, value 0. A grid that mixed up the division and the remainder would fail
    // within them.
    ASSERT_GE(shown.size(), 14u);
    for (size_t i = 0; i < 14; ++i) {
        CardGame::CardUI* view = shown[i]->cardView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->cardInfo->suit, static_cast<CardGame::Card::Suit>(i / 13)) << i;
        EXPECT_EQ(view->cardInfo->value, static_cast<CardGame::Card::Value>(i % 13)) << i;
        EXPECT_FALSE(Shown(shown[i]->m_goLock));
    }
    const auto& cardsShot = Shot("card_face_detail_540");
    const auto ace = PixelOf(cardsShot, *shown[0]->m_cardUI.get()->gameObject(), 0.5f, 0.1f);
    EXPECT_GT(ace.r + ace.g + ace.b, 600) << "the ace of spades is drawn";
    host().PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(RunUntil([] { return Dialog(UIDialogName::BagCardFaceDialog) == nullptr; }, 1));
    EXPECT_NE(Showcase(), nullptr) << "back in the bag";
}

class ArrivalPanelTest : public BagTest {
protected:
    static CardFaceNewCommingPanel* Panel() {
        engine::GameObject* dialog = Dialog(UIDialogName::CardFaceNewCardCommingDialog);
        return dialog ? dialog->GetComponent<CardFaceNewCommingPanel>() : nullptr;
    }
    void Open() {
        CardGame::CardFaceTheme* face = theme().GetAllCardFaces()[1].cardGameTheme();
        ASSERT_NE(face, nullptr);
        // The callback reads the card's position through Panel(), so it relies on the panel still
        // being open when it runs. Card 25 must come out as the king of hearts; by the order
        // checked in the detail dialog, 25 / 13 is suit 1 and 25 % 13 is value 12.
        CardFaceNewCommingPanel::Show(face, 25, m_start, [this] {
            ++m_finished;
            m_end = Panel()->m_cardContainerObj->transform()->position();
        });
        Step(kFrame, 2);
        ASSERT_NE(Panel(), nullptr);
    }
    engine::Vector3 m_start{100, 150, 0};
    // Where the card stood when the panel finished.
    engine::Vector3 m_end;
    // Not reset by Open, so it adds up over several panels in one test.
    int m_finished = 0;
};

TEST_F(ArrivalPanelTest, PlaysThroughAndReturnsTheCardToItsStart) {
    Open();
    Step(kFrame, 18);  // the flight in is over
    const auto& shot = Shot("arrival_540");
    engine::GameObject* card = Panel()->m_animatedCardObj.get();
    const auto back = PixelOf(shot, *card, 0.5f, 0.5f);
    EXPECT_LT(back.r + back.g + back.b, 600) << "the card's back faces us first";
    // A point in the corner, away from the card, so the mask alone decides its colour.
    const auto mask = shot.Pixel(4, 4);
    EXPECT_LT(mask.r + mask.g + mask.b, 120) << "the dark mask";

    // Status 2 begins with the flight back, when the card has been turned over; that makes it the
    // moment to read the face.
    ASSERT_TRUE(RunUntil([&] { return Panel()->status() == 2; }, 6));
    auto* animation = card->GetComponent<CardFaceAnimation>();
    EXPECT_EQ(animation->cardView()->cardInfo->suit, CardGame::Card::Heart);
    EXPECT_EQ(animation->cardView()->cardInfo->value, CardGame::Card::VK);
    const auto& turned = Shot("arrival_face_540");
    const auto face = PixelOf(turned, *animation->cardView()->gameObject(), 0.5f, 0.1f);
    EXPECT_GT(face.r + face.g + face.b, 600) << "the card's face, white";

    ASSERT_TRUE(RunUntil([] { return Panel() == nullptr; }, 2));
    EXPECT_NEAR(m_end.x, m_start.x, 1) << "back where it started";
    EXPECT_NEAR(m_end.y, m_start.y, 1);
    EXPECT_EQ(m_finished, 1);
}

TEST_F(ArrivalPanelTest, TurnsOverInTheMiddleOfALandscapeScreen) {
    // The screen is turned before the panel opens, so the card's path is worked out for 960 x 540,
    // whose middle is (480, 270).
    Rotate(960, 540);
    Open();
    ASSERT_TRUE(RunUntil([&] { return Panel()->status() == 2; }, 6));
    EXPECT_NEAR(Panel()->m_maskImage->color().a, 0.8f, 0.01f)
        << "the mask stays until the flight back";
    const auto& shot = Shot("arrival_face_960");
    const auto mask = shot.Pixel(4, 270);
    EXPECT_LT(mask.r + mask.g + mask.b, 120) << "the dark mask";
    auto* animation = Panel()->m_animatedCardObj->GetComponent<CardFaceAnimation>();
    const auto face = PixelOf(shot, *animation->cardView()->gameObject(), 0.5f, 0.1f);
    EXPECT_GT(face.r + face.g + face.b, 600) << "the card's face, white";
    const auto* rect = animation->cardView()->GetComponent<engine::RectTransform>();
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so half their sum is the centre of the card
    // whatever its size.
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 480, 40) << "in the middle";
    EXPECT_NEAR((corners[0].y + corners[2].y) / 2, 270, 40);
}

// Closes the panel from outside in each of its two flights. The finish callback would count up and
// look for the card in a panel that is gone, so the count has to stay 0 through both rounds of the
// loop.
TEST_F(ArrivalPanelTest, AClosedPanelIsNotCalledByItsCardsFlight) {
    for (const bool flyingBack : {false, true}) {
        SCOPED_TRACE(flyingBack ? "in the flight back" : "in the flight in");
        Open();
        if (flyingBack) {
            ASSERT_TRUE(RunUntil([&] { return Panel()->status() == 2; }, 6));
        }
        UIMgr::S().CloseUIDialog(UIDialogName::CardFaceNewCardCommingDialog);
        Step(kFrame, 2);
        ASSERT_EQ(Panel(), nullptr);
        Step(kFrame, 60);  // past the end of either flight
        EXPECT_EQ(m_finished, 0) << "the flight died with the panel";
    }
}

TEST_F(ArrivalPanelTest, SkipStopsAtTheFaceThenCloses) {
    Open();
    TapAndSee(Panel()->m_buttonSkip.get(), 1);
    EXPECT_EQ(Panel()->status(), 1);
    // Thirty frames without a tap show that a skipped panel waits at status 1 for the second tap
    // and does not go on by itself.
    Step(kFrame, 30);
    EXPECT_EQ(Panel()->status(), 1) << "the face stands still";
    auto* animation = Panel()->m_animatedCardObj->GetComponent<CardFaceAnimation>();
    EXPECT_TRUE(animation->m_cardFaceContainerObj->activeSelf());
    TapAndSee(Panel()->m_buttonSkip.get(), 2);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(m_finished, 1);
    Step(kFrame, 40);
    EXPECT_EQ(m_finished, 1) << "run once only";

    // A second panel in the same test: the first left the count at 1, so one more finish makes 2.
    Open();
    ASSERT_TRUE(RunUntil([&] { return Panel()->status() == 2; }, 6));
    TapAndSee(Panel()->m_buttonSkip.get(), 2);
    EXPECT_EQ(Panel(), nullptr) << "a skip in the flight back closes at once";
    Step(kFrame, 40);
    EXPECT_EQ(m_finished, 2);
}

}  // namespace
}  // namespace spider_app
