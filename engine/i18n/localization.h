#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundle;
class PreferenceStore;

// The localisation package: terms by key per language, the enabled languages (those with a
// term file), the current language (remembered in the stored preferences) and fonts by term.
//
// A language file is one JSON object: {"code": "en", "terms": {"key": "text", ...}}; its
// language is named in English by the file's asset name ("English"). Until a language is set,
// the current one is the remembered language, else the device's, else the first enabled one.
class Localization {
public:
    static constexpr const char* kStoredLanguageKey = "Localization_CurrentLanguage";

    // `store` remembers the chosen language; null keeps it for this run only. `deviceCode`
    // answers the device's language code (the locale environment by default).
    explicit Localization(PreferenceStore* store,
                          std::function<std::string()> deviceCode = nullptr);
    // Stops being the main package.
    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The package that Localize components follow; null when none is set.
    static Localization* Main();
    static void SetMain(Localization* package);

    // False, with a logged error, when the text is no language file; an existing language of
    // that name is replaced.
    bool AddLanguage(const std::string& name, std::string_view json);
    // Every text asset of the bundle as a language file; answers how many were added.
    int AddLanguages(AssetBundle& bundle);

    // English names of the enabled languages, in the order they were added.
    std::vector<std::string> GetAllLanguages() const;
    bool HasLanguage(std::string_view name) const;
    // The code of an enabled language; empty for any other name.
    std::string GetLanguageCode(std::string_view name) const;

    const std::string& CurrentLanguage();
    std::string CurrentLanguageCode();
    // The enabled language closest to the device's (same code, else same main language), read
    // afresh; the first enabled language when none is close; empty without languages.
    std::string DeviceLanguage() const;
    // Makes an enabled language current and remembers it; false for any other name. When
    // `code` is given it must be the language's code.
    bool SetCurrentLanguage(const std::string& name, std::string_view code = {});

    // The translation in the current or a named language; nothing when the term has none.
    std::optional<std::string> GetTranslation(std::string_view term);
    std::optional<std::string> GetTranslation(std::string_view term,
                                              std::string_view language) const;
    // The name of the font that a font term gives in the current language.
    std::optional<std::string> GetFontName(std::string_view term);

    // Called after every change of the current language.
    int AddLanguageChangedListener(std::function<void()> listener);
    void RemoveLanguageChangedListener(int handle);

private:
    struct Language {
        std::string name;
        std::string code;
        std::map<std::string, std::string, std::less<>> terms;
    };

    const Language* Find(std::string_view name) const;
    void EnsureCurrent();

    PreferenceStore* store_;
    std::function<std::string()> deviceCode_;
    std::vector<Language> languages_;
    std::string current_;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
