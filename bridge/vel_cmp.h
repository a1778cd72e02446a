#pragma once

#include <functional>

// The consent platform's two handlers; nothing in the game sets them.
class VelCmp {
public:
    using OnCMPLoadCallback = std::function<void(int result)>;
    using OnCMPShowCallback = std::function<void(bool result)>;

    static inline OnCMPLoadCallback myEventOnCmpLoadResult;
    static inline OnCMPShowCallback myEventOnShowCMP;
};
