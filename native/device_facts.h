#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace native {

// The device id: made once (random, in the form of a UUID) and kept in the file "device_id" of
// the data folder. When the file cannot be written the id is logged and lasts for this run.
std::string LoadOrMakeDeviceId(const std::filesystem::path& dataFolder);

// The region of a locale name such as "en_US.UTF-8" in lower case ("us"); empty when it has none.
std::string RegionOfLocale(std::string_view locale);

// The country of the environment's locale (LC_ALL, else LANG), in lower case.
std::string CountryFromEnvironment();

}  // namespace native
