/*
 * Checks how a label follows the current language of the main localization package. The fixture
 * fills a package with two languages and makes it the main one, and Label builds an object whose
 * Localize component writes into the Text beside it. The tests then switch the language or call
 * OnLocalize directly and read the text and font back from the Text component.
 */
#include "engine/i18n/localize.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/host/test_host.h"
#include "engine/i18n/localization.h"
#include "engine/ui/text.h"

namespace {

using engine::Localize;

class LocalizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        package.AddLanguage("English",
                            R"({"code": "en", "terms": {"King": "king of hearts",
                                "Helvetica": "DejaVuSans"}})");
        package.AddLanguage(
            "German", R"({"code": "de", "terms": {"King": "König", "Helvetica": "DejaVuSerif"}})");
        package.SetCurrentLanguage("English");
        engine::Localization::SetMain(&package);
    }

    // A text "old" with a Localize of the term King and the font term Helvetica.
    std::pair<engine::Text*, Localize*> Label(const std::string& term = "King") {
        engine::GameObject* object = engine::GameObject::Create("Label");
        auto* text = object->AddComponent<engine::Text>();
        text->SetText("old");
        text->SetFont("Other");
        // The object is inactive while the terms are filled in, so activating it afterwards is
        // what first applies them.
        object->SetActive(false);
        auto* localize = object->AddComponent<Localize>();
        localize->term = term;
        localize->fontTerm = "Helvetica";
        object->SetActive(true);
        return {text, localize};
    }

    engine::TestHost host;
    engine::Localization package{nullptr, [] { return std::string("en"); }};
};

TEST_F(LocalizeTest, KeepsTheTextTranslatedInTheCurrentLanguage) {
    auto [text, localize] = Label();
    EXPECT_EQ(text->text(), "king of hearts");
    EXPECT_EQ(text->font(), "DejaVuSans");

    package.SetCurrentLanguage("German");
    EXPECT_EQ(text->text(), "König");
    EXPECT_EQ(text->font(), "DejaVuSerif");

    // An inactive label misses the language change and keeps the German text; activating it brings
    // it up to date.
    localize->gameObject()->SetActive(false);
    package.SetCurrentLanguage("English");
    EXPECT_EQ(text->text(), "König");
    localize->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), "king of hearts");
}

// The two terms are resolved separately: the missing text term leaves "old" in place while the
// font term still applies.
TEST_F(LocalizeTest, ATermWithoutTranslationLeavesTheText) {
    auto [text, localize] = Label("NoSuchTerm");
    EXPECT_EQ(text->text(), "old");
    EXPECT_EQ(text->font(), "DejaVuSans");
}

TEST_F(LocalizeTest, AppliesItsModifierWhenForced) {
    auto [text, localize] = Label();
    localize->primaryTermModifier = Localize::Modifier::Title;
    // The language has not changed since the last translation, so a plain call leaves the text
    // alone and the new modifier shows only after the forced one.
    localize->OnLocalize();
    EXPECT_EQ(text->text(), "king of hearts");
    localize->OnLocalize(true);
    EXPECT_EQ(text->text(), "King Of Hearts");

    // The mixed-case input tells similar modifiers apart: UpperFirst raises the first letter and
    // keeps "ING", while Title also lowers the rest of each word.
    const struct {
        Localize::Modifier modifier;
        const char* shown;
    } cases[] = {{Localize::Modifier::Unchanged, "kING of hearts"},
                 {Localize::Modifier::ToUpper, "KING OF HEARTS"},
                 {Localize::Modifier::ToLower, "king of hearts"},
                 {Localize::Modifier::UpperFirst, "KING of hearts"},
                 {Localize::Modifier::Title, "King Of Hearts"}};
    for (const auto& test : cases) {
        EXPECT_EQ(Localize::Modify("kING of hearts", test.modifier), test.shown);
    }
}

TEST_F(LocalizeTest, ADestroyedLabelNoLongerListens) {
    auto [text, localize] = Label();
    engine::Object::DestroyImmediate(localize->gameObject());
    package.SetCurrentLanguage("German");
    // Nothing is left to compare; the test passes when the language change gets through without
    // reaching the destroyed component.
    SUCCEED();
}

}  // namespace
