/*
 * Loads the player's theme items from preferences, changes their status on selection, purchase or
 * a bag draw, and passes the result to storage, the card game, listeners and analytics. The lists
 * are built on first use by joining the order in the game defines with the stored text, then kept
 * as shared state whose elements callers hold by pointer. A change normally edits the status in
 * the list, saves the list, runs the matching sync, which reads the selection back from the list,
 * and sends a refresh. That order matters, because a sync run before the status change would pass
 * on the old selection.
 */
#include "data/theme/theme.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "bridge/tor_jni.h"
#include "bridge/vel_game_plugin.h"
#include "cards/data/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/json/json.h"
#include "framework/event_system.h"
#include "framework/log.h"
#include "services/analytics/ta_data.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

using Type = ThemeItem::ItemType;
using Status = ThemeItem::ItemStatus;

// The names are also the preference keys of the stored lists, so changing one would cut players
// off from their saved items.
const char* TypeName(Type type) {
    switch (type) {
        case Type::Background:
            return "Background";
        case Type::Effect:
            return "Effect";
        case Type::WinAnimation:
            return "WinAnimation";
        case Type::CardFace:
            return "CardFace";
        case Type::CardBack:
            return "CardBack";
        case Type::AllThemes:
            break;
    }
    return "AllThemes";
}

// Gives null without game defines and for AllThemes, which has no table of its own; callers treat
// null as "no list can be built".
const ThemeItemInfo* InfoOf(Type type) {
    const GameDefines* defines = GameDefines::S();
    if (defines == nullptr) {
        return nullptr;
    }
    switch (type) {
        case Type::Background:
            return defines->themeBackgroundInfo;
        case Type::Effect:
            return defines->themeEffectInfo;
        case Type::WinAnimation:
            return defines->themeWinAnimationInfo;
        case Type::CardFace:
            return defines->themeCardFaceInfo;
        case Type::CardBack:
            return defines->themeCardBackInfo;
        case Type::AllThemes:
            break;
    }
    return nullptr;
}

// The cast gives null both for a null info and for a table that carries no prices, and PriceAt
// turns either into 0.
const std::vector<int>* PricesOf(Type type) {
    const ThemeItemInfo* info = InfoOf(type);
    const auto* priced = dynamic_cast<const ThemeItemPricedInfo*>(info);
    return priced == nullptr ? nullptr : &priced->prices;
}

// The price at `position`; the last entry for positions beyond the table, 0 without one.
int PriceAt(const std::vector<int>* prices, size_t position) {
    if (prices == nullptr || prices->empty()) {
        return 0;
    }
    return (*prices)[std::min(position, prices->size() - 1)];
}

// The position is the place in the built list. A new player starts with the first item selected,
// owns a second background and card back, and has the first three win animations selected
// together.
Status DefaultStatus(Type type, size_t position) {
    switch (type) {
        case Type::Background:
        case Type::CardBack:
            return position == 0 ? Status::Selected
                                 : (position == 1 ? Status::Normal : Status::Locked);
        case Type::WinAnimation:
            return position < 3 ? Status::Selected : Status::Locked;
        default:
            return position == 0 ? Status::Selected : Status::Locked;
    }
}

// The status of a stored entry "<index>-<status>"; a malformed entry or a status outside the
// enumeration is logged and gives the default.
Status ParseStatus(Type type, std::string_view entry, Status fallback) {
    // Just the part after the dash is used: "12-1" gives status 1, and the 12 is not compared with
    // anything. Without a dash the value stays -1 and the fallback is taken.
    const size_t dash = entry.find('-');
    int value = -1;
    if (dash != std::string_view::npos) {
        const std::string_view digits = entry.substr(dash + 1);
        const auto [end, code] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character it cannot use, so "1x" would pass as 1 without
        // the check that parsing reached the end.
        if (code != std::errc{} || end != digits.data() + digits.size()) {
            value = -1;
        }
    }
    if (value < static_cast<int>(Status::Locked) ||
        value > static_cast<int>(Status::NewAvailable)) {
        engine::Log::Error(std::string("Theme: bad stored ") + TypeName(type) + " entry \"" +
                           std::string(entry) + "\"; default status used");
        return fallback;
    }
    return static_cast<Status>(value);
}

template <class T>
std::vector<T>& ListOrEmpty(std::optional<std::vector<T>>& list) {
    static std::vector<T> none;
    none.clear();
    return list ? *list : none;
}

// The pointer leads into the vector itself, so a status written through it changes the list; it
// dangles once the list is rebuilt.
template <class T>
T* FirstWithStatus(std::vector<T>& list, Status status) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [status](const T& item) { return item.status == status; });
    return found == list.end() ? nullptr : &*found;
}

