// Every harness logs only exceptions: the readers log each refused input, which would bury
// libFuzzer's own output.
#include "engine/core/log.h"

namespace {

const bool kQuiet = [] {
    engine::Log::SetEchoLevel(engine::LogType::Exception);
    return true;
}();

}  // namespace
