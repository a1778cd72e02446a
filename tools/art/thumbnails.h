#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle "themethumb": one picture per theme, named by the theme id ("face01", "bg01",
// "effect01", "win01", ...).
std::string WriteThumbnails(const std::filesystem::path& root);

}  // namespace art