template <class T>
bool AnyWithStatus(std::vector<T>& list, Status status) {
    return FirstWithStatus(list, status) != nullptr;
}

// Keeps list order, so the front entry is the earliest locked item; GeneratorNewBagItem relies on
// that.
template <class T>
std::vector<ThemeItem*> Locked(std::vector<T>& list) {
    std::vector<ThemeItem*> locked;
    for (T& item : list) {
        if (item.status == Status::Locked) {
            locked.push_back(&item);
        }
    }
    return locked;
}

// The item of the list that `item` points at, or null for an item of another list.
template <class T>
T* Member(std::vector<T>& list, const ThemeItem* item) {
    // Compares addresses and never reads through the given pointer, so null or an item of another
    // kind is simply not found, and neither is a copy of a member.
    for (T& member : list) {
        if (&member == item) {
            return &member;
        }
    }
    return nullptr;
}

// Changes memory alone; the callers save the list and send the refresh afterwards.
template <class T>
void ClearNewMarks(std::vector<T>& list) {
    for (T& item : list) {
        if (item.status == Status::NewAvailable) {
            item.status = Status::Normal;
        }
    }
}

int Coins() {
    return DataMgr::S().player().coins();
}

TAData::Common& Commons() {
    return DataMgr::S().taData().Commons();
}

int StoredInt(const char* name, int defaultValue) {
    return PlayerPrefsMgr::GetInt(Theme::Key(name), defaultValue);
}

void StoreInt(const char* name, int value) {
    PlayerPrefsMgr::SetInt(Theme::Key(name), value, true);
    PlayerPrefsMgr::Save(false);
}

// Both indexes travel as text here, while WinAnimationJson sends its id as a number. The current
// index is -1 when nothing was selected.
engine::Json ChangeJson(const char* typeText, int currentIndex, int changeIndex) {
    engine::Json json;
    json["theme_type"] = typeText;
    json["theme_currentId"] = std::to_string(currentIndex);
    json["theme_changeId"] = std::to_string(changeIndex);
    return json;
}

engine::Json WinAnimationJson(int index, const char* changeType) {
    engine::Json json;
    json["theme_type"] = "winanimation";
    json["theme_id"] = index;
    json["theme_changeType"] = changeType;
    return json;
}

}  // namespace

// The entries are used as kinds 0 to 2 by GeneratorNewBagItem, where they index an array of three
// lists, so other values would read outside it.
Theme::Theme() : bagItemIndex(kBagItemOrder) {}

std::string Theme::GetUserItemsInfo(Type itemType) {
    return PlayerPrefsMgr::GetString(Key(TypeName(itemType)), "");
}

// Replaces the stored text without touching a list already in memory; a caller that wants the new
// text to take effect must also reset that list, as DoAppUpgrade does.
void Theme::SetUserItemsInfo(Type itemType, const std::string& text) {
    PlayerPrefsMgr::SetString(Key(TypeName(itemType)), text, true);
    PlayerPrefsMgr::Save(false);
}

// Counts entries of the stored text, not items of the loaded list, so locked items that were not
// written are not counted.
int Theme::GetItemCount(Type itemType) {
    return static_cast<int>(PlayerPrefsMgr::GetStringArray(Key(TypeName(itemType)), ';').size());
}

