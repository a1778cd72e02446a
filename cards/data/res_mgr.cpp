#include "cards/data/res_mgr.h"

#include <array>

#include "data/res/aes_stream.h"
#include "engine/core/application.h"

namespace CardGame {

engine::AssetBundle* ResMgr::GetBundle(const std::string& abName) {
    if (const auto found = assetBundles.find(abName); found != assetBundles.end()) {
        return found->second.get();
    }
    static const std::array<std::string, 1> kMarkers{"datas"};
    const std::string filePath = engine::Application::streamingAssetsPath() + "/" + abName;
    auto bundle = AesStream::AssetBundleDecryption(filePath, abName, kMarkers);
    if (!bundle) {
        return nullptr;
    }
    return assetBundles.emplace(abName, std::move(bundle)).first->second.get();
}

}  // namespace CardGame
