/*
 * Gives tests a throwaway folder tree with a test host pointed at it, and the means to put asset
 * bundles there. SetUp drops the singletons, builds the tree and starts the host; a test then
 * calls WriteBundle, which has BundleBytes pack the texts and WriteBundleFile put them on disk.
 * TearDown drops the host and the singletons before it deletes the tree.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/res/aes_stream.h"
#include "engine/assets/asset_bundle.h"
#include "engine/host/test_host.h"
#include "framework/singleton.h"

// A test host whose streaming-assets folder is empty and lies below a folder named "datas", as
// an install path may; fresh singletons for every test.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vorn::Singletons::ResetAll();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id make the folder unique, so test processes running side
        // by side do not delete each other's files.
        m_root = std::filesystem::path(::testing::TempDir()) /
                 (std::string("spider_datas_") + test->test_suite_name() + "_" + test->name() +
                  "_" + std::to_string(::getpid()));
        // A crashed run whose process id comes round again may have left files here, and the
        // streaming folder must start empty.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(streamingFolder());
        engine::TestHostSettings settings;
        settings.persistentDataPath = (m_root / "data").string();
        settings.streamingAssetsPath = streamingFolder().string();
        m_host = std::make_unique<engine::TestHost>(settings);
    }

    void TearDown() override {
        m_host.reset();
        Vorn::Singletons::ResetAll();
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path streamingFolder() const { return m_root / "datas" / "StreamingAssets"; }
    std::filesystem::path persistentFolder() const { return m_root / "data"; }
    engine::TestHost& host() { return *m_host; }

    // The bundle file of text assets, enciphered when its name says so (or with `salt` when
    // given, to make one that deciphers to garbage).
    static std::vector<std::byte> BundleBytes(const std::string& name,
                                              const std::map<std::string, std::string>& texts,
                                              const std::string* salt = nullptr) {
        engine::AssetBundleWriter writer;
        for (const auto& [asset, text] : texts) {
            writer.AddText(asset, text);
        }
        std::vector<std::byte> plain = writer.Build();
        // The name alone decides, so a salt given with a plain name has no effect.
        if (!IsEncipheredBundleName(name, EncipheredBundleMarkers())) {
            return plain;
        }
        auto memory = std::make_unique<engine::MemoryStream>();
        // The stream takes ownership of the memory, so this reference is the way back to the
        // written bytes. It is valid while the stream lives, and the return below copies the bytes
        // before that ends.
        const engine::MemoryStream& target = *memory;
        AesStream stream(std::move(memory), BundleSalt(salt != nullptr ? *salt : name));
        stream.Write(plain);
        return target.Bytes();
    }

    void WriteBundleFile(const std::string& name, const std::vector<std::byte>& bytes) const {
        const auto path = streamingFolder() / name;
        // A bundle name may hold a slash, as datas/game does, and ofstream does not create
        // folders.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    void WriteBundle(const std::string& name,
                     const std::map<std::string, std::string>& texts) const {
        WriteBundleFile(name, BundleBytes(name, texts));
    }

private:
    std::filesystem::path m_root;
    std::unique_ptr<engine::TestHost> m_host;
};