// Builds the list in two passes: first the stored entries with their saved status, then the rest
// of the order with default status. Without defines it returns nullopt, not an empty list, so the
// getters try again on their next call.
template <class T>
std::optional<std::vector<T>> Theme::LoadUserItems(Type itemType,
                                                   CardGame::Theme::Type cardGameThemeType) {
    const ThemeItemInfo* info = InfoOf(itemType);
    if (info == nullptr) {
        return std::nullopt;
    }
    const std::vector<std::string>& orders = info->orders;
    const CardGame::DataMgr& cardGame = CardGame::DataMgr::S();
    const auto indexOf = [&](const std::string& id) {
        const int index = cardGame.GetIndexOfThemeItemId(cardGameThemeType, id);
        if (index < 0) {
            engine::Log::Error(std::string("Theme: the card game has no ") + TypeName(itemType) +
                               " \"" + id + "\"");
        }
        return index;
    };
    std::vector<T> list;
    std::set<int> taken;
    const std::vector<std::string> entries =
        PlayerPrefsMgr::GetStringArray(Key(TypeName(itemType)), ';');
    // Entries belong to the order by position: the second entry gives the status of orders[1],
    // whatever index its text holds. Surplus entries are ignored, so a shortened order cannot be
    // overrun.
    for (size_t i = 0; i < std::min(entries.size(), orders.size()); ++i) {
        const int index = indexOf(orders[i]);
        if (index < 0) {
            continue;
        }
        // The item's own index is its place in this list, which falls behind i once an unknown id
        // has been skipped. Code that indexes the list by item index depends on this.
        T& item = list.emplace_back(static_cast<int>(list.size()), index);
        item.status = ParseStatus(itemType, entries[i], DefaultStatus(itemType, list.size() - 1));
        taken.insert(index);
    }
    // Walks the whole order again to add what the stored text did not cover, such as items
    // appended to the defines later; the set keeps out those the first pass placed.
    for (const std::string& id : orders) {
        const int index = indexOf(id);
        if (index < 0 || taken.contains(index)) {
            continue;
        }
        T& item = list.emplace_back(static_cast<int>(list.size()), index);
        item.status = DefaultStatus(itemType, list.size() - 1);
        taken.insert(index);
    }
    // Keeps the rule that a non-empty list has a selected item, even if the stored text marks
    // none.
    if (!list.empty() && !AnyWithStatus(list, Status::Selected)) {
        list.front().status = Status::Selected;
    }
    return list;
}

// Writes the run of items before the first locked one, joined by semicolons. Stopping there keeps
// entry n matched to position n, which loading relies on; items further on get their default
// status at the next load. A list that was never built writes nothing, so the stored text
// survives.
template <class T>
void Theme::SaveUserItems(const std::optional<std::vector<T>>& list, Type itemType) {
    if (!list) {
        return;
    }
    std::string text;
    for (const T& item : *list) {
        if (item.status == Status::Locked) {
            break;
        }
        if (!text.empty()) {
            text += ';';
        }
        text += std::to_string(item.cardGameThemeIndex) + "-" +
                std::to_string(static_cast<int>(item.status));
    }
    SetUserItemsInfo(itemType, text);
}

std::vector<ThemeItemBackground>& Theme::GetAllBackgrounds() {
    if (!m_backgrounds) {
        m_backgrounds =
            LoadUserItems<ThemeItemBackground>(Type::Background, CardGame::Theme::Type::TableBg);
    }
    return ListOrEmpty(m_backgrounds);
}

std::vector<ThemeItemEffect>& Theme::GetAllEffects() {
    if (!m_effects) {
        m_effects =
            LoadUserItems<ThemeItemEffect>(Type::Effect, CardGame::Theme::Type::TableEffect);
    }
    return ListOrEmpty(m_effects);
}

std::vector<ThemeItemCardBack>& Theme::GetAllCardBacks() {
    if (!m_cardBacks) {
        m_cardBacks =
            LoadUserItems<ThemeItemCardBack>(Type::CardBack, CardGame::Theme::Type::CardBack);
        // Owned card backs show their picture in the bag: read them now.
        for (const ThemeItemCardBack& item : ListOrEmpty(m_cardBacks)) {
            // Runs just on the call that loads the list; items unlocked afterwards are not covered
            // here.
            if (item.status != Status::Locked) {
                item.itemThumbnailSprite();
            }
        }
    }
    return ListOrEmpty(m_cardBacks);
}

std::vector<ThemeItemWinAnimation>& Theme::GetAllWinAnimations() {
    if (!m_winAnimations) {
        m_winAnimations = LoadUserItems<ThemeItemWinAnimation>(Type::WinAnimation,
                                                               CardGame::Theme::Type::WinAnimation);
    }
    std::vector<ThemeItemWinAnimation>& list = ListOrEmpty(m_winAnimations);
    const std::vector<int>* prices = PricesOf(Type::WinAnimation);
    // Prices are written again on every call, so a price changed on an item does not outlast the
    // next call. With two prices, the third and later animations cost the same as the second.
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].price = PriceAt(prices, i);
    }
    return list;
}

// Unlike win animations, prices are set once at load, because SetSelectedCardFace zeroes the price
// of a chosen face and a rewrite on each call would undo that.
std::vector<ThemeItemCardFace>& Theme::GetAllCardFaces() {
    if (!m_cardFaces) {
        LoadCurrentCardFaceUnlockedInfo();
        m_cardFaces =
            LoadUserItems<ThemeItemCardFace>(Type::CardFace, CardGame::Theme::Type::CardFace);
        std::vector<ThemeItemCardFace>& list = ListOrEmpty(m_cardFaces);
        // The counter may stand one past the last face: with 10 faces it is capped at 11. It must
        // be read before this line, and without a list it becomes 1.
        m_unlockingCardFaceIndex =
            std::min(m_unlockingCardFaceIndex, static_cast<int>(list.size()) + 1);
        const std::vector<int>* prices = PricesOf(Type::CardFace);
        for (size_t i = 0; i < list.size(); ++i) {
            list[i].price = PriceAt(prices, i);
        }
    }
    return ListOrEmpty(m_cardFaces);
}

