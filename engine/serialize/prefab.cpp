/*
 * Keeps one parsed object description and builds a fresh tree from it on each Instantiate, so the
 * JSON is read and parsed only once. Failures to load or build arrive as LoadError and are logged
 * and answered with null.
 */
#include "engine/serialize/prefab.h"

#include "engine/core/log.h"

namespace engine {

Prefab::Prefab(serialize::Json document, std::string fileName, const AssetResolver* assets)
    : document_(std::move(document)), fileName_(std::move(fileName)), assets_(assets) {}

std::shared_ptr<const Prefab> Prefab::Load(const std::string& path, const AssetResolver* assets) {
    try {
        return std::shared_ptr<const Prefab>(
            new Prefab(serialize::ReadJsonFile(path), path, assets));
    } catch (const serialize::LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

std::shared_ptr<const Prefab> Prefab::FromText(std::string_view text, std::string fileName,
                                               const AssetResolver* assets) {
    try {
        serialize::Json document = serialize::ParseJson(text, fileName);
        return std::shared_ptr<const Prefab>(
            new Prefab(std::move(document), std::move(fileName), assets));
    } catch (const serialize::LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    serialize::ObjectBuilder builder(fileName_, assets_);
    try {
        GameObject* copy = builder.Build({&document_}, parent).front();
        // Renamed only after Build, because paths such as {"ref": "Dialog/Ok"} start at the name
        // written in the file. Awake therefore runs, for an active prefab, before "(Clone)" is
        // added.
        copy->SetName(copy->name() + "(Clone)");
        return copy;
    } catch (const serialize::LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace engine
