#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Canvas sorting layers by name, drawn in list order: "Default", "PopupLayer", "SystemLayer", then
// any other name in the order it was first used.
class SortingLayer {
public:
    static int IndexOf(std::string_view name);
    static std::vector<std::string> layers();
};

}  // namespace engine
