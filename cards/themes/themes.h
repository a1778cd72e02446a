#pragma once

#include <array>
#include <memory>
#include <string>

#include "cards/themes/theme_assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace CardGame {

// Base of every theme: its identity, matched against the ids of the collectable items. A theme
// sits as a component on a child of the definitions object; pictures are read from its bundles
// on first use and kept.
class Theme : public engine::Component {
public:
    enum class Type { CardFace = 0, CardBack = 1, TableBg = 2, TableEffect = 3, WinAnimation = 4 };

    static constexpr const char* kThumbnailBundle = "themethumb";

    std::string id;

    // The picture named by the id in the thumbnail bundle.
    Picture thumbnail();

    static void Describe(engine::TypeBuilder& type);

private:
    CachedPicture m_thumbnail;
};

// The pictures of one card face. The card view passes the card's value to the number getters,
// its suit to the suit getters and value - 10 to the court-card getters.
class CardFaceTheme final : public Theme {
public:
    class CardFaceBg {
    public:
        std::string abName;
        std::string abFileName;
        // "card_face" of abFileName; nothing when abName is empty.
        Picture resource();

    private:
        CachedPicture m_sprite;
    };

    class CardNum {
    public:
        static constexpr int cardNum = 13;
        std::string abName;
        // "card_num_01" to "card_num_13".
        Picture GetSpriteResources(int index);

    private:
        std::array<CachedPicture, cardNum> m_sprites;
    };

    class CardNumLarge {
    public:
        static const char* GetSpriteFileName() { return "cardnum/largedefault"; }
        static const char* GetSubSuitAbName() { return "cardsuit/largedefault"; }
        // "card_num_0A" for the ace, else as CardNum.
        Picture GetSpriteResources(int index);
        // "card_suit_1_s" to "card_suit_4_s".
        Picture GetSubSuitResources(int index);

    private:
        std::array<CachedPicture, CardNum::cardNum> resources;
        std::array<CachedPicture, 4> m_subSuits;
    };

    class CardSuit {
    public:
        static constexpr int cardsuitNum = 4;
        static constexpr int cardheadNum = 3;
        std::string abName;
        Picture GetMainSuitResources(int index);
        Picture GetSubSuitResources(int index);
        Picture GetHeadBlackResources(int index);
        Picture GetHeadRedResources(int index);

    private:
        std::array<CachedPicture, cardsuitNum> m_mainSuits;
        std::array<CachedPicture, cardsuitNum> m_subSuits;
        std::array<CachedPicture, cardheadNum> m_heasBlackSuits;
        std::array<CachedPicture, cardheadNum> m_headRedSuits;
    };

    struct CardColor {
        engine::Color redColor{0.8f, 0.1f, 0.12f, 1};
        engine::Color blackColor{0.08f, 0.08f, 0.1f, 1};
    };

    CardFaceBg cardFace;
    CardNum cardNum;
    CardNumLarge cardNumLarge;
    CardSuit cardSuit;
    CardColor cardColor;

    static void Describe(engine::TypeBuilder& type);

protected:
    // Hands the configured names to the parts.
    void Awake() override;

private:
    std::string m_cardFaceAbName;
    std::string m_cardFaceAbFileName;
    std::string m_cardNumAbName;
    std::string m_cardSuitAbName;
    engine::Color m_redColor = CardColor{}.redColor;
    engine::Color m_blackColor = CardColor{}.blackColor;
};

class CardBackTheme final : public Theme {
public:
    // "card_back" of "cardback/s" + the id's first two characters + "e" + its last two.
    Picture resource();
    // Empty until the first load computes it.
    const std::string& abName() const { return m_abName; }

    static void Describe(engine::TypeBuilder& type);

private:
    std::string m_abName;
    CachedPicture m_sprite;
};

// Built-in table pictures used when a table theme names no bundle; kept once loaded.
class DefaultResources final : public engine::Component {
public:
    std::string abName;

    Picture background_portrait();
    Picture background_lanscape();
    Picture areaBg();
    Picture areaFoundation();
    Picture areaHand();

    static void Describe(engine::TypeBuilder& type);

private:
    CachedPicture m_portrait;
    CachedPicture m_landscape;
    CachedPicture m_areaBg;
    CachedPicture m_areaFoundation;
    CachedPicture m_areaHand;
};

class TableTheme final : public Theme {
public:
    // Loaded from the bundle on every call (the bundle stays open); with an empty abName the
    // card game's default resources answer, or nothing without them.
    class TableBg {
    public:
        std::string abName;
        // "Portrait" or "Lanscape" by the current orientation.
        Picture bgResource() const;
        Picture areaBgResource() const;
        Picture areaIconFoundationResource() const;
        Picture areaIconHandResource() const;
    };

    TableBg tableBg;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    std::string m_tableBgAbName;
};

class EffectTheme final : public Theme {
public:
    std::string abName;
    std::string resourceName;

    // The effect's object template, placed into the table by the canvas.
    std::shared_ptr<const engine::Prefab> resource();

    static void Describe(engine::TypeBuilder& type);

private:
    Cached<std::shared_ptr<const engine::Prefab>> m_resource;
};

class AnimationTheme final : public Theme {
public:
    std::string abName;
    std::string resourceName;

    // The win animation clip.
    std::shared_ptr<engine::AnimationClip> resource();

    static void Describe(engine::TypeBuilder& type);

private:
    Cached<std::shared_ptr<engine::AnimationClip>> m_resource;
};

}  // namespace CardGame
