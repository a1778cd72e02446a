#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/serialize/asset_resolver.h"
#include "engine/ui/sprite.h"

namespace engine {

// Assets that scene, prefab and clip files name by bundle and asset, read from the bundles that
// `openBundle` hands out: sprites from pictures, particle settings, animation clips, animator
// controllers and finish materials from JSON texts. Each asset is made once and
// kept for the resolver's lifetime; one that cannot be made answers null, with a logged error.
// Templates that place templates read them as texts. A bundle's text "SpriteBorders", {"<picture>":
// [left, bottom, right, top], ...} in pixels, gives its pictures their nine-slice borders.
class BundleAssetResolver final : public AssetResolver {
public:
    // Null for a bundle that cannot be opened. The bundles must outlive the resolver.
    using BundleSource = std::function<AssetBundle*(const std::string& bundleName)>;

    explicit BundleAssetResolver(BundleSource openBundle) : openBundle_(std::move(openBundle)) {}

    Object* Resolve(const AssetAddress& address, const std::type_info& type) const override;
    std::optional<std::string> TemplateText(const AssetAddress& address) const override;

private:
    Object* MakeFromText(const AssetAddress& address, const std::type_info& type,
                         const std::string& text) const;

    SpriteBorder BorderOf(AssetBundle& bundle, const AssetAddress& address) const;

    BundleSource openBundle_;
    mutable std::map<std::string, std::map<std::string, SpriteBorder>> borders_;  // by bundle
    mutable SpriteLibrary sprites_;
    mutable std::map<std::string, std::shared_ptr<Object>> madeFromTexts_;
};

}  // namespace engine
