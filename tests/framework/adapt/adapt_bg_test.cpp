/*
 * Tests a table background that keeps its picture as a child object and chooses it by theme and
 * screen orientation. The fixture puts the component on a 300 x 200 table under a canvas, and a
 * step of the host brings up the first picture. A test then turns the screen through the adapt
 * manager or sends a theme message, and reads the table's children to see whether the picture was
 * replaced, kept or removed.
 */
#include "framework/adapt/adapt_bg.h"

#include <gtest/gtest.h>

#include <string>

#include "cards/data/data_mgr.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/texture.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/messages.h"
#include "tests/cards/themes/theme_fixture.h"
#include "tests/framework/adapt/native_stand_in.h"

namespace {

// A 300 x 200 table background over the shipped theme definitions, whose first table theme
// reads its pictures from "tablebg/bg01".
class AdaptBgTest : public ThemeTest {
protected:
    void SetUp() override {
        ThemeTest::SetUp();
        // The deal lists the data manager also reads are not written here.
        engine::Log::SetEchoLevel(engine::LogType::Exception);
        engine::Screen::SetSize(540, 960);
        // The manager records the screen when it wakes, so the size has to be set first; a later
        // turn to 960 x 540 then counts as a change.
        AdaptMgr::S();
        // These names end up in the texture names the tests expect, so the spelling Lanscape has
        // to match in both places.
        WriteBundle("tablebg/bg01", {"Portrait", "Lanscape"});
        PrefabLibrary::S().Add(
            CardGame::DataMgr::kDefinesPrefab,
            engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                 "/assets/bundles/prefabs/CardGameDefines.json"));
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* table = engine::GameObject::Create("Table", canvas->transform());
        own = table->AddComponent<engine::RectTransform>();
        own->SetSizeDelta({300, 200});
        table->AddComponent<AdaptBg>();
    }

    void TearDown() override {
        ThemeTest::TearDown();
        engine::Log::SetEchoLevel(engine::LogType::Warning);
    }

    // Listeners run inside CheckOrientation, so the new picture can be checked right after the
    // call without another step.
    void Turn(bool portrait) {
        engine::Screen::SetSize(portrait ? 540 : 960, portrait ? 960 : 540);
        AdaptMgr::S()->CheckOrientation(false);
    }

    // The texture name of the first child's picture ("" without one).
    std::string Shown() const {
        if (own->childCount() == 0) {
            return "";
        }
        const auto* image = own->GetChild(0)->gameObject()->GetComponent<engine::Image>();
        return image && image->sprite() ? image->sprite()->texture()->name() : "";
    }

    NativeStandIn native;
    engine::RectTransform* own = nullptr;
};

TEST_F(AdaptBgTest, CoversItsRectangleWithThePictureOfTheOrientation) {
    host().Step();
    ASSERT_EQ(Shown(), "tablebg/bg01/Portrait");
    auto* bg = static_cast<engine::RectTransform*>(own->GetChild(0));
    EXPECT_EQ(bg->anchoredPosition(), (engine::Vector2{0, 0}));
    // One-pixel pictures: the larger ratio is 300, and depth is flattened.
    EXPECT_EQ(bg->localScale(), (engine::Vector3{300, 300, 0}));
    EXPECT_FALSE(bg->gameObject()->GetComponent<engine::Image>()->raycastTarget());

    Turn(false);
    // Still one child: the portrait picture was replaced, not covered by a second one.
    EXPECT_EQ(own->childCount(), 1);
    EXPECT_EQ(Shown(), "tablebg/bg01/Lanscape");
}

TEST_F(AdaptBgTest, OnlyBackgroundAndAllThemeChangesRenewIt) {
    host().Step();
    struct Case {
        Vorn::EventParams param;
        bool renews;
    };
    // 0 and 2147483647 renew the picture; 1 to 4 and a message with no parameter leave it alone.
    const Case cases[] = {
        {{0}, true},  {{2147483647}, true}, {{1}, false}, {{2}, false},
        {{3}, false}, {{4}, false},         {{}, false},
    };
    for (const Case& c : cases) {
        // An empty list has no front element to read, so its trace shows -1.
        SCOPED_TRACE(c.param.empty() ? -1 : std::any_cast<int>(c.param.front()));
        // A renewed picture is a new child, so comparing addresses is enough; the old pointer is
        // not read after the message.
        const engine::Transform* before = own->GetChild(0);
        Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshTheme, c.param);
        EXPECT_EQ(own->GetChild(0) != before, c.renews);
        EXPECT_EQ(own->childCount(), 1);
    }
}

TEST_F(AdaptBgTest, RemovesOnlyItsFirstChildAndShowsNothingWithoutATheme) {
    host().Step();
    engine::GameObject::Create("Border", own);
    // Bg at index 0 is removed, Border moves up to 0, and the new Bg is appended at 1.
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshTheme, {0});
    ASSERT_EQ(own->childCount(), 2);
    EXPECT_EQ(own->GetChild(0)->gameObject()->name(), "Border");
    EXPECT_EQ(own->GetChild(1)->gameObject()->name(), "Bg");

    CardGame::DataMgr::S().SetUsingTableThemeIndex(99);
    // Border is now the first child, so it is the one removed. Theme index 99 yields no new
    // picture, which leaves the Bg of the previous refresh alone.
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshTheme, {0});
    ASSERT_EQ(own->childCount(), 1);
    EXPECT_EQ(own->GetChild(0)->gameObject()->name(), "Bg");
}

}  // namespace
