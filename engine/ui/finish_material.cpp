/*
 * Recolours pictures through a table of 256 colours indexed by a texel's luminance. The
 * constructor reads the table from the ramp sprite once, so later recolouring no longer touches
 * the ramp. FromJson checks the description and the sprite before constructing. Finished runs
 * Apply over a whole picture and reuses the result while the picture lives and its content version
 * stays the same.
 */
#include "engine/ui/finish_material.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/sprite.h"

namespace engine {

FinishMaterial::FinishMaterial(const Sprite& ramp) {
    const render::Image& pixels = ramp.texture()->pixels();
    const Rect area = ramp.rect();
    const int row = std::clamp(static_cast<int>(area.y + area.height / 2), 0, pixels.height() - 1);
    // The last pixel lies width - 1 past the first, so level 255 lands on it and not beyond; a
    // ramp 2 pixels wide gives levels 0 to 127 the first pixel and the rest the second.
    const float span = std::max(area.width - 1, 0.0F);
    for (int level = 0; level < 256; ++level) {
        const int x =
            static_cast<int>(std::lround(area.x + span * static_cast<float>(level) / 255));
        ramp_[level] = pixels.Pixel(std::clamp(x, 0, pixels.width() - 1), row);
    }
}

std::shared_ptr<FinishMaterial> FinishMaterial::FromJson(const Json& node,
                                                         const std::string& fileName,
                                                         const AssetResolver& assets) {
    const Json* ramp = node.is_object() && node.contains("ramp") ? &node["ramp"] : nullptr;
    if (ramp == nullptr || !ramp->is_object() || !(*ramp)["bundle"].is_string() ||
        !(*ramp)["asset"].is_string()) {
        Log::Error(fileName + ": expected {\"ramp\": {\"bundle\": ..., \"asset\": ...}}");
        return nullptr;
    }
    const AssetAddress address{(*ramp)["bundle"].get<std::string>(),
                               (*ramp)["asset"].get<std::string>()};
    const auto* sprite = dynamic_cast<const Sprite*>(assets.Resolve(address, typeid(Sprite)));
    // The cast also gives null for an asset of another type; the constructor reads the texture
    // unchecked.
    if (sprite == nullptr || sprite->texture() == nullptr) {
        Log::Error(fileName + ": no ramp picture " + address.bundle + "/" + address.name);
        return nullptr;
    }
    return std::make_shared<FinishMaterial>(*sprite);
}

render::Rgba8 FinishMaterial::Apply(render::Rgba8 texel) const {
    render::Rgba8 out = ramp_[render::Luminance(texel.r, texel.g, texel.b)];
    // Adding 127 rounds to the nearest: 200 * 200 gives 157, where plain division gives 156.
    out.a = static_cast<std::uint8_t>((texel.a * out.a + 127) / 255);
    return out;
}

const render::Texture& FinishMaterial::Finished(const render::Texture& picture) const {
    Made& made = made_[picture.id()];
    if (made.finished != nullptr && !made.source.expired() &&
        made.version == picture.contentVersion()) {
        return *made.finished;
    }
    const render::Image& source = picture.pixels();
    render::Image finished(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            finished.SetPixel(x, y, Apply(source.Pixel(x, y)));
        }
    }
    made.source = picture.weak_from_this();
    made.version = picture.contentVersion();
    made.finished = render::Texture::FromPixels(std::move(finished), picture.name() + "+finish");
    // This entry's source is set before the sweep, so it stays while a shared_ptr holds the
    // picture; erasing other map entries leaves `made` valid.
    std::erase_if(made_, [](const auto& entry) { return entry.second.source.expired(); });
    return *made.finished;
}

}  // namespace engine
