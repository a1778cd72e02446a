#pragma once

namespace engine {

// Sets `value` to `to`; true when that changed it (for setters that note their changes).
template <class T>
bool Replace(T& value, const T& to) {
    if (value == to) {
        return false;
    }
    value = to;
    return true;
}

}  // namespace engine
