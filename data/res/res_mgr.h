#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "framework/singleton.h"

// A text asset (.txt and .json files of a bundle).
struct TextAsset {
    std::string text;
    static std::optional<TextAsset> LoadFrom(engine::AssetBundle& bundle, const std::string& name);
};

// A data asset (.bytes and .data files): the raw bytes of a record its reader decodes.
struct DataAsset {
    std::vector<std::byte> bytes;
    static std::optional<DataAsset> LoadFrom(engine::AssetBundle& bundle, const std::string& name);
};

// A picture asset (.png files): the PNG bytes.
struct PictureAsset {
    std::vector<std::byte> png;
    static std::optional<PictureAsset> LoadFrom(engine::AssetBundle& bundle,
                                                const std::string& name);
};

// Named assets from named bundles of the streaming-assets folder. A bundle is opened (and
// deciphered when its name holds one of the markers) on first demand and kept for the process;
// one that fails to open is not kept, so the next request tries again.
class BundleShelf {
public:
    // T is TextAsset, DataAsset, PictureAsset or any type with the same static LoadFrom.
    // Nothing when the bundle cannot be opened or has no such asset. `resourcesPath` is unused.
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

protected:
    // `markers` must outlive the shelf.
    explicit BundleShelf(std::span<const std::string> markers) : m_markers(markers) {}

private:
    std::span<const std::string> m_markers;
    std::map<std::string, std::unique_ptr<engine::AssetBundle>> assetBundles;
};

// The game's bundles, enciphered when the name says so.
class ResMgr : public Vorn::TSingleton<ResMgr>, public BundleShelf {
public:
    struct ABCreateRequestGroup {};

    ResMgr();
};
