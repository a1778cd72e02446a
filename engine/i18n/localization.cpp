/*
 * Holds the terms of each language and answers lookups in the current one. Languages come from
 * JSON files and keep the order in which they were first added, which decides ties and the last
 * fallback. The current language is chosen lazily, on first use: the remembered one if it is
 * loaded, else the best match for the device. An explicit choice is stored and then announced to
 * the listeners, so languages should be added before the first lookup.
 */
#include "engine/i18n/localization.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"
#include "engine/i18n/device_language.h"
#include "engine/json/json.h"
#include "engine/storage/preference_store.h"

namespace engine {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char may hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The part before the first hyphen in lower case: "pt-BR" gives "pt", and a code without a hyphen
// is kept whole.
std::string MainLanguage(std::string_view code) {
    return Lower(code.substr(0, code.find('-')));
}

Localization* g_main = nullptr;

}  // namespace

// Clears the global pointer only if it refers to this object, so destroying another package leaves
// the main one in place. SetMain takes no ownership.
Localization::~Localization() {
    if (g_main == this) {
        g_main = nullptr;
    }
}

Localization* Localization::Main() {
    return g_main;
}

void Localization::SetMain(Localization* package) {
    g_main = package;
}

Localization::Localization(PreferenceStore* store, std::function<std::string()> deviceCode)
    : store_(store), deviceCode_(std::move(deviceCode)) {
    // Calling an empty std::function throws, so the environment lookup stands in when no source is
    // given.
    if (!deviceCode_) {
        deviceCode_ = [] { return DeviceLanguageCode(); };
    }
}

bool Localization::AddLanguage(const std::string& name, std::string_view json) {
    std::string reason;
    const auto parsed = json::Parse(json, JsonComments::Rejected, &reason);
    // A null `terms` covers both failed parsing and a missing member, and the checks below run
    // left to right so that neither is dereferenced.
    const Json* terms = parsed ? json::Member(*parsed, "terms") : nullptr;
    if (!parsed || !parsed->is_object() || terms == nullptr || !terms->is_object() ||
        name.empty()) {
        Log::Error("Localization: the language file " + name + " is unreadable " + reason);
        return false;
    }
    Language language{name, json::GetString(*parsed, "code", ""), {}};
    for (const auto& [key, value] : terms->items()) {
        // A term that is not text is logged and left out, while the rest of the file still loads.
        if (value.is_string()) {
            language.terms.emplace(key, value.get<std::string>());
        } else {
            Log::Error("Localization: the term " + key + " of " + name + " is no text");
        }
    }
    // A language added again replaces the earlier one in its old place, terms and all; the two are
    // not merged.
    const auto existing = std::find_if(languages_.begin(), languages_.end(),
                                       [&name](const Language& l) { return l.name == name; });
    if (existing != languages_.end()) {
        *existing = std::move(language);
    } else {
        languages_.push_back(std::move(language));
    }
    return true;
}

int Localization::AddLanguages(AssetBundle& bundle) {
    int added = 0;
    for (const std::string& name : bundle.AssetNames()) {
        // Assets without text and files that AddLanguage refuses are not counted, and neither
        // stops the loop.
        if (const auto text = bundle.LoadText(name); text && AddLanguage(name, *text)) {
            ++added;
        }
    }
    return added;
}

std::vector<std::string> Localization::GetAllLanguages() const {
    std::vector<std::string> names;
    names.reserve(languages_.size());
    for (const Language& language : languages_) {
        names.push_back(language.name);
    }
    return names;
}

bool Localization::HasLanguage(std::string_view name) const {
    return Find(name) != nullptr;
}

std::string Localization::GetLanguageCode(std::string_view name) const {
    const Language* language = Find(name);
    return language != nullptr ? language->code : std::string();
}

const std::string& Localization::CurrentLanguage() {
    EnsureCurrent();
    return current_;
}

std::string Localization::CurrentLanguageCode() {
    return GetLanguageCode(CurrentLanguage());
}

std::string Localization::DeviceLanguage() const {
    if (languages_.empty()) {
        return {};
    }
    const std::string device = Lower(deviceCode_());
    if (!device.empty()) {
        // The exact pass runs over all languages before the looser one: for a "pt-BR" device,
        // "pt-BR" wins even if "pt-PT" was added earlier. With only "pt-PT" loaded, the second
        // pass picks it by its main part.
        for (const Language& language : languages_) {
            if (Lower(language.code) == device) {
                return language.name;
            }
        }
        for (const Language& language : languages_) {
            if (MainLanguage(language.code) == MainLanguage(device)) {
                return language.name;
            }
        }
    }
    // Nothing matched or the device gave no code, so the language added first is used.
    return languages_.front().name;
}

bool Localization::SetCurrentLanguage(const std::string& name, std::string_view code) {
    const Language* language = Find(name);
    // The code is an optional cross-check that ignores case; an empty one accepts any language of
    // that name. A refusal leaves the current and stored language as they were.
    if (language == nullptr || (!code.empty() && Lower(code) != Lower(language->code))) {
        Log::Error("Localization: no language " + name + " with code " + std::string(code));
        return false;
    }
    current_ = name;
    if (store_ != nullptr) {
        store_->SetString(kStoredLanguageKey, name);
        store_->Save();
    }
    // A listener may add or remove listeners.
    const auto listeners = listeners_;
    // Going through the copy means that a listener removed during the round is still called, and
    // one added waits for the next change. The new language is already current and saved by now.
    for (const auto& [handle, listener] : listeners) {
        listener();
    }
    return true;
}

std::optional<std::string> Localization::GetTranslation(std::string_view term) {
    EnsureCurrent();
    return GetTranslation(term, current_);
}

std::optional<std::string> Localization::GetTranslation(std::string_view term,
                                                        std::string_view language) const {
    // An unknown language and a missing term give the same empty answer; no other language is
    // tried.
    const Language* found = Find(language);
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto entry = found->terms.find(term);
    if (entry == found->terms.end()) {
        return std::nullopt;
    }
    return entry->second;
}

std::optional<std::string> Localization::GetFontName(std::string_view term) {
    auto name = GetTranslation(term);
    // An empty text counts as no font name, whereas GetTranslation passes an empty text on as a
    // valid translation.
    if (name && name->empty()) {
        return std::nullopt;
    }
    return name;
}

int Localization::AddLanguageChangedListener(std::function<void()> listener) {
    // Handles count up and are not reused, so removing a stale handle cannot hit a later listener.
    const int handle = nextListener_++;
    listeners_.emplace(handle, std::move(listener));
    return handle;
}

void Localization::RemoveLanguageChangedListener(int handle) {
    listeners_.erase(handle);
}

const Localization::Language* Localization::Find(std::string_view name) const {
    const auto found = std::find_if(languages_.begin(), languages_.end(),
                                    [name](const Language& l) { return l.name == name; });
    // Points into the vector, so the result must not be kept across a call that adds a language.
    return found != languages_.end() ? &*found : nullptr;
}

void Localization::EnsureCurrent() {
    if (!current_.empty() && HasLanguage(current_)) {
        return;
    }
    const std::string remembered =
        store_ != nullptr ? store_->GetString(kStoredLanguageKey) : std::string();
    // With nothing stored, the empty name matches no language, since AddLanguage refuses empty
    // names, and the device decides. That choice is not written to the store. While no language is
    // loaded the result stays empty, so the next call tries again.
    current_ = HasLanguage(remembered) ? remembered : DeviceLanguage();
}

}  // namespace engine
