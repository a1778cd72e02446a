/*
 * Asks uname for the machine and system names at each call, and answers "unknown" when it fails.
 */
#include "engine/core/system_info.h"

#include <sys/utsname.h>

namespace engine {
namespace {

bool Read(utsname& name) {
    return uname(&name) == 0;
}

}  // namespace

std::string SystemInfo::deviceModel() {
    utsname name{};
    return Read(name) ? std::string(name.machine) : std::string("unknown");
}

std::string SystemInfo::operatingSystem() {
    utsname name{};
    return Read(name) ? std::string(name.sysname) + " " + name.release : std::string("unknown");
}

}  // namespace engine
