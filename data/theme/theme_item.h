#pragma once

#include <string>

#include "cards/themes/theme_assets.h"

namespace CardGame {
class CardFaceTheme;
}

// One collectable theme in the list of its kind.
class ThemeItem {
public:
    enum class ItemType {
        Background = 0,
        Effect = 1,
        WinAnimation = 2,
        CardFace = 3,
        CardBack = 4,
        AllThemes = 2147483647,
    };
    // Locked: not owned; Normal: owned, not in use; Selected: in use; NewAvailable: owned, not
    // in use and not yet seen (it carries a "new" mark in the bag).
    enum class ItemStatus { Locked = 0, Normal = 1, Selected = 2, NewAvailable = 3 };

    ThemeItem(int index, int cardGameThemeIndex)
        : index(index), cardGameThemeIndex(cardGameThemeIndex) {}
    virtual ~ThemeItem() = default;

    // The position in its list.
    int index;
    // The index of the theme in the card game's definitions array of its kind.
    int cardGameThemeIndex;
    ItemStatus status = ItemStatus::Locked;

    virtual ItemType itemType() const = 0;
    virtual std::string description() const = 0;
    virtual CardGame::Picture itemThumbnailSprite() const = 0;
};

class ThemeItemBackground final : public ThemeItem {
public:
    using ThemeItem::ThemeItem;
    ItemType itemType() const override { return ItemType::Background; }
    std::string description() const override { return "Backgrounds"; }
    CardGame::Picture itemThumbnailSprite() const override;
};

class ThemeItemEffect final : public ThemeItem {
public:
    using ThemeItem::ThemeItem;
    ItemType itemType() const override { return ItemType::Effect; }
    std::string description() const override { return "Effect"; }
    CardGame::Picture itemThumbnailSprite() const override;
};

class ThemeItemCardBack final : public ThemeItem {
public:
    using ThemeItem::ThemeItem;
    ItemType itemType() const override { return ItemType::CardBack; }
    std::string description() const override { return "CardBack"; }
    // The card-back picture itself.
    CardGame::Picture itemThumbnailSprite() const override;
};

class ThemeItemWinAnimation final : public ThemeItem {
public:
    using ThemeItem::ThemeItem;
    ItemType itemType() const override { return ItemType::WinAnimation; }
    std::string description() const override { return "Animation"; }
    CardGame::Picture itemThumbnailSprite() const override;

    int price = 0;
};

class ThemeItemCardFace final : public ThemeItem {
public:
    using ThemeItem::ThemeItem;
    ItemType itemType() const override { return ItemType::CardFace; }
    std::string description() const override { return "CardFace"; }
    CardGame::Picture itemThumbnailSprite() const override;

    // The card game's card-face theme at cardGameThemeIndex, or null.
    CardGame::CardFaceTheme* cardGameTheme() const;

    int price = 0;
};
