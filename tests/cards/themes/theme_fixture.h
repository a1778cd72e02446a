#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/host/test_host.h"
#include "engine/render/image.h"
#include "framework/singleton.h"

// The asset names of a card-face bundle: the face, the ranks, the main and small suits and the
// court pictures in black and red.
inline std::vector<std::string> FaceAssets() {
    std::vector<std::string> names{"card_face"};
    for (int i = 1; i <= 13; ++i) {
        names.push_back((i < 10 ? "card_num_0" : "card_num_") + std::to_string(i));
    }
    for (int i = 1; i <= 4; ++i) {
        names.push_back("card_suit_" + std::to_string(i));
        names.push_back("card_suit_" + std::to_string(i) + "_s");
    }
    for (int i = 1; i <= 3; ++i) {
        names.push_back("card_head_" + std::to_string(i) + "_b");
        names.push_back("card_head_" + std::to_string(i) + "_r");
    }
    return names;
}

// A test host with empty data and streaming-assets folders of its own, fresh singletons, and
// helpers that write theme bundles of one-pixel pictures and JSON texts.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vorn::Singletons::ResetAll();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::path(::testing::TempDir()) /
                 (std::string("spider_theme_") + test->test_suite_name() + "_" + test->name() +
                  "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "streaming");
        engine::TestHostSettings settings;
        settings.persistentDataPath = (m_root / "data").string();
        settings.streamingAssetsPath = (m_root / "streaming").string();
        m_host = std::make_unique<engine::TestHost>(settings);
    }

    void TearDown() override {
        m_host.reset();
        Vorn::Singletons::ResetAll();
        std::filesystem::remove_all(m_root);
    }

    engine::TestHost& host() { return *m_host; }

    // A bundle of one-pixel pictures and of texts, written where the resource managers look.
    void WriteBundle(const std::string& name, const std::vector<std::string>& pictures,
                     const std::map<std::string, std::string>& texts = {}) const {
        engine::AssetBundleWriter writer;
        for (const std::string& picture : pictures) {
            writer.Add(picture, engine::AssetKind::Picture, PixelPng());
        }
        for (const auto& [asset, text] : texts) {
            writer.AddText(asset, text);
        }
        const auto path = m_root / "streaming" / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(writer.WriteToFile(path));
    }

private:
    std::vector<std::byte> PixelPng() const {
        const auto path = m_root / "pixel.png";
        if (!std::filesystem::exists(path)) {
            engine::render::Image(1, 1, {255, 0, 0, 255}).SavePng(path);
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<char> chars((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::vector<std::byte> bytes(chars.size());
        std::transform(chars.begin(), chars.end(), bytes.begin(),
                       [](char c) { return static_cast<std::byte>(c); });
        return bytes;
    }

    std::filesystem::path m_root;
    std::unique_ptr<engine::TestHost> m_host;
};
