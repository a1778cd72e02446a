/*
 * Finds the picture shown for a theme item by using its card-game index to look into the card
 * game's definitions arrays. Each kind passes the accessor of its own array to shared helpers.
 * Missing definitions, an index outside the array or an empty entry all lead to a null picture
 * instead of a crash.
 */
#include "data/theme/theme_item.h"

#include <vector>

#include "cards/data/data_mgr.h"

namespace {

// With three themes, indexes 0 to 2 give an entry, while -1 and 3 give null.
template <class T>
T* At(const std::vector<T*>& themes, int index) {
    if (index < 0 || static_cast<size_t>(index) >= themes.size()) {
        return nullptr;
    }
    return themes[static_cast<size_t>(index)];
}

// The theme at `index` of the definitions array that `array` picks, or null.
template <class Array>
auto* DefinedTheme(Array array, int index) {
    // The decltype below is unevaluated, so it never dereferences a null pointer. The cast null
    // gives both results of the conditional one pointer type.
    const CardGame::CardGameDefines* defines = CardGame::DataMgr::S().cardGameDefines();
    using Theme = std::remove_pointer_t<
        typename std::remove_cvref_t<decltype((defines->*array)())>::value_type>;
    return defines == nullptr ? static_cast<Theme*>(nullptr) : At((defines->*array)(), index);
}

template <class Array>
CardGame::Picture Thumbnail(Array array, int index) {
    auto* theme = DefinedTheme(array, index);
    return theme == nullptr ? nullptr : theme->thumbnail();
}

}  // namespace

CardGame::Picture ThemeItemBackground::itemThumbnailSprite() const {
    return Thumbnail(&CardGame::CardGameDefines::tableThemes, cardGameThemeIndex);
}

CardGame::Picture ThemeItemEffect::itemThumbnailSprite() const {
    return Thumbnail(&CardGame::CardGameDefines::effectThemes, cardGameThemeIndex);
}

// Card backs use the resource picture, so they bypass Thumbnail.
CardGame::Picture ThemeItemCardBack::itemThumbnailSprite() const {
    auto* theme = DefinedTheme(&CardGame::CardGameDefines::cardBacks, cardGameThemeIndex);
    return theme == nullptr ? nullptr : theme->resource();
}

CardGame::Picture ThemeItemWinAnimation::itemThumbnailSprite() const {
    return Thumbnail(&CardGame::CardGameDefines::winAnimationThemes, cardGameThemeIndex);
}

CardGame::Picture ThemeItemCardFace::itemThumbnailSprite() const {
    CardGame::CardFaceTheme* theme = cardGameTheme();
    return theme == nullptr ? nullptr : theme->thumbnail();
}

CardGame::CardFaceTheme* ThemeItemCardFace::cardGameTheme() const {
    return DefinedTheme(&CardGame::CardGameDefines::cardFaces, cardGameThemeIndex);
}
