#pragma once

#include <filesystem>
#include <string>

namespace art {

// Draws every theme bundle's pictures and writes its clips and effect files into bundle source
// folders under `root`, for the packer. The empty text on success, else what failed.
std::string WriteAll(const std::filesystem::path& root);

}  // namespace art
