#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The device's language as a code ("de", "pt-BR", "zh-TW") from the locale environment:
// the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG ("de_DE.UTF-8" gives "de-DE").
// Empty when none is set or the locale is "C" or "POSIX". `getEnv` answers null for a variable
// that is not set.
std::string DeviceLanguageCode(const std::function<const char*(const char*)>& getEnv);
std::string DeviceLanguageCode();

// "de_DE.UTF-8@euro" -> "de-DE"; "" for "C" and "POSIX".
std::string LanguageCodeOfLocale(std::string_view locale);

}  // namespace engine
