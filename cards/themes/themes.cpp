/*
 * Turns theme ids and bundle names into pictures, prefabs and clips, most of them loaded on first
 * request and kept in the theme that asked. The indexed card face getters share PictureAt, which
 * checks the index and builds the asset name. Describe binds flat fields by name, and Awake then
 * copies them into the nested parts, so those parts see their configured bundles only after Awake
 * has run. Table pictures work differently: they are loaded on each call and, without a bundle
 * name, come from the cached default resources.
 */
#include "cards/themes/themes.h"

#include "cards/data/data_mgr.h"
#include "framework/adapt/adapt_mgr.h"

namespace CardGame {

namespace {

// "01" to "13".
std::string TwoDigits(int number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

// The cached picture at `index`, or nothing for an index outside the array.
template <size_t N, class Name>
Picture PictureAt(std::array<CachedPicture, N>& cache, int index, const std::string& abName,
                  Name&& assetName) {
    // With 13 slots, an index of -1 or 13 returns nothing before a slot is touched or an asset
    // name is built.
    if (index < 0 || static_cast<size_t>(index) >= N) {
        return nullptr;
    }
    // The loader captures this call's arguments by reference, so it must not be kept beyond the
    // call. The name is built inside it, so a filled slot costs no string work.
    return cache[static_cast<size_t>(index)].Get(
        [&] { return LoadThemePicture(abName, assetName(index)); });
}

// Turns a zero-based index into a one-based name: 0 gives "card_num_01" and 12 gives
// "card_num_13".
std::string NumName(int index) {
    return "card_num_" + TwoDigits(index + 1);
}

std::string SubSuitName(int index) {
    return "card_suit_" + std::to_string(index + 1) + "_s";
}

// Borrowed pointer, still owned by DataMgr and possibly null, so callers have to test it. This
// DataMgr comes from cards/data and is not the owner of the blocks in data/blocks.
DefaultResources* Defaults() {
    return DataMgr::S().defaultResources.get();
}

}  // namespace

// The id is read when the loader runs, so it has to be set before the first call.
Picture Theme::thumbnail() {
    return m_thumbnail.Get([this] { return LoadThemePicture(kThumbnailBundle, id); });
}

void Theme::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("id", &Theme::id);
}

Picture CardFaceTheme::CardFaceBg::resource() {
    // Tested outside the cache, so a call made before abName is set leaves m_sprite untouched and
    // a later call can still load.
    if (abName.empty()) {
        return nullptr;
    }
    return m_sprite.Get([this] { return LoadThemePicture(abFileName, "card_face"); });
}

Picture CardFaceTheme::CardNum::GetSpriteResources(int index) {
    return PictureAt(m_sprites, index, abName, NumName);
}

// The ace has its own asset name here: index 0 gives "card_num_0A", while index 1 falls through to
// "card_num_02".
Picture CardFaceTheme::CardNumLarge::GetSpriteResources(int index) {
    return PictureAt(resources, index, GetSpriteFileName(),
                     [](int i) { return i == 0 ? std::string("card_num_0A") : NumName(i); });
}

Picture CardFaceTheme::CardNumLarge::GetSubSuitResources(int index) {
    return PictureAt(m_subSuits, index, GetSubSuitAbName(), SubSuitName);
}

Picture CardFaceTheme::CardSuit::GetMainSuitResources(int index) {
    return PictureAt(m_mainSuits, index, abName,
                     [](int i) { return "card_suit_" + std::to_string(i + 1); });
}

Picture CardFaceTheme::CardSuit::GetSubSuitResources(int index) {
    return PictureAt(m_subSuits, index, abName, SubSuitName);
}

// Court cards start at value 10, so values 10, 11 and 12 arrive as 0, 1 and 2 and give
// "card_head_1_b" to "card_head_3_b".
Picture CardFaceTheme::CardSuit::GetHeadBlackResources(int index) {
    return PictureAt(m_heasBlackSuits, index, abName,
                     [](int i) { return "card_head_" + std::to_string(i + 1) + "_b"; });
}

Picture CardFaceTheme::CardSuit::GetHeadRedResources(int index) {
    return PictureAt(m_headRedSuits, index, abName,
                     [](int i) { return "card_head_" + std::to_string(i + 1) + "_r"; });
}

// A one-time copy: changing the private fields afterwards does not reach the parts. cardNumLarge
// is absent because its bundle names are fixed.
void CardFaceTheme::Awake() {
    cardFace.abName = m_cardFaceAbName;
    cardFace.abFileName = m_cardFaceAbFileName;
    cardNum.abName = m_cardNumAbName;
    cardSuit.abName = m_cardSuitAbName;
    cardColor = {m_redColor, m_blackColor};
}

void CardFaceTheme::Describe(engine::TypeBuilder& type) {
    Theme::Describe(type);
    // The dotted keys follow the nested layout but bind the flat private fields, so a new key also
    // needs a line in Awake.
    type.Field("cardFace.abName", &CardFaceTheme::m_cardFaceAbName)
        .Field("cardFace.abFileName", &CardFaceTheme::m_cardFaceAbFileName)
        .Field("cardNum.abName", &CardFaceTheme::m_cardNumAbName)
        .Field("cardSuit.abName", &CardFaceTheme::m_cardSuitAbName)
        .Field("cardColor.redColor", &CardFaceTheme::m_redColor)
        .Field("cardColor.blackColor", &CardFaceTheme::m_blackColor);
}

Picture CardBackTheme::resource() {
    // The bundle name is worked out inside the loader and kept in m_abName: id "010203" gives
    // "cardback/s01e03". The explicit return type lets nullptr and a Picture both be returned.
    return m_sprite.Get([this]() -> Picture {
        if (m_abName.empty()) {
            // With fewer than two characters, size() - 2 would wrap around and substr would throw.
            if (id.size() < 2) {
                return nullptr;
            }
            m_abName = "cardback/s" + id.substr(0, 2) + "e" + id.substr(id.size() - 2);
        }
        return LoadThemePicture(m_abName, "card_back");
    });
}

void CardBackTheme::Describe(engine::TypeBuilder& type) {
    Theme::Describe(type);
}

Picture DefaultResources::background_portrait() {
    return m_portrait.Get([this] { return LoadThemePicture(abName, "Portrait"); });
}

Picture DefaultResources::background_lanscape() {
    return m_landscape.Get([this] { return LoadThemePicture(abName, "Lanscape"); });
}

Picture DefaultResources::areaBg() {
    return m_areaBg.Get([this] { return LoadThemePicture(abName, "area_bg"); });
}

Picture DefaultResources::areaFoundation() {
    return m_areaFoundation.Get([this] { return LoadThemePicture(abName, "area_foundation"); });
}

Picture DefaultResources::areaHand() {
    return m_areaHand.Get([this] { return LoadThemePicture(abName, "area_hand"); });
}

void DefaultResources::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("abName", &DefaultResources::abName);
}

