#pragma once

#include <optional>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine {

// Where an asset lives: a bundle and a name inside it.
struct AssetAddress {
    std::string bundle;
    std::string name;
};

// Finds assets named in scene and prefab files (engine/assets implements it).
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    // The asset of that type at the address, or null when there is none. The resolver keeps
    // ownership; fields hold weak references.
    virtual Object* Resolve(const AssetAddress& address, const std::type_info& type) const = 0;
    // The text of the template (prefab file) at the address, for templates that place it;
    // nothing when there is none.
    virtual std::optional<std::string> TemplateText(const AssetAddress& address) const {
        (void)address;
        return std::nullopt;
    }
};

}  // namespace engine
