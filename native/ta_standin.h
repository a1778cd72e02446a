#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/native/native_class.h"

namespace native {

// The desktop's "com.velmo.sdk.TA": every log-in, event, super property and user property call
// is appended to the native event log of the data folder, for example
//
//     {"class":"com.velmo.sdk.TA","method":"track","args":["game_start","{...}"]}
//
// The distinct id is the device id; the session time counts from the class's creation.
class TaStandIn {
public:
    static constexpr const char* kClassName = "com.velmo.sdk.TA";

    static std::shared_ptr<engine::NativeClass> Make(const std::filesystem::path& dataFolder,
                                                     const std::string& deviceId);
};

}  // namespace native