void Theme::LoadCurrentCardFaceUnlockedInfo() {
    m_unlockingCardFaceIndex = StoredInt("UnlockingCardFaceIndex", 1);
    // The correction stays in memory; the stored value is replaced when
    // SaveCurrentCardFaceUnlockedInfo next runs.
    if (m_unlockingCardFaceIndex < 1) {
        engine::Log::Error("Theme: stored UnlockingCardFaceIndex " +
                           std::to_string(m_unlockingCardFaceIndex) + " is below 1; 1 used");
        m_unlockingCardFaceIndex = 1;
    }
}

void Theme::SaveCurrentCardFaceUnlockedInfo() {
    StoreInt("UnlockingCardFaceIndex", m_unlockingCardFaceIndex);
}

std::vector<ThemeItem*> Theme::GetAllLockedBackgrounds() {
    return Locked(GetAllBackgrounds());
}

std::vector<ThemeItem*> Theme::GetAllLockedEffects() {
    return Locked(GetAllEffects());
}

std::vector<ThemeItem*> Theme::GetAllLockedCardBacks() {
    return Locked(GetAllCardBacks());
}

ThemeItemBackground* Theme::GetSelectedBackground() {
    return FirstWithStatus(GetAllBackgrounds(), Status::Selected);
}

ThemeItemEffect* Theme::GetSelectedEffect() {
    return FirstWithStatus(GetAllEffects(), Status::Selected);
}

ThemeItemCardBack* Theme::GetSelectedCardBack() {
    return FirstWithStatus(GetAllCardBacks(), Status::Selected);
}

ThemeItemCardFace* Theme::GetSelectedCardFace() {
    return FirstWithStatus(GetAllCardFaces(), Status::Selected);
}

// Several animations can be selected at once, unlike the other kinds. Nothing selected gives
// nullopt, never an empty vector.
std::optional<std::vector<ThemeItemWinAnimation*>> Theme::GetSelectedWinAnimations() {
    std::vector<ThemeItemWinAnimation*> selected;
    for (ThemeItemWinAnimation& item : GetAllWinAnimations()) {
        if (item.status == Status::Selected) {
            selected.push_back(&item);
        }
    }
    if (selected.empty()) {
        return std::nullopt;
    }
    return selected;
}

void Theme::SendThemeChange(const std::string& json) {
    VelGamePlugin::OnGameEvent(std::string("theme_change"), json);
}

// The parameter is the item type as a number, or -1 after a bag draw.
void Theme::SendRefresh(int param) {
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshTheme, {param});
}

// Moves the single selection to another owned item. The change event goes out before the statuses
// change, so moving from item 0 to item 3 reports "0" and "3". The old item becomes Normal, which
// keeps one selection, and the sync runs last because it looks the selected item up again. Null
// means nothing changed, and callers then skip their analytics.
template <class T>
T* Theme::SelectSingle(std::optional<std::vector<T>>& list, ThemeItem* item, const char* typeText,
                       Type itemType, void (Theme::*sync)()) {
    T* chosen = list ? Member(*list, item) : nullptr;
    if (chosen == nullptr || chosen->status == Status::Locked ||
        chosen->status == Status::Selected) {
        return nullptr;
    }
    T* current = FirstWithStatus(*list, Status::Selected);
    SendThemeChange(ChangeJson(typeText, current ? current->index : -1, chosen->index).dump());
    if (current != nullptr) {
        current->status = Status::Normal;
    }
    chosen->status = Status::Selected;
    SaveUserItems(list, itemType);
    (this->*sync)();
    SendRefresh(static_cast<int>(itemType));
    return chosen;
}

void Theme::SetSelectedBackground(ThemeItem* item) {
    // SelectSingle works on the member without loading it, so the list has to be built first;
    // otherwise no item would be accepted.
    GetAllBackgrounds();
    const ThemeItemBackground* selected =
        SelectSingle(m_backgrounds, item, "bg", Type::Background, &Theme::SyncBackgroundData);
    if (selected == nullptr) {
        return;
    }
    // The position is reported counting from 1, while the id is the card game's own index.
    Commons().current_bg_inuse.Value(selected->index + 1);
    Commons().current_bg_id.Value(selected->cardGameThemeIndex);
    DebugUtil::Log("===== Loging ===== cardGameThemeIndex = " +
                   std::to_string(selected->cardGameThemeIndex));
}

