/*
 * Draws a dealt table with the packed theme art through the software renderer and judges the
 * picture by how white the card rectangles are. The fixture builds renderer, UI and table in that
 * order, and the helpers then deal a fixed deck, tap cards as a player would and run the clock by
 * hand. Each test saves a PNG and measures the same pixels, so the file on disk shows what the
 * numbers were taken from. The suite runs once in portrait and once in landscape.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "klondike/operations.h"
#include "klondike/round.h"
#include "klondike/view/solitaire_table_canvas.h"
#include "native/desktop_native.h"
#include "tests/framework/engine_fixture.h"
#include "tests/klondike/position.h"

namespace CardGame::Solitaire::Testing {
namespace {

using Type = SolitaireRegion::Type;

// One screen to run the suite on. The name ends up in both the test's name and the PNG's file
// name, so it has to be unique and limited to characters that fit both.
struct Screen {
    const char* name;
    int width;
    int height;
};

// The table drawn with the packed theme art on a software screen of either orientation.
class TableScreenshotTest : public PackedAssetsTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        PackedAssetsTest::SetUp();
        // Without the card art there is nothing to measure, so the test is skipped before the
        // fixture creates its own objects. GoogleTest still calls TearDown after a skip.
        if (!std::filesystem::exists(std::string(SPIDER_STREAMING_ASSETS_DIR) + "/cardface")) {
            GTEST_SKIP() << "the theme bundles are not packed";
        }
        m_native = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder(), nullptr});
        engine::TweenManager::Clear();
        engine::TweenManager::InstallFrameStage(engine());
        const Screen screen = GetParam();
        m_renderer =
            std::make_unique<engine::render::SoftwareRenderer>(screen.width, screen.height);
        engine::Screen::SetSize(screen.width, screen.height);
        m_ui = std::make_unique<engine::UiSystem>(engine(), m_renderer.get());
        PrefabLibrary::S().Add(
            DataMgr::kDefinesPrefab,
            engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                 "/assets/bundles/prefabs/CardGameDefines.json"));
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        m_root = root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        m_table = SolitaireTableCanvas::Create(m_root);
        Step(0.02);
    }

    void TearDown() override {
        // The root is null when SetUp skipped. Otherwise the table lets go of the round before the
        // round itself is destroyed below.
        if (m_root != nullptr) {
            m_table->SetGameRound(nullptr);
            engine::Object::DestroyImmediate(m_root->gameObject());
        }
        m_round.reset();
        engine::TweenManager::Clear();
        // The UI system was given a raw pointer to the renderer, so it has to go first.
        m_ui.reset();
        m_renderer.reset();
        m_native.reset();
        PackedAssetsTest::TearDown();
    }

    // Runs whole frames of 0.1 s. Adding 0.5 rounds to the nearest count, so a quotient just under
    // a whole number loses no frame: 1.5 s gives 15 steps.
    void Play(double seconds) { Step(0.1, static_cast<int>(seconds / 0.1 + 0.5)); }

    void Deal() {
        std::vector<std::uint8_t> deal(Table::kCardCount);
        for (int i = 0; i < Table::kCardCount; ++i) {
            // 11 and 52 share no factor, so the formula yields each value from 0 to 51 exactly
            // once: 5, 16, 27, 38, 49, 8 and so on. The deck is shuffled, yet the same on every
            // run.
            deal[static_cast<size_t>(i)] = static_cast<std::uint8_t>((i * 11 + 5) % 52);
        }
        m_round = std::make_unique<Round>(GameMode::Draw1Card, Table::Deal(deal));
        m_round->Start();
        m_table->SetGameRound(m_round.get());
        m_table->ShowGame(true);
        Play(2);
        // Two seconds have to be enough for the opening animation, as the tests measure cards at
        // rest.
        ASSERT_EQ(m_table->tableAnimation(), nullptr);
    }

    // Plays the first hint of the round by a tap on the card it moves, or on the stock.
    void TapFirstHint() {
        const auto hints = m_round->nextHintSteps();
        ASSERT_FALSE(hints.empty());
        const ComStep& step = *hints.front();
        // Both of these steps are one tap on the stock. While it holds cards the tap goes to its
        // top card; once empty it has no card view, so the tap goes to the pile.
        if (step.solutionType == ComSolutionType::Draw ||
            step.solutionType == ComSolutionType::WasteToHand) {
            Pile& hand = m_round->table().hand.pile;
            if (hand.Empty()) {
                m_table->OnPileDidClicked(m_table->GetPileUI(Type::Hand, 0));
            } else {
                m_table->OnCardDidClicked(m_table->GetCardUI(hand.Top()->index()));
            }
        } else {
            const Operation* first = step.operations.front().get();
            // A step may wrap its moves in a group; the group's first operation then tells which
            // card to tap.
            if (const auto* group = dynamic_cast<const OperationGroup*>(first)) {
                first = group->operations().front().get();
            }
            // The cast to a reference throws std::bad_cast if the hint is anything but a transfer
            // between piles.
            const auto& transfer = dynamic_cast<const OperationPileTrans&>(*first);
            // The moved run ends at the last index, so its first card sits at the count less the
            // run's length: 6 cards with 2 moving give index 4.
            const Card* card =
                transfer.from().GetCardAtIndex(transfer.from().Count() - transfer.moveLength());
            m_table->OnCardDidClicked(m_table->GetCardUI(card->index()));
        }
        Play(0.5);
    }

    // The file goes to the working directory, for example klondike_win_portrait.png. A failed
    // write is recorded without ending the test, and the pixels are returned all the same.
    engine::render::Image Save(const std::string& what) {
        const std::string file = std::string("klondike_") + what + "_" + GetParam().name + ".png";
        EXPECT_TRUE(m_renderer->SavePng(file));
        std::cout << "wrote " << std::filesystem::absolute(file) << "\n";
        return m_renderer->ReadPixels();
    }

    // The share of near-white pixels in the screen rectangle of a view, the screen's top row
    // first.
    double WhiteShare(const engine::render::Image& image, const engine::RectTransform& rect) const {
        // Corner 0 is the lower left and corner 2 the upper right. Taking the canvas's lower left
        // as origin and one world unit as one pixel gives image columns; the 4 pixels cut from
        // each side keep borders and rounded edges out of the count.
        const auto corners = rect.GetWorldCorners();
        const engine::Vector3 origin = m_root->GetWorldCorners()[0];
        const int x0 = static_cast<int>(corners[0].x - origin.x) + 4;
        const int x1 = static_cast<int>(corners[2].x - origin.x) - 4;
        // World y grows upwards and image rows downwards, so the top edge gives the first row. On
        // a 1920 high image, a card from 100 to 300 above the bottom covers rows 1624 up to, but
        // not including, 1816.
        const int y0 = image.height() - static_cast<int>(corners[2].y - origin.y) + 4;
        const int y1 = image.height() - static_cast<int>(corners[0].y - origin.y) - 4;
        int white = 0;
        int all = 0;
        for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
                const engine::render::Rgba8 pixel = image.Pixel(x, y);
                // All three channels must be bright, so a saturated red or yellow does not count
                // as white.
                white += pixel.r > 200 && pixel.g > 200 && pixel.b > 200 ? 1 : 0;
                ++all;
            }
        }
        // A rectangle wholly off the screen has no pixels and counts as 0, which also avoids
        // dividing by zero.
        return all > 0 ? static_cast<double>(white) / all : 0;
    }

    // The column must not be empty, since back() needs a card.
    const engine::RectTransform& TopCardOf(int column) const {
        return *m_table->GetPileUI(Type::Tableau, column)->cardUIs().back()->rectTransform();
    }

    std::unique_ptr<native::DesktopNative> m_native;
    std::unique_ptr<engine::render::SoftwareRenderer> m_renderer;
    std::unique_ptr<engine::UiSystem> m_ui;
    // Plain pointers into the object tree: the table is created under the root, and TearDown
    // destroys the root alone.
    engine::RectTransform* m_root = nullptr;
    SolitaireTableCanvas* m_table = nullptr;
    std::unique_ptr<Round> m_round;
};

TEST_P(TableScreenshotTest, FreshDeal) {
    Deal();
    const engine::render::Image image = Save("fresh_deal");
    // Seven face-up tops, the stock face down, the foundations empty.
    for (int column = 0; column < Tableau::kPileCount; ++column) {
        EXPECT_GT(WhiteShare(image, TopCardOf(column)), 0.5) << column;
    }
    const PileUI* hand = m_table->GetPileUI(Type::Hand, 0);
    // A card back is mostly coloured, so its share stays well below the 0.5 asked of a face. The
    // gap between 0.3 and 0.5 leaves room for differences of scale.
    EXPECT_LT(WhiteShare(image, *hand->cardUIs().back()->rectTransform()), 0.3);
    EXPECT_LT(WhiteShare(image, *m_table->GetPileUI(Type::Foundation, 0)->pileBaseUI()), 0.3);
}

TEST_P(TableScreenshotTest, MidGame) {
    Deal();
    // Following hints from the fixed deal repeats the same game on every run.
    for (int i = 0; i < 12; ++i) {
        TapFirstHint();
    }
    // Three cards drawn onto the waste's fan.
    for (int i = 0; i < 3; ++i) {
        const Pile& hand = m_round->table().hand.pile;
        ASSERT_FALSE(hand.Empty());
        m_table->OnCardDidClicked(m_table->GetCardUI(hand.Top()->index()));
        Play(0.5);
    }
    Play(1);
    const engine::render::Image image = Save("mid_game");
    EXPECT_GT(m_round->moves(), 0);
    // The waste's top card lies face up on its fan.
    const PileUI* waste = m_table->GetPileUI(Type::Waste, 0);
    ASSERT_GE(waste->cardUIs().size(), 3u);
    EXPECT_GT(WhiteShare(image, *waste->cardUIs().back()->rectTransform()), 0.5);
    for (int column = 0; column < Tableau::kPileCount; ++column) {
        const PileUI* pile = m_table->GetPileUI(Type::Tableau, column);
        // The hints may have cleared a column, and an empty one has no top card to measure.
        if (!pile->cardUIs().empty()) {
            EXPECT_GT(WhiteShare(image, TopCardOf(column)), 0.5) << column;
        }
    }
}

TEST_P(TableScreenshotTest, Win) {
    Deal();
    m_table->TestWinDirectly();
    // Waits up to 40 steps of 0.1 s, 4 s in all, for the animation tagged Win. The null test comes
    // first because there may be no animation at all between two others.
    for (int i = 0; i < 40 && (m_table->tableAnimation() == nullptr ||
                               m_table->tableAnimation()->tag() != "Win");
         ++i) {
        Play(0.1);
    }
    ASSERT_NE(m_table->tableAnimation(), nullptr);
    ASSERT_EQ(m_table->tableAnimation()->tag(), "Win");
    const PileUI* animated = m_table->GetPileUI(Type::Animation, 0);
    ASSERT_EQ(animated->cardUIs().size(), 52u);
    // Positions are noted when the animation is first seen, so the distances below measure its
    // movement alone.
    std::vector<engine::Vector3> start;
    for (const auto& view : animated->cardUIs()) {
        start.push_back(view->transform()->position());
    }
    Play(1.5);
    const engine::render::Image image = Save("win");
    // The cards have left the foundations and show their faces where they are now.
    int moved = 0;
    int shown = 0;
    for (size_t i = 0; i < start.size(); ++i) {
        const CardUI& view = *animated->cardUIs()[i];
        // Both limits are below 52 on purpose: some cards may not have set off yet, and others may
        // be off the screen or covered.
        moved += engine::Vector3::Distance(view.transform()->position(), start[i]) > 50 ? 1 : 0;
        shown += WhiteShare(image, *view.rectTransform()) > 0.4 ? 1 : 0;
    }
    EXPECT_GT(moved, 40);
    EXPECT_GT(shown, 15);
    Play(5);
    // Once the animation has run out the table has dropped the round by itself, though the fixture
    // still owns it.
    EXPECT_EQ(m_table->gameRound(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Orientations, TableScreenshotTest,
                         ::testing::Values(Screen{"portrait", 1080, 1920},
                                           Screen{"landscape", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace CardGame::Solitaire::Testing
