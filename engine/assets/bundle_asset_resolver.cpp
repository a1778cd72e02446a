#include "engine/assets/bundle_asset_resolver.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace engine {

Object* BundleAssetResolver::Resolve(const AssetAddress& address,
                                     const std::type_info& type) const {
    AssetBundle* bundle = openBundle_ ? openBundle_(address.bundle) : nullptr;
    if (bundle == nullptr) {
        return nullptr;
    }
    if (type == typeid(Sprite)) {
        return sprites_.LoadFromBundle(*bundle, address.bundle, address.name);
    }
    if (type != typeid(ParticleSettingsAsset) && type != typeid(AnimationClip)) {
        return nullptr;
    }
    const std::string key = address.bundle + "/" + address.name;
    if (const auto made = madeFromTexts_.find(key); made != madeFromTexts_.end()) {
        return made->second.get();
    }
    const auto text = bundle->LoadText(address.name);
    if (!text) {
        Log::Error("No text \"" + address.name + "\" in the bundle " + address.bundle);
        return nullptr;
    }
    return MakeFromText(address, type, *text);
}

std::optional<std::string> BundleAssetResolver::TemplateText(const AssetAddress& address) const {
    AssetBundle* bundle = openBundle_ ? openBundle_(address.bundle) : nullptr;
    return bundle ? bundle->LoadText(address.name) : std::nullopt;
}

Object* BundleAssetResolver::MakeFromText(const AssetAddress& address, const std::type_info& type,
                                          const std::string& text) const {
    const std::string fileName = address.bundle + "/" + address.name + ".json";
    const auto json = json::Parse(text, JsonComments::Allowed);
    if (!json) {
        Log::Error("Not JSON: " + fileName);
        return nullptr;
    }
    std::shared_ptr<Object> made;
    if (type == typeid(AnimationClip)) {
        made = AnimationClip::FromJson(*json, fileName, this);
    } else {
        auto settings = std::make_shared<ParticleSettingsAsset>();
        if (ParticleSettings::FromJson(*json, fileName, settings->settings)) {
            made = std::move(settings);
        }
    }
    if (!made) {
        return nullptr;
    }
    return madeFromTexts_.emplace(address.bundle + "/" + address.name, std::move(made))
        .first->second.get();
}

}  // namespace engine
