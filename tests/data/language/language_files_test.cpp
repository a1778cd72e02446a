// The shipped term files and templates: every language has every term, with the placeholders,
// markers and tags of English; every template text carries a term; the fonts draw every letter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/language/task_language_setting.h"
#include "engine/json/json.h"
#include "engine/render/font.h"
#include "engine/render/utf8.h"
#include "tests/data/language/term_markup.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using Terms = std::map<std::string, std::string>;

const fs::path kBundles = fs::path(SPIDER_SOURCE_DIR) / "assets" / "bundles";
// The text of these terms is the name of a font to load, not words for a player, so the letter
// check leaves them out.
constexpr const char* kFontTerms[] = {"Helvetica",
                                      "Helvetica-Bold",
                                      "SourceHanSansKR-Regular",
                                      "SourceHanSansKR-Bold",
                                      "SourceHanSansCN-Regular",
                                      "SourceHanSansCN-Bold",
                                      "NotoSerifThai-Medium",
                                      "NotoSerifThai-Bold"};

// A file that does not parse is recorded as a failure without ending the test, and an empty object
// goes back to the caller in its place.
Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::json::Parse(text.str(), engine::JsonComments::Allowed);
    EXPECT_TRUE(parsed.has_value()) << path;
    return parsed ? *parsed : Json::object();
}

// Every shipped language by English name.
std::map<std::string, Terms> Languages() {
    std::map<std::string, Terms> languages;
    for (const auto& entry : fs::directory_iterator(kBundles / "localization")) {
        if (entry.path().extension() == ".json") {
            // The file name without its extension becomes the key: "Chinese (Traditional).json"
            // gives "Chinese (Traditional)". The other tests look languages up by exactly this
            // name.
            languages[entry.path().stem().string()] = ReadJson(entry.path())["terms"].get<Terms>();
        }
    }
    return languages;
}

bool IsFontTerm(const std::string& key) {
    return std::find(std::begin(kFontTerms), std::end(kFontTerms), key) != std::end(kFontTerms);
}

// A multiset is walked in sorted order and keeps duplicates, so the tokens b, a, b give "a b b ".
// A translation may therefore move a token within the sentence, but losing or repeating one
// changes the string.
std::string Join(const std::multiset<std::string>& tokens) {
    std::string joined;
    for (const auto& token : tokens) {
        joined += token + " ";
    }
    return joined;
}

// Gathers the gaps of all languages before the single check at the end, so one run reports the
// whole list instead of stopping at the first gap.
TEST(LanguageFilesTest, EveryLanguageHasEveryEnglishTerm) {
    const auto languages = Languages();
    const Terms& english = languages.at("English");
    std::string missing;
    for (const auto& [language, terms] : languages) {
        std::string keys;
        for (const auto& [key, text] : english) {
            // A term that is present but empty counts as missing too.
            if (auto found = terms.find(key); found == terms.end() || found->second.empty()) {
                keys += "\n    " + key + ": " + text;
            }
        }
        if (!keys.empty()) {
            missing += "\n" + language + " lacks:" + keys;
        }
    }
    EXPECT_TRUE(missing.empty()) << "terms without a translation:" << missing;
}

TEST(LanguageFilesTest, TranslationsKeepThePlaceholdersMarkersAndTagsOfEnglish) {
    const auto languages = Languages();
    const Terms& english = languages.at("English");
    for (const auto& [language, terms] : languages) {
        for (const auto& [key, text] : terms) {
            auto source = english.find(key);
            // The reverse of the test above: no language may have a term that English lacks. It is
            // an ASSERT because the iterator is dereferenced right below.
            ASSERT_NE(source, english.end()) << language << " has the unknown term " << key;
            EXPECT_EQ(Join(term_markup::Tokens(text)), Join(term_markup::Tokens(source->second)))
                << language << " " << key << ": " << text;
        }
    }
}

TEST(LanguageFilesTest, ThePickerOffersEveryShippedLanguageButThai) {
    TaskLanguageSetting task;
    for (const auto& [language, terms] : Languages()) {
        // A language file added without an entry in the task's list fails here; Thai has a file
        // but must stay out of the list.
        EXPECT_EQ(task.GetLanguageInfoOfLanguageEnName(language, false).has_value(),
                  language != "Thai")
            << language;
    }
    // Without the count, a folder with no language files would let the loop pass with nothing
    // checked.
    EXPECT_EQ(Languages().size(), 18u) << "the 17 languages of the picker and Thai";
}

