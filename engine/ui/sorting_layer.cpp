/*
 * Turns layer names into draw positions through one shared list that only grows, so an index stays
 * valid once given out.
 */
#include "engine/ui/sorting_layer.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default", "PopupLayer", "SystemLayer"};
    return layers;
}

}  // namespace

int SortingLayer::IndexOf(std::string_view name) {
    auto& layers = Layers();
    if (name.empty()) {
        return 0;
    }
    const auto found = std::find(layers.begin(), layers.end(), name);
    if (found != layers.end()) {
        return static_cast<int>(found - layers.begin());
    }
    // The first name beyond the three starting layers gets index 3.
    layers.emplace_back(name);
    return static_cast<int>(layers.size()) - 1;
}

std::vector<std::string> SortingLayer::layers() {
    return Layers();
}

}  // namespace engine
