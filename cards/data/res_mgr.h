#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/res/res_mgr.h"
#include "engine/assets/asset_bundle.h"
#include "framework/singleton.h"

namespace CardGame {

// The card game's own bundles, opened from the streaming-assets folder (deciphered when the name
// says so) on first demand and kept for the process; a bundle that fails to open is tried again
// on the next request.
class ResMgr : public Vorn::TSingleton<ResMgr> {
public:
    // T is ::TextAsset, ::DataAsset, ::PictureAsset or any type with the same static LoadFrom.
    // Nothing when the bundle cannot be opened or lacks the asset; `resourcesPath` is unused.
    template <class T>
    std::optional<T> LoadAsset(const std::string& abName, const std::string& assetName,
                               const std::string& resourcesPath = {}) {
        static_cast<void>(resourcesPath);
        engine::AssetBundle* bundle = GetBundle(abName);
        if (bundle == nullptr) {
            return std::nullopt;
        }
        return T::LoadFrom(*bundle, assetName);
    }

    // The open bundle, opening it when needed; null when it cannot be opened.
    engine::AssetBundle* GetBundle(const std::string& abName);

private:
    std::map<std::string, std::unique_ptr<engine::AssetBundle>> assetBundles;
};

}  // namespace CardGame
