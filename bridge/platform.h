#pragma once

#include <string>

#include "bridge/zo_nexo_messenger.h"
#include "engine/core/object.h"

// The once-only start of the bridge and the receiver's accessor.
class Platform {
public:
    // Set by the first Init; never cleared.
    static inline bool isInited = false;

    // Gives the framework and data layers their answers to the native questions (test
    // switches, device id); the start-up may call it before Init.
    static void InstallNativeQueries();

    // Installs the native answers, creates the receiver and starts the billing wrapper, once per
    // process. The package name is not read.
    static void Init(const std::string& packageName);

    // The receiver on the scene object "NexoMessenger", created on first use (on a new object
    // kept across scene loads when the scene has none); null once the application quits
    // without one.
    static ZoNexoMessenger* NexoMessenger();

    static bool IsNoADs();

private:
    static inline engine::Ref<ZoNexoMessenger> nexoMessenger;
};
