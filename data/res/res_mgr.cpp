/*
 * Opens bundles by name, keeps them, and turns their named entries into typed assets. GetBundle
 * looks in the map first and goes to AesStream only on a miss, while each LoadFrom passes a
 * missing entry on as an empty optional.
 */
#include "data/res/res_mgr.h"

#include "data/res/aes_stream.h"
#include "engine/core/application.h"

std::optional<TextAsset> TextAsset::LoadFrom(engine::AssetBundle& bundle, const std::string& name) {
    auto text = bundle.LoadText(name);
    if (!text) {
        return std::nullopt;
    }
    return TextAsset{std::move(*text)};
}

std::optional<DataAsset> DataAsset::LoadFrom(engine::AssetBundle& bundle, const std::string& name) {
    auto bytes = bundle.LoadData(name);
    if (!bytes) {
        return std::nullopt;
    }
    return DataAsset{std::move(*bytes)};
}

std::optional<PictureAsset> PictureAsset::LoadFrom(engine::AssetBundle& bundle,
                                                   const std::string& name) {
    auto png = bundle.LoadPicture(name);
    if (!png) {
        return std::nullopt;
    }
    return PictureAsset{std::move(*png)};
}

engine::AssetBundle* BundleShelf::GetBundle(const std::string& abName) {
    if (const auto found = assetBundles.find(abName); found != assetBundles.end()) {
        return found->second.get();
    }
    const std::string filePath = engine::Application::streamingAssetsPath() + "/" + abName;
    auto bundle = AesStream::AssetBundleDecryption(filePath, abName, m_markers);
    if (!bundle) {
        return nullptr;
    }
    // The map owns the bundle and callers get a plain pointer, which stays valid when later
    // bundles are added because the map moves only its own pointers, not the bundles.
    return assetBundles.emplace(abName, std::move(bundle)).first->second.get();
}

ResMgr::ResMgr() : BundleShelf(EncipheredBundleMarkers()) {}
