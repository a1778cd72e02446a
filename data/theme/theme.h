#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cards/themes/themes.h"
#include "data/blocks/data_mgr.h"
#include "data/defines/ui_theme.h"
#include "data/theme/theme_item.h"

class ThemeItemInfo;

// The collection of themes: for every theme of every kind whether the player owns it and which
// one is in use. Each kind's list is stored as one text under "Theme_<kind>": the entries
// "<card-game index>-<status>" of the owned prefix of the list, joined by ';'. Items are unlocked
// in list order, so every unlocked item comes before all locked ones. The selection reaches the
// card game's data manager through the Sync operations.
class Theme : public DataMgr::GameData {
public:
    using Type = ThemeItem::ItemType;
    using Status = ThemeItem::ItemStatus;

    static constexpr const char* kPrefix = "Theme_";
    // The kinds of the first bag draws: 0 background, 1 effect, 2 card back.
    static constexpr std::array<int, 11> kBagItemOrder{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1};
    // Apps updated from this version code or an older one get their win animations rebuilt.
    static constexpr int kUpgradeResetVersionCode = 80;

    Theme();

    const std::array<int, 11> bagItemIndex;

    std::vector<ThemeItemBackground>& GetAllBackgrounds();
    std::vector<ThemeItemEffect>& GetAllEffects();
    std::vector<ThemeItemCardBack>& GetAllCardBacks();
    std::vector<ThemeItemWinAnimation>& GetAllWinAnimations();
    std::vector<ThemeItemCardFace>& GetAllCardFaces();

    std::vector<ThemeItem*> GetAllLockedBackgrounds();
    std::vector<ThemeItem*> GetAllLockedEffects();
    std::vector<ThemeItem*> GetAllLockedCardBacks();

    // The first selected item, or null.
    ThemeItemBackground* GetSelectedBackground();
    ThemeItemEffect* GetSelectedEffect();
    ThemeItemCardBack* GetSelectedCardBack();
    ThemeItemCardFace* GetSelectedCardFace();
    // Nothing when no win animation is selected.
    std::optional<std::vector<ThemeItemWinAnimation*>> GetSelectedWinAnimations();

    // Ignored for null, locked or already selected items.
    void SetSelectedBackground(ThemeItem* item);
    void SetSelectedEffect(ThemeItem* item);
    void SetSelectedCardBack(ThemeItem* item);
    void SetSelectedCardFace(ThemeItemCardFace* item, bool forceUnlock);
    // Buys a locked one, adds an owned one to the selection or takes a selected one out of it
    // (never the last). False only when the coins do not cover the price.
    bool SetSelectedWinAnimation(ThemeItemWinAnimation* item);

    // Buys and selects a locked card face; an owned one is only selected, never charged again.
    // False when the coins do not cover the price.
    bool UnlockCardFace(ThemeItemCardFace* item);
    int unlockCardFaceIndex() const { return m_unlockingCardFaceIndex; }

    bool GetBackgroundsHasNew();
    bool GetEffectHasNew();
    bool GetCardBackHasNew();
    void SetBackgroundsNormal();
    void SetEffectNormal();
    void SetCardBackNormal();
    bool GetThemeHasNewV();
    // A locked win animation whose price the coins cover.
    bool GetWinAnimationsHasNew();
    // A card face still for sale whose price the coins cover.
    bool GetCardFaceHasNew();

    // The list position of the win animation to play next, or -1. A stored value outside the
    // list reads as -1 (logged and stored again).
    int forcedWinAnimation();
    void forcedWinAnimation(int value);
    void ClearSpecifiedWinAnimation() { forcedWinAnimation(-1); }
    ThemeItemWinAnimation* GetSpecifiedWinAnimation();
    int GetUnlockWinAnimationsNum();
    // Selects the first locked win animation and makes it the specified one; its index, or -1.
    int CollectNewWinAnimation();

    void SyncBackgroundData();
    void SyncEffectData();
    void SyncCardBackData();
    void SyncCardFaceData();
    void SyncWinAnimationData();
    void SyncAllData();

    // The UI colour theme of the selected background, or null.
    const UITheme::ThemeInfo* GetUIThemeInfo();

    int lastThemePageIndex() const;
    void lastThemePageIndex(int value);
    // The number of bag draws made; a stored negative value reads as 0.
    int randomBagItemIndex() const;
    void randomBagItemIndex(int value);

    // Turns the first locked background, effect or card back into a new item; null when none
    // is locked.
    ThemeItem* GeneratorNewBagItem();
    // Runs DoAppUpgrade when the app was updated from an old version.
    void OnAppUpgrade(int lastVersionCode);
    // Rebuilds the win animations: as many owned as the stored text had entries plus three.
    void DoAppUpgrade();

    static std::string Key(const std::string& name) { return kPrefix + name; }
    static std::string GetUserItemsInfo(Type itemType);
    static void SetUserItemsInfo(Type itemType, const std::string& text);
    // The number of entries of the stored list text.
    static int GetItemCount(Type itemType);
    template <class T>
    static std::optional<std::vector<T>> LoadUserItems(Type itemType,
                                                       CardGame::Theme::Type cardGameThemeType);
    template <class T>
    static void SaveUserItems(const std::optional<std::vector<T>>& list, Type itemType);
    void LoadCurrentCardFaceUnlockedInfo();
    void SaveCurrentCardFaceUnlockedInfo();

private:
    // Selects an owned item of a single-choice kind: the game event, the statuses, the stored
    // list, the sync into the card game and the refresh message. The selected item, or null
    // when nothing changed.
    template <class T>
    T* SelectSingle(std::optional<std::vector<T>>& list, ThemeItem* item, const char* typeText,
                    Type itemType, void (Theme::*sync)());
    void SetWinAnimationSelected(ThemeItemWinAnimation& item, bool selected);
    static void ChargeCoins(int price, const char* costType);
    static void SendThemeChange(const std::string& json);
    static void SendRefresh(int param);

    std::optional<std::vector<ThemeItemBackground>> m_backgrounds;
    std::optional<std::vector<ThemeItemEffect>> m_effects;
    std::optional<std::vector<ThemeItemCardBack>> m_cardBacks;
    std::optional<std::vector<ThemeItemWinAnimation>> m_winAnimations;
    std::optional<std::vector<ThemeItemCardFace>> m_cardFaces;
    int m_unlockingCardFaceIndex = 1;
};
