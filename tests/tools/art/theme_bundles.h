#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/json/json.h"
#include "engine/render/image.h"
#include "engine/serialize/asset_resolver.h"
#include "engine/ui/sprite.h"

// The theme bundles as the art tool draws them for the packer: one folder per bundle, one file
// per asset (.png pictures, .json texts).
class ThemeBundles {
public:
    static std::filesystem::path Folder(const std::string& bundle) {
        return std::filesystem::path(SPIDER_THEME_ART_DIR) / bundle;
    }

    // The decoded picture; an empty one, with a failure added, when it is missing or broken.
    static engine::render::Image Picture(const std::string& bundle, const std::string& asset) {
        const auto image = engine::render::Image::LoadPngFile(Folder(bundle) / (asset + ".png"));
        if (!image) {
            ADD_FAILURE() << "no picture " << asset << " in " << bundle;
            return {};
        }
        return *image;
    }

    static std::optional<std::string> Text(const std::string& bundle, const std::string& asset) {
        std::ifstream in(Folder(bundle) / (asset + ".json"));
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The asset names of the bundle (its files without extension).
    static std::set<std::string> AssetNames(const std::string& bundle) {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Folder(bundle), error)) {
            names.insert(entry.path().stem().string());
        }
        return names;
    }

    // Every bundle: every folder that directly holds files.
    static std::set<std::string> Bundles() {
        std::set<std::string> bundles;
        const std::filesystem::path root(SPIDER_THEME_ART_DIR);
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
            if (entry.is_regular_file()) {
                bundles.insert(entry.path().parent_path().lexically_relative(root).string());
            }
        }
        return bundles;
    }
};

// Resolves the bundle and asset names of prefab files from the drawn bundles: sprites from
// pictures, particle settings from texts.
class ThemeBundleAssets final : public engine::AssetResolver {
public:
    engine::Object* Resolve(const engine::AssetAddress& address,
                            const std::type_info& type) const override {
        if (type == typeid(engine::Sprite)) {
            return sprites_.LoadFile(ThemeBundles::Folder(address.bundle) /
                                     (address.name + ".png"));
        }
        if (type == typeid(engine::ParticleSettingsAsset)) {
            const auto text = ThemeBundles::Text(address.bundle, address.name);
            const auto json = text ? engine::json::Parse(*text) : std::nullopt;
            auto asset = std::make_unique<engine::ParticleSettingsAsset>();
            if (!json ||
                !engine::ParticleSettings::FromJson(*json, address.name, asset->settings)) {
                return nullptr;
            }
            return settings_.emplace_back(std::move(asset)).get();
        }
        return nullptr;
    }

private:
    mutable engine::SpriteLibrary sprites_;
    mutable std::vector<std::unique_ptr<engine::ParticleSettingsAsset>> settings_;
};

// "prefix" followed by n in two digits.
inline std::string Numbered(const char* prefix, int n) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%02d", prefix, n);
    return text;
}