void Theme::SetSelectedEffect(ThemeItem* item) {
    GetAllEffects();
    if (const ThemeItemEffect* selected =
            SelectSingle(m_effects, item, "effect", Type::Effect, &Theme::SyncEffectData)) {
        Commons().current_effect_inuse.Value(selected->index + 1);
    }
}

void Theme::SetSelectedCardBack(ThemeItem* item) {
    GetAllCardBacks();
    if (const ThemeItemCardBack* selected =
            SelectSingle(m_cardBacks, item, "cardback", Type::CardBack, &Theme::SyncCardBackData)) {
        Commons().current_faceback_inuse.Value(selected->index + 1);
    }
}

// Follows the steps of SelectSingle but can also take a locked face when forceUnlock is set. It
// charges nothing itself; UnlockCardFace has to do that beforehand.
void Theme::SetSelectedCardFace(ThemeItemCardFace* item, bool forceUnlock) {
    ThemeItemCardFace* chosen = Member(GetAllCardFaces(), item);
    if (chosen == nullptr || chosen->status == Status::Selected ||
        (chosen->status == Status::Locked && !forceUnlock)) {
        return;
    }
    ThemeItemCardFace* current = GetSelectedCardFace();
    SendThemeChange(ChangeJson("cardface", current ? current->index : -1, chosen->index).dump());
    if (current != nullptr) {
        current->status = Status::Normal;
    }
    chosen->status = Status::Selected;
    // Holds just for this session, since the saved text contains no price and the next load sets
    // it again.
    chosen->price = 0;
    SaveUserItems(m_cardFaces, Type::CardFace);
    SyncCardFaceData();
    SendRefresh(static_cast<int>(Type::CardFace));
}

// Does not check the balance: the caller must have made sure that the coins cover the price.
void Theme::ChargeCoins(int price, const char* costType) {
    DataMgr::S().player().coins(Coins() - price);
    UIMgr::S().AddCoins(-price, {}, {}, true);
    TAData::Event::Send(TAData::Event::coin_cost(price, costType));
}

// Buys and selects a face, or just selects one already owned. False means the face is not in the
// list or the coins are short: at a price of 500, 499 coins change nothing and 500 leave 0.
bool Theme::UnlockCardFace(ThemeItemCardFace* item) {
    ThemeItemCardFace* chosen = Member(GetAllCardFaces(), item);
    if (chosen == nullptr) {
        return false;
    }
    if (chosen->status != Status::Locked) {
        // Owned already: its price came back with the list, but it is not for sale again.
        SetSelectedCardFace(chosen, false);
        return true;
    }
    if (Coins() < chosen->price) {
        return false;
    }
    // The charge must come before the selection, which sets the price to 0; in the other order the
    // face would cost nothing.
    ChargeCoins(chosen->price, "cardface");
    SetSelectedCardFace(chosen, true);
    // The list is certain to exist here, because an item was found in it. The counter stops one
    // past the last face, the same limit as at loading.
    m_unlockingCardFaceIndex =
        std::min(m_unlockingCardFaceIndex + 1, static_cast<int>(m_cardFaces->size()) + 1);
    SaveCurrentCardFaceUnlockedInfo();
    SaveUserItems(m_cardFaces, Type::CardFace);
    SyncCardFaceData();
    // The refresh sent during selection went out before the counter moved; this one lets listeners
    // read the new value.
    SendRefresh(static_cast<int>(Type::CardFace));
    Commons().current_facecard_own.Value(chosen->index + 1);
    return true;
}

// For card faces "new" means affordable, not marked: a locked face with a price above 0 that the
// coins cover. Buying or spending can therefore change the answer without a status mark.
bool Theme::GetCardFaceHasNew() {
    const int coins = Coins();
    const auto& faces = GetAllCardFaces();
    return std::any_of(faces.begin(), faces.end(), [coins](const ThemeItemCardFace& face) {
        return face.status == Status::Locked && face.price > 0 && face.price <= coins;
    });
}

// Makes no checks of its own; SetSelectedWinAnimation decides whether the change is allowed.
void Theme::SetWinAnimationSelected(ThemeItemWinAnimation& item, bool selected) {
    SendThemeChange(WinAnimationJson(item.index, selected ? "setSelected" : "setNormal").dump());
    item.status = selected ? Status::Selected : Status::Normal;
    SaveUserItems(m_winAnimations, Type::WinAnimation);
    SyncWinAnimationData();
    SendRefresh(static_cast<int>(Type::WinAnimation));
}

