#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

// The order of one kind of collectable theme: the ids of the card game's themes of that kind,
// in the order the bag shows them and the player unlocks them. A record sits as a component on
// a child of the game-defines object.
class ThemeItemInfo : public engine::Component {
public:
    std::vector<std::string> orders;

    static void Describe(engine::TypeBuilder& type) {
        engine::Component::Describe(type);
        type.Field("orders", &ThemeItemInfo::orders);
    }
};

// An order with a coin price for each position.
class ThemeItemPricedInfo : public ThemeItemInfo {
public:
    std::vector<int> prices;

    static void Describe(engine::TypeBuilder& type) {
        ThemeItemInfo::Describe(type);
        type.Field("prices", &ThemeItemPricedInfo::prices);
    }
};

class ThemeItemBackgroundInfo final : public ThemeItemInfo {};
class ThemeItemEffectInfo final : public ThemeItemInfo {};
class ThemeItemCardBackInfo final : public ThemeItemInfo {};
class ThemeItemWinAnimationInfo final : public ThemeItemPricedInfo {};
class ThemeItemCardFaceInfo final : public ThemeItemPricedInfo {};
