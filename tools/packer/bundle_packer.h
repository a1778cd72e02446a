#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"

// Packs the source folders of asset bundles into bundle files. Under the source root, every
// folder that directly holds files is one bundle, named by its path from the root ("datas/game");
// each file is one asset named by its file name without extension, whose extension gives its
// kind: .txt and .json text (a .json file must parse; comments are allowed), .bytes and .data data,
// .png picture. A bundle whose name marks it as enciphered is written enciphered with the bundle
// password.
class BundlePacker {
public:
    struct Bundle {
        std::string name;
        std::filesystem::path folder;
    };

    // The bundles under the root, by name.
    static std::vector<Bundle> FindBundles(const std::filesystem::path& sourceRoot);

    // The asset kind of a file name's extension; nothing for any other extension.
    static std::optional<engine::AssetKind> KindOfFile(const std::filesystem::path& file);

    // The bundle file's bytes, plain or enciphered as its name says; nothing (with the reason in
    // `error`) when a file has an unknown extension, a repeated asset name or broken JSON.
    static std::optional<std::vector<std::byte>> Pack(const Bundle& bundle, std::string& error);

    // Packs every bundle under the root into the output folder (sub-folders as the names say).
    // False, with the reasons in `errors`, when any bundle failed; the others are still written.
    static bool PackAll(const std::filesystem::path& sourceRoot,
                        const std::filesystem::path& outputRoot, std::vector<std::string>& errors);
};