// Acts as a toggle that also buys: a locked animation is paid for and selected, a selected one is
// switched off, an owned one is switched on. False is returned just when the coins are short; an
// unknown item or a refused switch-off still gives true.
bool Theme::SetSelectedWinAnimation(ThemeItemWinAnimation* item) {
    ThemeItemWinAnimation* chosen = Member(GetAllWinAnimations(), item);
    if (chosen == nullptr) {
        return true;
    }
    switch (chosen->status) {
        case Status::Locked:
            if (Coins() < chosen->price) {
                return false;
            }
            ChargeCoins(chosen->price, "animation");
            // Stored before the selection below, so that the sync made there already passes the
            // bought animation on as the specified one.
            forcedWinAnimation(chosen->index);
            break;
        case Status::Selected:
            // The last selected animation stays on. The optional holds a value here because the
            // chosen item is itself selected.
            if (GetSelectedWinAnimations()->size() == 1) {
                return true;
            }
            SetWinAnimationSelected(*chosen, false);
            if (forcedWinAnimation() == chosen->index) {
                forcedWinAnimation(-1);
            }
            return true;
        case Status::Normal:
        case Status::NewAvailable:
            break;
    }
    // Reached by owned animations and by one just paid for.
    SetWinAnimationSelected(*chosen, true);
    return true;
}

// A locked animation priced 0 counts as well, whereas GetCardFaceHasNew asks for a price above 0.
bool Theme::GetWinAnimationsHasNew() {
    const int coins = Coins();
    const auto& list = GetAllWinAnimations();
    return std::any_of(list.begin(), list.end(), [coins](const ThemeItemWinAnimation& item) {
        return item.status == Status::Locked && item.price <= coins;
    });
}

bool Theme::GetBackgroundsHasNew() {
    return AnyWithStatus(GetAllBackgrounds(), Status::NewAvailable);
}

bool Theme::GetEffectHasNew() {
    return AnyWithStatus(GetAllEffects(), Status::NewAvailable);
}

bool Theme::GetCardBackHasNew() {
    return AnyWithStatus(GetAllCardBacks(), Status::NewAvailable);
}

// Saves and refreshes even when no mark was set. No sync is needed, since clearing marks leaves
// the selection as it was.
void Theme::SetBackgroundsNormal() {
    ClearNewMarks(GetAllBackgrounds());
    SaveUserItems(m_backgrounds, Type::Background);
    SendRefresh(static_cast<int>(Type::Background));
}

void Theme::SetEffectNormal() {
    ClearNewMarks(GetAllEffects());
    SaveUserItems(m_effects, Type::Effect);
    SendRefresh(static_cast<int>(Type::Effect));
}

void Theme::SetCardBackNormal() {
    ClearNewMarks(GetAllCardBacks());
    SaveUserItems(m_cardBacks, Type::CardBack);
    SendRefresh(static_cast<int>(Type::CardBack));
}

// Covers the three kinds that the bag hands out, which are the ones marked NewAvailable; card
// faces and win animations have their own checks based on coins.
bool Theme::GetThemeHasNewV() {
    return GetBackgroundsHasNew() || GetEffectHasNew() || GetCardBackHasNew();
}

// Gives a position in the win-animation list, or -1 for none. With 8 animations loaded, 7 is kept
// and 8 is logged and overwritten with -1 in the preferences.
int Theme::forcedWinAnimation() {
    const int value = StoredInt("forcedWinAnimation", -1);
    if (value == -1) {
        return -1;
    }
    // Without a loaded list only negative values are known to be wrong.
    const bool outside =
        value < 0 || (m_winAnimations && static_cast<size_t>(value) >= m_winAnimations->size());
    if (outside) {
        engine::Log::Error("Theme: stored forcedWinAnimation " + std::to_string(value) +
                           " is outside the win animations; cleared");
        forcedWinAnimation(-1);
        return -1;
    }
    return value;
}

void Theme::forcedWinAnimation(int value) {
    StoreInt("forcedWinAnimation", value);
}

ThemeItemWinAnimation* Theme::GetSpecifiedWinAnimation() {
    // Loading the list first lets forcedWinAnimation check the upper bound too. The test below is
    // still needed for the case where no list could be built.
    std::vector<ThemeItemWinAnimation>& list = GetAllWinAnimations();
    const int index = forcedWinAnimation();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}

int Theme::GetUnlockWinAnimationsNum() {
    const auto& list = GetAllWinAnimations();
    return static_cast<int>(std::count_if(
        list.begin(), list.end(), [](const auto& item) { return item.status != Status::Locked; }));
}

