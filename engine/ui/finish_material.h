#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/json/json.h"
#include "engine/render/texture.h"
#include "engine/serialize/asset_resolver.h"

namespace engine {

class Sprite;

// A finish for a graphic's pictures (metals and the like): each texel's luminance picks a colour
// along a ramp picture, left (dark) to right (light); the texel's alpha times the ramp's is kept.
// The finished copy of a picture is made once for each version of its pixels and kept here.
class FinishMaterial final : public Object {
public:
    // A ramp sprite with a texture, sampled along its middle row.
    explicit FinishMaterial(const Sprite& ramp);

    // {"ramp": {"bundle": "<bundle>", "asset": "<picture>"}}; null, with an error naming
    // `fileName` logged, when the text has another form or the ramp is not found.
    static std::shared_ptr<FinishMaterial> FromJson(const Json& node, const std::string& fileName,
                                                    const AssetResolver& assets);

    // The picture in this finish.
    const render::Texture& Finished(const render::Texture& picture) const;
    // One texel in this finish.
    render::Rgba8 Apply(render::Rgba8 texel) const;

private:
    struct Made {
        std::weak_ptr<const render::Texture> source;
        std::uint64_t version = 0;
        std::shared_ptr<render::Texture> finished;
    };

    render::Rgba8 ramp_[256];
    mutable std::map<std::uint64_t, Made> made_;  // by the source texture's id
};

}  // namespace engine
