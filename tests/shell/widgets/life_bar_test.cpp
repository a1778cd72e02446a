/*
 * Checks how a row of life icons follows the life count and when a lost life opens a notification
 * effect. SetUp gives the bar five icons, each with its own sprite, and a small effect template.
 * The tests call DisplayLife, then count the active icons and the effects found under the canvas.
 */
#include "shell/widgets/life_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "shell/widgets/notification_effect.h"
#include "shell/widgets/shell_widget_types.h"
#include "tests/shell/widgets/shell_widget_fixture.h"

namespace {

constexpr const char* kNotification = R"({
  "name": "NotificationEffect",
  "components": [
    {"type": "RectTransform"},
    {"type": "NotificationEffect", "fields": {"m_imageTarget": {"ref": "NotificationEffect/Picture"},
                                              "m_textNum": {"ref": "NotificationEffect/Num"}}}
  ],
  "children": [
    {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Num", "components": [{"type": "RectTransform"}, {"type": "Text"}]}
  ]
})";

class LifeBarTest : public ShellWidgetTest {
protected:
    void SetUp() override {
        ShellWidgetTest::SetUp();
        RegisterShellWidgetTypes();
        AddTemplate<UIEffectNameGroup>(
            UIEffectName::NotificationEffect,
            engine::Prefab::FromText(kNotification, "NotificationEffect.json"));
        bar = Make<LifeBar>("Lives", canvas);
        for (int i = 0; i < 5; ++i) {
            // The icon gets a raw pointer, so the fixture keeps the sprite itself alive in this
            // list.
            sprites.push_back(engine::Sprite::Create(
                engine::render::Texture::FromPixels(engine::render::Image(40, 30))));
            auto* icon = Make<engine::Image>("Life", bar->transform(), {i * 30.0f, 0}, {20, 20});
            icon->SetSprite(sprites.back().get());
            icon->SetColor({1, 0.2f, 0.2f, 1});
            bar->m_goLifes.emplace_back(icon->gameObject());
        }
    }

    int Shown() const {
        int shown = 0;
        for (const auto& icon : bar->m_goLifes) {
            shown += icon->activeSelf() ? 1 : 0;
        }
        return shown;
    }

    std::vector<NotificationEffect*> Pops() const {
        return canvas->gameObject()->GetComponentsInChildren<NotificationEffect>();
    }

    LifeBar* bar = nullptr;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
};

TEST_F(LifeBarTest, OnlyADropBelowTheLastRecordedCountPops) {
    // The pops field is a running total, as no frame runs between cases to end an effect. Traced:
    // 2 is below 3 and pops; 4 and 3 are not below 2; 6 and -1 lie outside the five icons and
    // leave three shown; 0 is below 2 and pops again.
    struct Case {
        int life;
        int shown;
        int pops;
    };
    // The rise to 4 keeps 2 as the last count, so the fall to 3 does not pop.
    for (const Case& c : {Case{3, 3, 0}, Case{2, 2, 1}, Case{4, 4, 1}, Case{3, 3, 1}, Case{6, 3, 1},
                          Case{-1, 3, 1}, Case{0, 0, 2}}) {
        SCOPED_TRACE(c.life);
        bar->DisplayLife(c.life);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(static_cast<int>(Pops().size()), c.pops);
    }
    EXPECT_EQ(bar->lastLife(), 0);
}

TEST_F(LifeBarTest, ThePopShowsMinusOneOverTheIconThatWent) {
    bar->DisplayLife(3);
    bar->DisplayLife(2);
    ASSERT_EQ(Pops().size(), 1u);
    const NotificationEffect* pop = Pops().front();
    EXPECT_EQ(pop->m_textNum->text(), "-1");
    const engine::Image* picture = pop->m_imageTarget.get();
    // Icons fill from index 0, so going from 3 lives to 2 switches off index 2, and the effect
    // must copy that icon's place, sprite and colour.
    EXPECT_EQ(picture->transform()->position(), bar->m_goLifes[2]->transform()->position());
    EXPECT_EQ(picture->sprite(), sprites[2].get());
    EXPECT_EQ(picture->color(), (engine::Color{1, 0.2f, 0.2f, 1}));
    // 160 units hold four copies of the 40-pixel picture.
    EXPECT_EQ(picture->rectTransform()->rect().width, 40);
    // By 0.45 seconds the copy has grown to its full scale, 160 / 40 = 4.
    Run(0.45);
    EXPECT_EQ(picture->transform()->localScale().x, 4);
}

}  // namespace
