#pragma once

#include <functional>
#include <string>

#include "cards/actions.h"
#include "cards/setting.h"
#include "cards/themes/themes.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"

namespace CardGame {

// The card scale of the game defines, 1 while there are none.
float TableCardScale();
// The card size at scale 1 of the game defines, 108x167 while there are none.
engine::Vector2 DefaultCardSize();

// A new object under `parent` with a rectangle placed by these anchors, pivot, position and
// size.
engine::RectTransform* MakeViewRect(const std::string& name, engine::Transform* parent,
                                    engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                    engine::Vector2 pivot, engine::Vector2 position,
                                    engine::Vector2 size);
// A new object with a rectangle of `size` centred in `parent`.
engine::RectTransform* MakeCentredRect(const std::string& name, engine::Transform* parent,
                                       engine::Vector2 size);
// A new object whose rectangle fills `parent`.
engine::RectTransform* MakeFillingRect(const std::string& name, engine::Transform* parent);
// A sliced image on `rect` that draws only a rounded frame of `color` along its edges; it lets
// touches through.
engine::Image* MakeOutline(engine::RectTransform* rect, engine::Color color);

// Dims a table behind a hint, fading its black `mask` to 0.45 alpha, or lights it again
// (`on`, alpha 0); at once and without `finished` for no duration. A new switch replaces one
// under way.
void SwitchDimmingMask(engine::Image* mask, bool on, float duration, ActionVoid<> finished);

// Tells when a rectangle's size has changed since it was last seen; the first look only
// records the size.
class SizeWatch {
public:
    bool Changed(engine::Vector2 size);

private:
    engine::Vector2 m_oldSize;
};

// Where `rect` would lie were it moved down by `drop`; it stays where it is.
engine::Vector3 WorldPositionBelow(engine::RectTransform& rect, float drop);

// Replaces the children of a table's effect container with a copy of the effect theme in use.
void ReloadTableEffect(engine::Transform* container);

// Card views redraw their cards with the card themes and size in use.
template <class CardUIs>
void ReloadCardViews(const CardUIs& cardUIs) {
    for (const auto& view : cardUIs) {
        view->ReloadCard(nullptr, nullptr);
    }
}

// Pile views redraw their parts with the table theme in use.
template <class Piles>
void ReloadPileThemes(const Piles& piles) {
    for (const auto& pile : piles) {
        pile->ReloadTheme();
    }
}

// Card views redraw at the card size in use and the columns lay them out again.
template <class CardUIs, class Columns>
void ResizeCardViews(const CardUIs& cardUIs, const Columns& columns) {
    ReloadCardViews(cardUIs);
    for (const auto& column : columns) {
        column->Relayout();
    }
}

// A table's answer to a change of theme: the card views redraw for a card face or back, the
// effect container takes the new effect, and `reloadTableBg` redraws the table background.
template <class CardUIs, class TableBg>
void ReloadTableTheme(Theme::Type type, const CardUIs& cardUIs, engine::Transform* effectContainer,
                      TableBg reloadTableBg) {
    switch (type) {
        case Theme::Type::CardFace:
        case Theme::Type::CardBack:
            ReloadCardViews(cardUIs);
            break;
        case Theme::Type::TableBg:
            reloadTableBg();
            break;
        case Theme::Type::TableEffect:
            ReloadTableEffect(effectContainer);
            break;
        case Theme::Type::WinAnimation:
            break;
    }
}

// A table's answer to a change of setting: `relayoutHand` for the hand, a resize for the card
// size.
template <class CardUIs, class Columns, class Hand>
void ReloadTableSetting(Setting::Type type, const CardUIs& cardUIs, const Columns& columns,
                        Hand relayoutHand) {
    switch (type) {
        case Setting::Type::Hand:
            relayoutHand();
            break;
        case Setting::Type::CardSize:
            ResizeCardViews(cardUIs, columns);
            break;
        case Setting::Type::AnimationSpeed:
        case Setting::Type::Hint:
            break;
    }
}

// Passes the orientation manager's turns of the screen (the portrait flag) on for as long as it
// lives.
class OrientationSubscription {
public:
    OrientationSubscription() = default;
    ~OrientationSubscription();
    OrientationSubscription(const OrientationSubscription&) = delete;
    OrientationSubscription& operator=(const OrientationSubscription&) = delete;

    void Subscribe(std::function<void(bool)> changed);

private:
    void OnChanged(bool isPortrait);

    std::function<void(bool)> m_changed;
};

}  // namespace CardGame
