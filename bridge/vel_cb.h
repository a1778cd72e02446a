#pragma once

#include <cstdint>
#include <string>

#include "bridge/static_event.h"

// The cross-promotion wrapper's list-refresh message.
class VelCB {
public:
    // Handlers take the list size and the cached count.
    static inline StaticEvent<std::uint64_t, std::uint64_t> eventReadyMore;

    static void OnMoreReadyMessage(const std::string& message);
};
