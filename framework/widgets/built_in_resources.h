#pragma once

#include <memory>
#include <string_view>

#include "engine/serialize/prefab.h"

// Object templates built into the application, loaded by name, parsed once.
class BuiltInResources {
public:
    // "artChar": one character of a sprite text, an image in a rectangle.
    static constexpr std::string_view kArtChar = "artChar";

    // The template, or null (logged) for an unknown name.
    static std::shared_ptr<const engine::Prefab> LoadPrefab(std::string_view name);
};
