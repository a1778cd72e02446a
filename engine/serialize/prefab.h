#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/serialize/asset_resolver.h"
#include "engine/serialize/object_builder.h"

namespace engine {

// A prefab file: one object description (see object_builder.h) to make copies of.
class Prefab {
public:
    // Reads and parses the file; null (with an error naming the file) when it cannot be read or
    // is not JSON. `assets` resolves asset references and must outlive the prefab.
    static std::shared_ptr<const Prefab> Load(const std::string& path,
                                              const AssetResolver* assets = nullptr);
    static std::shared_ptr<const Prefab> FromText(std::string_view text, std::string fileName,
                                                  const AssetResolver* assets = nullptr);

    // Makes the objects under `parent` (or at the root of the active scene), named
    // "<name>(Clone)". Null, with an error naming the file and the field, when the contents are
    // wrong; nothing is left behind then.
    GameObject* Instantiate(Transform* parent = nullptr) const;

    const std::string& fileName() const { return fileName_; }

private:
    Prefab(serialize::Json document, std::string fileName, const AssetResolver* assets);

    serialize::Json document_;
    std::string fileName_;
    const AssetResolver* assets_;
};

}  // namespace engine
