/*
 * Turns template text compiled into the program into prefabs on first request and shares each
 * parsed one with later callers. LoadPrefab asks its cache first, then the table of sources.
 */
#include "framework/widgets/built_in_resources.h"

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/ui_types.h"

namespace {

constexpr std::string_view kArtCharPrefab = R"json({
  "name": "artChar",
  "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [10, 10]}},
    {"type": "Image", "fields": {"raycastTarget": false}}
  ]
})json";

const std::map<std::string_view, std::string_view>& Sources() {
    static const std::map<std::string_view, std::string_view> sources{
        {BuiltInResources::kArtChar, kArtCharPrefab}};
    return sources;
}

}  // namespace

std::shared_ptr<const engine::Prefab> BuiltInResources::LoadPrefab(std::string_view name) {
    // The keys are owned strings, so they outlive the caller's view; std::less<> lets find take
    // the view without building a string.
    static std::map<std::string, std::shared_ptr<const engine::Prefab>, std::less<>> loaded;
    if (auto known = loaded.find(name); known != loaded.end()) {
        return known->second;
    }
    const auto source = Sources().find(name);
    if (source == Sources().end()) {
        engine::Log::Error("BuiltInResources: no template named " + std::string(name));
        return nullptr;
    }
    // The templates are made of UI components, which must be known before they are made.
    engine::RegisterUiTypes();
    auto prefab = engine::Prefab::FromText(source->second, std::string(name) + ".json");
    // A template that fails to parse is not stored, so the next call parses it again.
    if (prefab != nullptr) {
        loaded.emplace(std::string(name), prefab);
    }
    return prefab;
}
