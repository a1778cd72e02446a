/*
 * Derives a language code from the locale variables of the environment. LANGUAGE is passed over
 * when its first entry gives no code, but among the others the first non-empty one decides, even
 * if it is "C" and the answer is therefore empty.
 */
#include "engine/i18n/device_language.h"

#include <array>
#include <cstdlib>

namespace engine {

std::string LanguageCodeOfLocale(std::string_view locale) {
    // Cutting the encoding and modifier first lets "C.UTF-8" be recognised as "C".
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return {};
    }
    std::string code(locale);
    for (char& c : code) {
        if (c == '_') {
            c = '-';
        }
    }
    return code;
}

std::string DeviceLanguageCode(const std::function<const char*(const char*)>& getEnv) {
    if (const char* list = getEnv("LANGUAGE"); list != nullptr) {
        const std::string_view entries(list);
        // Only the entry before the first colon is used: "de:en" gives "de".
        const std::string first = LanguageCodeOfLocale(entries.substr(0, entries.find(':')));
        if (!first.empty()) {
            return first;
        }
    }
    for (const char* name : std::array{"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = getEnv(name); value != nullptr && *value != '\0') {
            return LanguageCodeOfLocale(value);
        }
    }
    return {};
}

std::string DeviceLanguageCode() {
    return DeviceLanguageCode([](const char* name) { return std::getenv(name); });
}

}  // namespace engine