// Gives the first locked animation free of charge, selects it beside those already selected and
// makes it the forced one. It does not sync with the card game, so DoAppUpgrade does that after
// its loop. Returns -1 when nothing is locked.
int Theme::CollectNewWinAnimation() {
    ThemeItemWinAnimation* item = FirstWithStatus(GetAllWinAnimations(), Status::Locked);
    if (item == nullptr) {
        return -1;
    }
    item->status = Status::Selected;
    SaveUserItems(m_winAnimations, Type::WinAnimation);
    forcedWinAnimation(item->index);
    SendRefresh(static_cast<int>(Type::WinAnimation));
    return item->index;
}

// The syncs for single-choice kinds leave the card game's setting alone when nothing is selected,
// as happens without a list.
void Theme::SyncBackgroundData() {
    if (const ThemeItem* item = GetSelectedBackground()) {
        CardGame::DataMgr::S().SetUsingTableThemeIndex(item->cardGameThemeIndex);
    }
}

void Theme::SyncEffectData() {
    if (const ThemeItem* item = GetSelectedEffect()) {
        CardGame::DataMgr::S().SetUsingEffectThemeIndex(item->cardGameThemeIndex);
    }
}

void Theme::SyncCardBackData() {
    if (const ThemeItem* item = GetSelectedCardBack()) {
        CardGame::DataMgr::S().SetUsingCardBackThemeIndex(item->cardGameThemeIndex);
    }
}

void Theme::SyncCardFaceData() {
    if (const ThemeItem* item = GetSelectedCardFace()) {
        // The card game keeps a theme index per card, so the one selected face is written to each
        // of them.
        for (int card = 0; card < CardGame::DataMgr::kCardFaceCount; ++card) {
            CardGame::DataMgr::S().SetUsingCardFaceThemeIndex(card, item->cardGameThemeIndex);
        }
    }
}

// Passes the card game's own indexes, not list positions. Without a list it still writes, sending
// -1 and an empty set.
void Theme::SyncWinAnimationData() {
    CardGame::DataMgr& cardGame = CardGame::DataMgr::S();
    const ThemeItem* specified = GetSpecifiedWinAnimation();
    cardGame.SetSpecifiedAnimationIndex(specified ? specified->cardGameThemeIndex : -1);
    std::vector<int> indexes;
    for (const ThemeItemWinAnimation& item : GetAllWinAnimations()) {
        if (item.status == Status::Selected) {
            indexes.push_back(item.cardGameThemeIndex);
        }
    }
    cardGame.SetUsingAnimationThemeIndexes(std::move(indexes));
}

void Theme::SyncAllData() {
    SyncBackgroundData();
    SyncEffectData();
    SyncCardBackData();
    SyncCardFaceData();
    SyncWinAnimationData();
}

// The UI table is indexed by the card game's index of the selected background, not by its list
// position, so the table's order must follow the card game. Null is returned when the index lies
// beyond the table.
const UITheme::ThemeInfo* Theme::GetUIThemeInfo() {
    const GameDefines* defines = GameDefines::S();
    const ThemeItem* background = GetSelectedBackground();
    if (defines == nullptr || background == nullptr || background->cardGameThemeIndex < 0) {
        return nullptr;
    }
    const auto& infos = defines->themeUiInfo();
    const auto index = static_cast<size_t>(background->cardGameThemeIndex);
    return index < infos.size() ? &infos[index] : nullptr;
}

int Theme::lastThemePageIndex() const {
    return StoredInt("lastThemePageIndex", 0);
}

void Theme::lastThemePageIndex(int value) {
    StoreInt("lastThemePageIndex", value);
}

// Counts the bag draws made so far. A negative stored value is read as 0 but left in place until
// the next draw stores a new number.
int Theme::randomBagItemIndex() const {
    const int value = StoredInt("randomBagItemIndex", 0);
    if (value < 0) {
        engine::Log::Error("Theme: stored randomBagItemIndex " + std::to_string(value) +
                           " is negative; 0 used");
        return 0;
    }
    return value;
}

void Theme::randomBagItemIndex(int value) {
    StoreInt("randomBagItemIndex", value);
}