// Every letter of every term is drawn by the language's fonts; the languages of Latin letters
// keep English's fonts, the others have their own face for their own script.
TEST(LanguageFilesTest, EachLanguagesFontsDrawEveryLetterOfItsTerms) {
    const auto languages = Languages();
    const Terms& english = languages.at("English");
    // A letter of the script each language's own face must have.
    const std::map<std::string, char32_t> ownScript = {{"Japanese", U'ス'},
                                                       {"Chinese", U'纸'},
                                                       {"Chinese (Traditional)", U'紙'},
                                                       {"Korean", U'솔'},
                                                       {"Thai", U'ไ'}};
    engine::render::FontLibrary fonts;
    for (const auto& [language, terms] : languages) {
        SCOPED_TRACE(language);
        const auto own = ownScript.find(language);
        // A language missing from ownScript must name the same eight fonts as English, term by
        // term; a typo or a leftover name shows up here.
        if (own == ownScript.end()) {
            for (const char* term : kFontTerms) {
                EXPECT_EQ(terms.at(term), english.at(term)) << term;
            }
        }
        for (const char* term : {"Helvetica", "Helvetica-Bold"}) {
            // The term's text is the font name, so the same key can load a different face for each
            // language. A null font ends the test, as it is used below.
            engine::render::Font* font = fonts.Get(terms.at(term), 24);
            ASSERT_NE(font, nullptr) << terms.at(term);
            if (own != ownScript.end()) {
                // One typical letter is enough to tell whether the face covers the script at all;
                // the loop below then goes through the real texts.
                EXPECT_TRUE(font->HasGlyph(own->second)) << terms.at(term) << " is not its own";
            }
            // A set counts a letter once however often it occurs, and its first element is the
            // lowest code point, which the message prints.
            std::set<char32_t> lacking;
            for (const auto& [key, text] : terms) {
                if (IsFontTerm(key)) {
                    continue;
                }
                // Markup is removed first, since its characters are not drawn as text and need no
                // glyph.
                for (char32_t c : engine::render::DecodeUtf8(term_markup::WithoutMarkup(text))) {
                    // The space and the control characters below it, line breaks among them, have
                    // no shape to look for.
                    if (c > U' ' && !font->Draws(c)) {
                        lacking.insert(c);
                    }
                }
            }
            // The count is streamed before std::hex and so stays decimal, while the code point
            // after it comes out in hexadecimal.
            EXPECT_TRUE(lacking.empty())
                << terms.at(term) << " lacks " << lacking.size() << " characters, the first U+"
                << std::hex << (lacking.empty() ? 0 : int(*lacking.begin()));
        }
    }
}

// The templates' texts: every Text has a Localize beside it whose term English knows, and every
// override that sets a text a player reads sets the term too.
TEST(LanguageFilesTest, EveryTemplateTextCarriesAKnownTerm) {
    // A copy, because Languages() returns a temporary map that is gone after this statement; a
    // reference into it would dangle.
    const Terms english = Languages().at("English");
    std::string faults;
    // A std::function rather than a plain lambda, so that the body can call itself by name. Faults
    // are appended to one string, and the walk goes on after each.
    const std::function<void(const Json&, const std::string&)> walk = [&](const Json& node,
                                                                          const std::string& at) {
        if (node.is_array()) {
            for (const Json& item : node) {
                // An array adds no step to the path; its items are named by their own objects.
                walk(item, at);
            }
            return;
        }
        if (!node.is_object()) {
            return;
        }
        // The path grows by one name per level, so a fault in object Title under Root of Menu.json
        // reads "Menu.json:/Root/Title". An object without a name adds a bare slash.
        const std::string path = at + "/" + node.value("name", std::string());
        if (node.contains("components")) {
            // Both flags are judged after the whole list has been read, as Localize may stand
            // before or after Text.
            bool text = false;
            bool localize = false;
            for (const Json& component : node["components"]) {
                const std::string type = component.value("type", std::string());
                text = text || type == "Text";
                if (type == "Localize") {
                    localize = true;
                    const std::string term =
                        component.value("fields", Json::object()).value("term", std::string());
                    // An empty term is allowed; a term that is set must be known to English.
                    if (!term.empty() && !english.contains(term)) {
                        faults += "\n" + path + ": unknown term " + term;
                    }
                }
            }
            if (text && !localize) {
                faults += "\n" + path + ": a Text without Localize";
            }
        }
        if (node.contains("overrides")) {
            // Overrides map a target inside a nested template to the component fields it changes.
            // An entry that leaves the text alone is passed over.
            for (const auto& [target, entry] : node["overrides"].items()) {
                if (!entry.contains("Text") || !entry["Text"].contains("text")) {
                    continue;
                }
                const std::string shown = entry["Text"]["text"].get<std::string>();
                // A text without Latin words, such as a bare number, has nothing to translate and
                // may be set without a term.
                const bool words = term_markup::HasLatinWord(shown, 2);
                if (words && !entry.contains("Localize")) {
                    faults += "\n" + path + " " + target + ": \"" + shown + "\" without a term";
                }
                if (entry.contains("Localize")) {
                    const std::string term = entry["Localize"].value("term", std::string());
                    if (!term.empty() && !english.contains(term)) {
                        faults += "\n" + path + " " + target + ": unknown term " + term;
                    }
                }
            }
        }
        // The children arrive as one array, which the first branch unpacks under this object's
        // path.
        if (node.contains("children")) {
            walk(node["children"], path);
        }
    };
    int files = 0;
    for (const char* folder : {"prefabs", "scenes"}) {
        for (const auto& entry : fs::directory_iterator(kBundles / folder)) {
            if (entry.path().extension() == ".json") {
                ++files;
                walk(ReadJson(entry.path()), entry.path().filename().string() + ":");
            }
        }
    }
    // Guards against a wrong or empty folder, which would otherwise leave faults empty and the
    // test passing.
    EXPECT_GT(files, 50);
    EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
