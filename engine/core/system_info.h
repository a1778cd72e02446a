#pragma once

#include <string>

namespace engine {

// Facts about the device the game runs on.
class SystemInfo {
public:
    // The machine's kind, such as "x86_64".
    static std::string deviceModel();
    // The operating system's name and release, such as "Linux 6.1.0".
    static std::string operatingSystem();
};

}  // namespace engine
