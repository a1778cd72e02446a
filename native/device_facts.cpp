/*
 * Finds facts about the machine: a lasting device id and the country of the environment's locale.
 * The id comes from a small text file if its first line has the right form. Otherwise a new random
 * one is made and written back through a temporary file. Failures to read or write are logged and
 * never stop the caller, who gets a usable id in every case. The country is cut out of a locale
 * name, with no file involved.
 */
#include "native/device_facts.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/data_file.h"

namespace native {
namespace {

constexpr const char* kDeviceIdFile = "device_id";

// Fills 16 bytes from OpenSSL, or from std::random_device when OpenSSL reports failure, then
// prints them as lower-case hex in groups of 8-4-4-4-12 digits.
std::string MakeUuid() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        std::generate(bytes.begin(), bytes.end(),
                      [&] { return static_cast<unsigned char>(device()); });
    }
    // The masks keep the random low bits and force the high ones: 0xab in byte 6 becomes 0x4b, and
    // 0xff in byte 8 becomes 0xbf.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        // Two hex digits and the terminating zero that snprintf writes.
        std::array<char, 3> hex{};
        std::snprintf(hex.data(), hex.size(), "%02x", bytes[i]);
        text += hex.data();
    }
    return text;
}

// 16 bytes give 32 digits, and four hyphens make 36 characters. Digits of either case pass, and
// hyphen positions are not checked.
bool IsDeviceId(const std::string& text) {
    return text.size() == 36 && std::all_of(text.begin(), text.end(), [](char c) {
               return c == '-' || std::isxdigit(static_cast<unsigned char>(c));
           });
}

}  // namespace

std::string LoadOrMakeDeviceId(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / kDeviceIdFile;
    const engine::DataFile kept = engine::ReadDataFile(file);
    // An existing file that cannot be read may still hold a good id, so it is not overwritten. A
    // missing file falls through to the making of a new one.
    if (kept.state == engine::DataFile::State::Unreadable) {
        engine::Log::Error("Device id file " + file.string() + " cannot be read (" + kept.text +
                           "); this run uses a new id and the file is left as it is");
        return MakeUuid();
    }
    if (kept.state == engine::DataFile::State::Read) {
        // Without a line break find gives npos, and substr then takes the whole text.
        const std::string line = kept.text.substr(0, kept.text.find('\n'));
        if (IsDeviceId(line)) {
            return line;
        }
        engine::Log::Error("Device id file " + file.string() + " is damaged; making a new id");
    }
    const std::string id = MakeUuid();
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    // The id is written beside the target and then renamed over it, so a half-written id does not
    // appear under the real name. The inner block closes the stream before the rename.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        if (!out.flush()) {
            engine::Log::Error("Cannot keep the device id in " + file.string());
            return id;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        engine::Log::Error("Cannot keep the device id in " + file.string() + ": " +
                           error.message());
    }
    return id;
}

std::string RegionOfLocale(std::string_view locale) {
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) {
        return "";
    }
    // For "en_US.UTF-8" the underscore is at 2 and the end at 5, so 5 - 2 - 1 = 2 characters,
    // "US", are taken.
    const std::size_t end = locale.find_first_of(".@", underscore + 1);
    std::string region(locale.substr(underscore + 1, end == std::string_view::npos
                                                         ? std::string_view::npos
                                                         : end - underscore - 1));
    for (char& c : region) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return region;
}

std::string CountryFromEnvironment() {
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty decides alone: LC_ALL=C gives an empty
        // country even when LANG is en_US.
        if (value != nullptr && *value != '\0') {
            return RegionOfLocale(value);
        }
    }
    return "";
}

}  // namespace native
