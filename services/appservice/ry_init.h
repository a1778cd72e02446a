#pragma once

#include "engine/core/component.h"

// Placed in a start-up scene: once per process it starts the bridge and the statistics service,
// and it creates the kept object "Global" with the network, server-client and game-config
// components.
class RyInit : public engine::Component {
public:
    static constexpr const char* kProductId = "com.pelago.velmo.spider";
    static constexpr const char* kStatisticsAppKey = "spider-solitaire";
    static constexpr const char* kGlobalName = "Global";

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

protected:
    void Awake() override;
};
