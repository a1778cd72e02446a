/*
 * Turns an asset's address into an engine object of the type asked for, out of the bundle that
 * `openBundle_` supplies. Sprites go to the sprite loader along with a border from the bundle's
 * border table. Clips, animator controllers, finish materials and particle settings are made from
 * JSON text. Those objects are kept in `madeFromTexts_`, which owns them, and callers get plain
 * pointers into it. The border tables are kept per bundle in the same way.
 */
#include "engine/assets/bundle_asset_resolver.h"

#include <algorithm>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/ui/finish_material.h"

namespace engine {
namespace {

// The name of the text asset in which a bundle lists its sprite borders.
constexpr const char* kBordersAsset = "SpriteBorders";

}  // namespace

Object* BundleAssetResolver::Resolve(const AssetAddress& address,
                                     const std::type_info& type) const {
    // Without an opener, or when it gives no bundle, the answer is null and nothing is logged
    // here.
    AssetBundle* bundle = openBundle_ ? openBundle_(address.bundle) : nullptr;
    if (bundle == nullptr) {
        return nullptr;
    }
    if (type == typeid(Sprite)) {
        return sprites_.LoadFromBundle(*bundle, address.bundle, address.name,
                                       BorderOf(*bundle, address));
    }
    // Types are compared exactly, so a derived type is not accepted. `MakeFromText` treats
    // whatever is not one of its three named types as particle settings, so a type added here
    // needs its own branch there.
    if (type != typeid(ParticleSettingsAsset) && type != typeid(AnimationClip) &&
        type != typeid(RuntimeAnimatorController) && type != typeid(FinishMaterial)) {
        return nullptr;
    }
    // `MakeFromText` builds the same key when it stores the object; the two must stay alike, or
    // nothing would be found again.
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

// Reads a bundle's border table on the first request and answers from memory after that. A picture
// that is not listed gets a default `SpriteBorder`.
SpriteBorder BundleAssetResolver::BorderOf(AssetBundle& bundle, const AssetAddress& address) const {
    auto known = borders_.find(address.bundle);
    if (known == borders_.end()) {
        std::map<std::string, SpriteBorder> borders;
        if (const auto text = bundle.LoadText(kBordersAsset)) {
            const auto json = json::Parse(*text, JsonComments::Allowed);
            bool valid = json && json->is_object();
            if (valid) {
                for (const auto& [picture, sides] : json->items()) {
                    // `valid` never turns true again, so one bad entry stops the rest from being
                    // taken. An entry [4, 2, 6, 3] means left 4, bottom 2, right 6 and top 3.
                    valid = valid && sides.is_array() && sides.size() == 4 &&
                            std::all_of(sides.begin(), sides.end(),
                                        [](const Json& side) { return side.is_number(); });
                    if (valid) {
                        borders[picture] = {sides[0].get<float>(), sides[1].get<float>(),
                                            sides[2].get<float>(), sides[3].get<float>()};
                    }
                }
            }
            if (!valid) {
                Log::Error(address.bundle + "/" + kBordersAsset +
                           ": expected {\"<picture>\": [left, bottom, right, top], ...}");
                // Drops the entries taken before the bad one too, so a table counts whole or not
                // at all.
                borders.clear();
            }
        }
        // Stored even when empty, so a missing or wrong table is looked for, and reported, only
        // once per bundle.
        known = borders_.emplace(address.bundle, std::move(borders)).first;
    }
    const auto border = known->second.find(address.name);
    return border == known->second.end() ? SpriteBorder{} : border->second;
}

// Nothing is kept here: each call reads the text from the bundle again.
std::optional<std::string> BundleAssetResolver::TemplateText(const AssetAddress& address) const {
    AssetBundle* bundle = openBundle_ ? openBundle_(address.bundle) : nullptr;
    return bundle ? bundle->LoadText(address.name) : std::nullopt;
}

// Makes the object, then stores it. The resolver passes itself to the three `FromJson` calls for
// clips, controllers and materials. A failure is not remembered, so the next request for the
// address reads and parses the text again.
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
    } else if (type == typeid(RuntimeAnimatorController)) {
        made = AnimatorController::FromJson(*json, fileName, this);
    } else if (type == typeid(FinishMaterial)) {
        made = FinishMaterial::FromJson(*json, fileName, *this);
    } else {
        auto settings = std::make_shared<ParticleSettingsAsset>();
        // Particle settings are filled in place and report success as a bool, so `made` stays null
        // when they fail, as with the other types.
        if (ParticleSettings::FromJson(*json, fileName, settings->settings)) {
            made = std::move(settings);
        }
    }
    if (!made) {
        return nullptr;
    }
    // If the key is already there, `emplace` keeps the stored object and the answer is that one,
    // so pointers handed out earlier stay good.
    return madeFromTexts_.emplace(address.bundle + "/" + address.name, std::move(made))
        .first->second.get();
}

}  // namespace engine
