#include "bridge/vel_cb.h"

#include "framework/json_helper.h"

void VelCB::OnMoreReadyMessage(const std::string& message) {
    if (!eventReadyMore.HasHandlers() || message.size() <= 2) {
        return;
    }
    const JsonHelper::Json data = JsonHelper::Json::parse(message);
    eventReadyMore.Raise(static_cast<std::uint64_t>(JsonHelper::GetLong(data, "size", 0)),
                         static_cast<std::uint64_t>(JsonHelper::GetLong(data, "caches", 0)));
}