namespace {

// A picture of the table bundle, uncached, or the default resources' picture.
Picture TablePicture(const std::string& abName, const char* assetName,
                     Picture (DefaultResources::*fallback)()) {
    // The fallback depends on the name alone: a named bundle that yields no picture does not
    // switch to the defaults. Passing a member pointer keeps the default picture unloaded until it
    // is needed.
    if (abName.empty()) {
        DefaultResources* defaults = Defaults();
        return defaults != nullptr ? (defaults->*fallback)() : nullptr;
    }
    return LoadThemePicture(abName, assetName);
}

}  // namespace

// The orientation is read on each call, so a caller must ask again after a rotation to get the
// other picture.
Picture TableTheme::TableBg::bgResource() const {
    return AdaptMgr::isPortrait()
               ? TablePicture(abName, "Portrait", &DefaultResources::background_portrait)
               : TablePicture(abName, "Lanscape", &DefaultResources::background_lanscape);
}

Picture TableTheme::TableBg::areaBgResource() const {
    return TablePicture(abName, "area_bg", &DefaultResources::areaBg);
}

Picture TableTheme::TableBg::areaIconFoundationResource() const {
    return TablePicture(abName, "area_foundation", &DefaultResources::areaFoundation);
}

Picture TableTheme::TableBg::areaIconHandResource() const {
    return TablePicture(abName, "area_hand", &DefaultResources::areaHand);
}

// Until this runs tableBg.abName is empty, so the getters answer with the default pictures.
void TableTheme::Awake() {
    tableBg.abName = m_tableBgAbName;
}

void TableTheme::Describe(engine::TypeBuilder& type) {
    Theme::Describe(type);
    type.Field("tableBg.abName", &TableTheme::m_tableBgAbName);
}

std::shared_ptr<const engine::Prefab> EffectTheme::resource() {
    return m_resource.Get([this] { return LoadThemePrefab(abName, resourceName); });
}

void EffectTheme::Describe(engine::TypeBuilder& type) {
    Theme::Describe(type);
    type.Field("abName", &EffectTheme::abName).Field("resourceName", &EffectTheme::resourceName);
}

// The clip is not const, unlike the effect's prefab, so a change made through the returned pointer
// affects the shared object.
std::shared_ptr<engine::AnimationClip> AnimationTheme::resource() {
    return m_resource.Get([this] { return LoadThemeClip(abName, resourceName); });
}

void AnimationTheme::Describe(engine::TypeBuilder& type) {
    Theme::Describe(type);
    type.Field("abName", &AnimationTheme::abName)
        .Field("resourceName", &AnimationTheme::resourceName);
}

}  // namespace CardGame
