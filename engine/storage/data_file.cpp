/*
 * Reads a whole file into memory as raw bytes, settling by the file's type first whether it is
 * absent or no regular file before opening it.
 */
#include "engine/storage/data_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

DataFile ReadDataFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before error, because a missing path may set error too and would then count as
    // Unreadable.
    if (status.type() == std::filesystem::file_type::not_found) {
        return {};
    }
    if (error) {
        return {DataFile::State::Unreadable, error.message()};
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return {DataFile::State::Unreadable, "not a regular file"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {DataFile::State::Unreadable, std::strerror(errno)};
    }
    std::ostringstream text;
    // An empty file sets failbit on text, not on in, and so comes back as Read with no bytes.
    text << in.rdbuf();
    if (in.bad()) {
        return {DataFile::State::Unreadable, "the read failed"};
    }
    return {DataFile::State::Read, text.str()};
}

}  // namespace engine