// Marks one locked background, effect or card back as newly available. Early draws follow the
// fixed order in bagItemIndex; once that is used up, the kind is drawn at random among those with
// something left. Null means nothing is locked, and the draw count then stays as it is.
ThemeItem* Theme::GeneratorNewBagItem() {
    // The order here defines the kinds: 0 background, 1 effect, 2 card back. The entries of
    // bagItemIndex and the switch below must agree with it.
    const std::array<std::vector<ThemeItem*>, 3> locked{
        GetAllLockedBackgrounds(), GetAllLockedEffects(), GetAllLockedCardBacks()};
    std::vector<int> available;
    for (int kind = 0; kind < 3; ++kind) {
        if (!locked[static_cast<size_t>(kind)].empty()) {
            available.push_back(kind);
        }
    }
    if (available.empty()) {
        return nullptr;
    }
    const int drawn = randomBagItemIndex();
    int kind = 0;
    if (static_cast<size_t>(drawn) < bagItemIndex.size()) {
        kind = bagItemIndex[static_cast<size_t>(drawn)];
        // A kind with nothing left to give hands the draw to the first kind that has.
        if (locked[static_cast<size_t>(kind)].empty()) {
            // If the order asks for effects but just backgrounds and card backs remain, available
            // is {0, 2} and a background is given.
            kind = available.front();
        }
    } else {
        // The upper argument is the number of entries, so this depends on Range leaving its upper
        // bound out.
        kind = available[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(available.size())))];
    }
    // The draw counts even when its kind was replaced, so the fixed order moves on and is not
    // retried.
    randomBagItemIndex(drawn + 1);
    // Taking the earliest locked item keeps the unlocked ones in an unbroken run, which
    // SaveUserItems needs in order to write them. The pointer leads into the member list, so the
    // status set next is what gets saved.
    ThemeItem* item = locked[static_cast<size_t>(kind)].front();
    item->status = Status::NewAvailable;
    switch (kind) {
        case 0:
            Commons().current_bg_own.Value(item->index + 1);
            SaveUserItems(m_backgrounds, Type::Background);
            break;
        case 1:
            Commons().current_effect_own.Value(item->index + 1);
            SaveUserItems(m_effects, Type::Effect);
            break;
        default:
            Commons().current_faceback_own.Value(item->index + 1);
            SaveUserItems(m_cardBacks, Type::CardBack);
            break;
    }
    SendRefresh(-1);
    return item;
}

void Theme::OnAppUpgrade(int lastVersionCode) {
    DebugUtil::Log("===== OnAppUpgrade ===== lastVerCode = " + std::to_string(lastVersionCode));
    DebugUtil::Log("===== OnAppUpgrade ===== currVerCode = " +
                   std::to_string(TorJni::GetAppVersionCode()));
    // The limit is inclusive: a player coming from exactly that version gets the reset too.
    if (lastVersionCode <= kUpgradeResetVersionCode) {
        DoAppUpgrade();
    }
}

// Rebuilds the win animations from defaults and unlocks three more than were stored, up to the
// length of the order. With 5 stored entries and 20 in the order the target is 8: the defaults
// give 3 and the loop collects 5. Which animations were selected before is not kept.
void Theme::DoAppUpgrade() {
    forcedWinAnimation(-1);
    DebugUtil::Log("===== DoAppUpgrade ===== Start");
    // Has to be read before the stored text is cleared below, as it is the base of the target.
    const int count = GetItemCount(Type::WinAnimation);
    DebugUtil::Log("===== OnAppUpgrade ===== itemCount = " + std::to_string(count));
    DebugUtil::Log("===== unlockCount ===== 111 unlockCount = " +
                   std::to_string(GetUnlockWinAnimationsNum()));
    const ThemeItemInfo* info = InfoOf(Type::WinAnimation);
    if (info == nullptr) {
        // Without the order the stored list cannot be rebuilt: keep it.
        engine::Log::Error("Theme: no win-animation order; the upgrade reset is skipped");
        return;
    }
    const int target = std::min(count + 3, static_cast<int>(info->orders.size()));
    DebugUtil::Log("===== unlockCount ===== 222 unlockCount = " + std::to_string(target));
    SetUserItemsInfo(Type::WinAnimation, "");
    // The stored text and the list in memory must both go; with the list still there, the getter
    // would return the old items.
    m_winAnimations.reset();
    GetAllWinAnimations();
    while (GetUnlockWinAnimationsNum() < target) {
        // Ends the loop when the list is shorter than the order, for instance because the card
        // game lacks some ids; the target could then never be reached.
        if (CollectNewWinAnimation() < 0) {
            break;
        }
    }
    // Collecting left the last animation forced, so this is cleared before the sync would pass it
    // on.
    forcedWinAnimation(-1);
    // Needed even if the loop collected nothing, since the stored text was emptied above.
    SaveUserItems(m_winAnimations, Type::WinAnimation);
    SyncWinAnimationData();
}
