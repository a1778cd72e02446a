#pragma once

#include <string>

#include "engine/core/component.h"

// Placed in a start-up scene: once per process it starts the bridge and the statistics service,
// and it creates the kept object "Global" with the network, server-client and game-config
// components.
class RyInit : public engine::Component {
public:
    static constexpr const char* kProductId = "com.pelago.velmo.spider";
    static constexpr const char* kGlobalName = "Global";

    // The application key of the statistics and cloud services, a build setting.
    static const char* StatisticsAppKey();

    // The template of "Global" in the template library; a bare object when it is missing.
    std::string globalTemplate = kGlobalName;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
};
