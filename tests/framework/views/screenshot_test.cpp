/*
 * Draws real list views through a software renderer, saves pictures of them in both orientations
 * and checks a few pixels. The fixture builds a portrait canvas with a table-coloured background,
 * and MakeScrollView adds a title bar and a scroll view for a test to fill. Turn swaps the sides
 * of the screen and sends the orientation change, after which the views are measured and drawn
 * again. The saved pictures are not compared with anything; the pixel and layout assertions decide
 * the result. Colours are shared constants, so what is drawn and what is expected cannot drift
 * apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/views/grid_list_view.h"
#include "framework/views/table_view.h"
#include "tests/framework/adapt/native_stand_in.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

constexpr int kShort = 270;
constexpr int kLong = 480;

const Color kFace{0.97f, 0.95f, 0.9f, 1};
const Color kTable{0.05f, 0.3f, 0.18f, 1};
const Color kTitle{0.02f, 0.15f, 0.08f, 1};
// Serves as the four card suits and as the four row stripes, so indexes into it must stay between
// 0 and 3.
const Color kSuits[] = {{0.15f, 0.15f, 0.2f, 1},
                        {0.8f, 0.1f, 0.15f, 1},
                        {0.1f, 0.45f, 0.2f, 1},
                        {0.9f, 0.45f, 0.05f, 1}};

RectTransform* Stretch(const std::string& name, engine::Transform* parent, Vector2 offsetMin,
                       Vector2 offsetMax) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    // With the anchors on opposite corners of the parent, the offsets act as margins: {8, 8} and
    // {-8, -44} leave 8 at the left, bottom and right and 44 at the top. The rectangle therefore
    // follows its parent when the screen turns.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
    return rect;
}

// The text fills its parent and is centred in it, which leaves the parent's edges free for the
// pixel checks.
engine::Text* Label(engine::Transform* parent, const std::string& text, int size, Color colour) {
    auto* rect = Stretch("Label", parent, {0, 0}, {0, 0});
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(colour);
    return label;
}

// A portrait software screen with the UI drawn every frame; turning swaps its sides as a phone
// does and runs the orientation check.
class ViewScreenshotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The UI system takes a plain pointer to the renderer, so the renderer is made first and
        // must outlive it.
        renderer = std::make_unique<engine::render::SoftwareRenderer>(kShort, kLong);
        input = std::make_unique<engine::InputSystem>(engine());
        ui = std::make_unique<engine::UiSystem>(engine(), renderer.get());
        engine::Screen::SetSize(kShort, kLong);
        AdaptMgr::S()->SetOrientation(AdaptMgr::Type::Auto);
        // The canvas is built after the screen has its size. The background is its first child,
        // and the title bar and view are added later and appear over it.
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        canvas = root->AddComponent<RectTransform>();
        root->AddComponent<engine::Canvas>();
        Stretch("Background", canvas, {0, 0}, {0, 0})
            ->gameObject()
            ->AddComponent<engine::Image>()
            ->SetColor(kTable);
    }

    void TearDown() override {
        // Released in the reverse of the order they were made: the UI system goes before the
        // renderer it points to, and all three go before the engine is torn down.
        ui.reset();
        input.reset();
        renderer.reset();
        EngineTest::TearDown();
    }

    // The renderer swaps its sides first and the screen copies them. One frame then runs at the
    // new size before the orientation check, so listeners such as GridTurner rebuild against the
    // turned layout. Three more frames let the rebuilt view settle and be drawn.
    void Turn(engine::render::Orientation orientation) {
        renderer->RequestOrientation(orientation);
        engine::Screen::SetSize(renderer->width(), renderer->height());
        Step(0.02);
        AdaptMgr::S()->CheckOrientation(false);
        Step(0.02, 3);
    }

    // A failed assertion leaves this function but not the calling test, which goes on to its pixel
    // checks.
    void Save(const std::string& file) { ASSERT_TRUE(renderer->SavePng(file)) << file; }

    // Whether the colour drawn at a point of a rectangle, given as fractions of its width and
    // height from its bottom-left corner, is `expected`.
    ::testing::AssertionResult DrawnAt(const RectTransform& rect, float across, float up,
                                       Color expected) const {
        // Corner 0 is the bottom-left and corner 2 the top-right. Fractions may go outside 0 to 1
        // to reach beside the rectangle, but the point has to land on the screen.
        const auto corners = rect.GetWorldCorners();
        const int x = static_cast<int>(corners[0].x + across * (corners[2].x - corners[0].x));
        const int y = static_cast<int>(corners[0].y + up * (corners[2].y - corners[0].y));
        // World y grows upwards while picture rows count from the top. On a screen 480 high, y =
        // 477 reads row 480 - 1 - 477 = 2.
        const engine::render::Rgba8 p = renderer->screen().Pixel(x, renderer->height() - 1 - y);
        const auto near = [](std::uint8_t channel, float value) {
            // A difference of 2 out of 255 is allowed for rounding: 0.97 becomes 247, so 245 to
            // 249 pass. Alpha is not compared.
            return std::abs(static_cast<int>(channel) - static_cast<int>(value * 255 + 0.5f)) <= 2;
        };
        if (near(p.r, expected.r) && near(p.g, expected.g) && near(p.b, expected.b)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int{p.r} << " "
                                             << int{p.g} << " " << int{p.b};
    }

    // The first face is drawn in its place, the table shows in the gap to its right, and the
    // title bar runs along the top.
    void ExpectFacesDrawn(const Vorn::UGridListView& grid) const {
        ASSERT_FALSE(grid.items().empty());
        const auto* face = grid.items().front()->GetComponent<RectTransform>();
        EXPECT_TRUE(DrawnAt(*face, 0.1f, 0.9f, kFace));
        EXPECT_TRUE(DrawnAt(*face, 1.07f, 0.5f, kTable));
        EXPECT_TRUE(DrawnAt(*canvas, 0.01f, 0.995f, kTitle));
    }

    // The row at the head of the sight is drawn in its stripe's colour (near its bottom edge,
    // the part that shows when it is half scrolled out).
    void ExpectHeadRowDrawn(const UITableView& table) const {
        const UITableViewCell* head = table.HeadCellInSight();
        ASSERT_NE(head, nullptr);
        EXPECT_TRUE(DrawnAt(*head->rcTransform(), 0.02f, 0.1f, kSuits[head->index % 4]));
    }

    // A scroll view under a title bar, with a content rectangle hung from its top.
    engine::GameObject* MakeScrollView(const std::string& title) {
        auto* bar = Stretch("Title", canvas, {0, 0}, {0, 0});
        // Raising the lower anchor to the parent's top edge and the lower offset to -36 makes a
        // strip 36 high at any screen width. The view starts 44 below the top, which leaves 8
        // between them.
        bar->SetAnchorMin({0, 1});
        bar->SetOffsetMin({0, -36});
        bar->gameObject()->AddComponent<engine::Image>()->SetColor(kTitle);
        Label(bar, title, 16, Color::white());
        auto* view = Stretch("View", canvas, {8, 8}, {-8, -44});
        view->gameObject()->AddComponent<engine::ScrollRect>()->SetMovementType(
            engine::MovementType::Clamped);
        return view->gameObject();
    }

    // Constructed with the fixture, so it is already in place when SetUp first reaches AdaptMgr.
    NativeStandIn native;
    std::unique_ptr<engine::render::SoftwareRenderer> renderer;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::UiSystem> ui;
    RectTransform* canvas = nullptr;
};

// Rebuilds the grid's rows when the screen turns, as the bag screens do.
struct GridTurner {
    Vorn::UGridListView* grid;
    // The last argument asks for a full set-up, which counts the items per row again for the new
    // width. The orientation flag is not needed because the grid measures its view.
    void OnOrientationChanged(bool) { grid->ResetPrefab(52, 0, true); }
};

TEST_F(ViewScreenshotTest, GridOfFiftyTwoFaces) {
    engine::GameObject* view = MakeScrollView("52 card faces");
    auto* grid = view->AddComponent<Vorn::UGridListView>();
    engine::GameObject* face = engine::GameObject::Create("Face");
    face->AddComponent<RectTransform>()->SetSizeDelta({56, 76});
    face->AddComponent<engine::Image>()->SetColor(kFace);
    face->AddComponent<Vorn::UListItemView>();
    Label(face->transform(), "", 18, Color::black());
    // The face is a template: it is hidden once complete, and the grid's own items appear in its
    // place.
    face->SetActive(false);
    grid->itemPrefab = {face};
    grid->spacing = {8, 8};
    grid->padding = {6, -6};
    grid->needMask = true;
    // The value is index % 13 and the suit index / 13, so item 27 is a "2" in the third colour.
    // Indexes must stay below 52, or the suit would run past its four entries.
    grid->SetCellRenderer([](engine::Transform* item, int index) {
        static const char* kValues[] = {"A", "2", "3",  "4", "5", "6", "7",
                                        "8", "9", "10", "J", "Q", "K"};
        auto* text = item->GetComponentInChildren<engine::Text>();
        text->SetText(kValues[index % 13]);
        text->SetColor(kSuits[index / 13]);
    });
    // A frame runs with the view in place before the grid builds its content from the view's size.
    Step(0.02);
    grid->SetDataCount(52);
    Step(0.02, 2);
    // The content takes the view's width: 270 less a margin of 8 on each side, 254.
    EXPECT_EQ(grid->content->sizeDelta().x, kShort - 16.0f);
    Save("grid_52_portrait.png");
    ExpectFacesDrawn(*grid);

    GridTurner turner{grid};
    // The listener is registered by address, so it is removed below before turner goes out of
    // scope.
    AdaptMgr::S()->onOrientationChanged.Add(&turner, &GridTurner::OnOrientationChanged);
    Turn(engine::render::Orientation::Landscape);
    EXPECT_EQ(engine::Screen::width(), kLong);
    // The turned view is 480 - 16 = 464 wide and 270 - 52 = 218 high. That gives 7 faces to a row,
    // 2 whole rows and 2 spare ones, 28 items.
    EXPECT_EQ(grid->GetMaxShowItemNum(), 7 * (2 + 2));  // 464 / 64 a row, 218 / 76 rows
    Save("grid_52_landscape.png");
    ExpectFacesDrawn(*grid);
    AdaptMgr::S()->onOrientationChanged.Remove(&turner, &GridTurner::OnOrientationChanged);
}

// Rows of three heights, striped, each naming its index and height.
class StripedRows : public UITableViewDataSource, public UITableViewDelegate {
public:
    std::uint32_t NumberOfCells(UITableView&) override { return 40; }
    UITableViewCell* CellForIndex(UITableView& table, int index) override {
        // Null means that no row is free for reuse, and a new one is built. It hangs from the top
        // of the content and spans its width.
        UITableViewCell* cell = table.DequeueReusableCell();
        if (cell == nullptr) {
            engine::GameObject* object = engine::GameObject::Create("Row");
            auto* rect = object->AddComponent<RectTransform>();
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({1, 1});
            rect->SetPivot({0.5f, 1});
            object->AddComponent<engine::Image>();
            cell = object->AddComponent<UITableViewCell>();
            Label(object->transform(), "", 14, Color::white());
        }
        // A reused row still carries the height, colour and text of its former index, so these are
        // set again on both paths.
        const float height = HeightForIndex(table, index);
        // A width delta of 0 keeps the full width of the parent. The row is 2 shorter than the
        // height given to the table, which leaves a thin line between stripes.
        cell->rcTransform()->SetSizeDelta({0, height - 2});
        cell->GetComponent<engine::Image>()->SetColor(kSuits[index % 4]);
        cell->GetComponentInChildren<engine::Text>()->SetText(
            "Row " + std::to_string(index) + "  (" + std::to_string(static_cast<int>(height)) +
            ")");
        return cell;
    }
    // Heights repeat as 30, 45 and 60: row 5 has 5 % 3 = 2 and is 60 high. Forty rows add up to 14
    // x 30 + 13 x 45 + 13 x 60 = 1785.
    float HeightForIndex(UITableView&, int index) override {
        return 30.0f + 15.0f * static_cast<float>(index % 3);
    }
    void OnScrollChanged(Vector2) override {}
};

TEST_F(ViewScreenshotTest, VariableHeightTableHalfWay) {
    engine::GameObject* view = MakeScrollView("Table scrolled half-way");
    // The view stays inactive until its content, data source and delegate are set, so the table
    // does not start half wired.
    view->SetActive(false);
    auto* content = Stretch("Content", view->transform(), {0, 0}, {0, 0});
    // Hangs the content from the top edge of the view at full width, so that scrolling moves it
    // upwards from there.
    content->SetAnchorMin({0, 1});
    content->SetPivot({0.5f, 1});
    view->GetComponent<engine::ScrollRect>()->SetContent(content);
    view->GetComponent<engine::ScrollRect>()->SetHorizontal(false);
    view->AddComponent<engine::RectMask2D>();
    auto* table = view->AddComponent<UITableView>();
    StripedRows rows;
    table->Datasource = &rows;
    table->Delegate = &rows;
    view->SetActive(true);
    Step(0.02, 2);
    table->ScrollToOffset({0, table->MaxOffset().y / 2});
    Step(0.02, 2);
    ASSERT_FALSE(table->GetVisibleCells().empty());
    // Row 10 begins only 435 down, after three groups of 135 and one row of 30, so a table
    // half-way through its 1785 must show a later row at its head.
    EXPECT_GT(table->HeadCellInSight()->index, 10);
    Save("table_half_portrait.png");
    ExpectHeadRowDrawn(*table);

    Turn(engine::render::Orientation::Landscape);
    // The largest offset depends on the height of the view, so half-way is worked out again after
    // the turn.
    table->ScrollToOffset({0, table->MaxOffset().y / 2});
    Step(0.02, 2);
    EXPECT_GT(table->HeadCellInSight()->index, 10);
    Save("table_half_landscape.png");
    ExpectHeadRowDrawn(*table);
}

}  // namespace
