#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A data file as its reader found it. Only a Missing file may be made anew: one that is there but
// cannot be read (no permission, a folder in its place) is left as it is.
struct DataFile {
    enum class State { Missing, Unreadable, Read };

    State state = State::Missing;
    // The bytes of a Read file; why it could not be read for an Unreadable one.
    std::string text;
};

DataFile ReadDataFile(const std::filesystem::path& path);

}  // namespace engine
