/*
 * Runs the purchase flow between the billing bridge and the game. A start is recorded in the
 * pending list before the store is asked; the store's answer is matched to that list by product
 * id, paid out, announced through eventPurchaseSuccessed and taken off the list. Restores take a
 * separate path that looks only at the no-ads bundles. Product data is read from the game defines
 * on each call, while prices come from a stored JSON text parsed on first use. OnSingletonInit has
 * to run first, because it subscribes to the answers and loads the pending list.
 */
#include "services/iap/iap_mgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bridge/tor_jni.h"
#include "bridge/vel_iap.h"
#include "bridge/zo_nexo_messenger.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/prefs/player_prefs_mgr.h"
#include "data/res/localization_mgr.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/json/json.h"
#include "engine/storage/data_file.h"
#include "framework/common_ui_mgr.h"
#include "framework/log.h"
#include "services/iap/iap_catalogue.h"
#include "services/stats/ry_sta_record.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr const char* kCatalogueObject = "IAPDatas";
constexpr int kPackPayId = 20;
constexpr int kBundlePayId = 21;

// Collects what Make() returns for each Group component under the catalogue child. Missing defines
// or a missing child give an empty list, so callers see no products instead of an error. Callers
// dereference the entries unchecked, so Make() must not return null.
template <class Group>
std::vector<std::shared_ptr<IAPData>> Catalogue() {
    std::vector<std::shared_ptr<IAPData>> products;
    GameDefines* defines = GameDefines::S();
    engine::Transform* holder =
        defines != nullptr ? defines->transform()->Find(kCatalogueObject) : nullptr;
    if (holder == nullptr) {
        return products;
    }
    for (const Group* group : holder->gameObject()->GetComponentsInChildren<Group>(true)) {
        products.push_back(group->Make());
    }
    return products;
}

}  // namespace

IAPMgr::~IAPMgr() {
    // The events live outside this object, so a handler left behind would be called on a destroyed
    // manager. The flag is set only once OnSingletonInit has added all three.
    if (m_subscribed) {
        ZoNexoMessenger::eventIabPurchaseFinished.Remove(this, &IAPMgr::OnIabPurchaseFinished);
        ZoNexoMessenger::eventIabValidateFinished.Remove(this, &IAPMgr::OnIabValidateFinished);
        ZoNexoMessenger::eventIabRestoreFinished.Remove(this, &IAPMgr::OnIabRestoreFinished);
    }
}

void IAPMgr::OnSingletonInit() {
    for (const auto& bundle : GetAllNoADBundleDatas()) {
        VelIAP::SetNoAd(bundle->googlePlayIapId, true);
    }
    ZoNexoMessenger::eventIabPurchaseFinished.Add(this, &IAPMgr::OnIabPurchaseFinished);
    ZoNexoMessenger::eventIabValidateFinished.Add(this, &IAPMgr::OnIabValidateFinished);
    ZoNexoMessenger::eventIabRestoreFinished.Add(this, &IAPMgr::OnIabRestoreFinished);
    m_subscribed = true;
    // Answers are matched against this list, so a purchase begun in an earlier run can be paid
    // only after it is loaded.
    LoadPending();
}

std::vector<std::shared_ptr<IAPData>> IAPMgr::GetAllNormalIapDatas() const {
    return Catalogue<IAPDataNormalGroup>();
}

std::vector<std::shared_ptr<IAPData>> IAPMgr::GetAllNoADBundleDatas() const {
    return Catalogue<IAPNoADBundleGroup>();
}

std::vector<std::shared_ptr<IAPData>> IAPMgr::GetAllIapDatas() const {
    std::vector<std::shared_ptr<IAPData>> all = GetAllNormalIapDatas();
    // Bundles must stay behind the packs, since GetIapData addresses products by position: with
    // three packs, index 3 is the first bundle.
    for (auto& bundle : GetAllNoADBundleDatas()) {
        all.push_back(std::move(bundle));
    }
    return all;
}

std::vector<std::string> IAPMgr::GetAllProductIDs() const {
    std::vector<std::string> ids;
    for (const auto& data : GetAllIapDatas()) {
        ids.push_back(data->googlePlayIapId);
    }
    return ids;
}

std::shared_ptr<IAPData> IAPMgr::GetIapData(std::size_t index) const {
    const auto all = GetAllIapDatas();
    return index < all.size() ? all[index] : nullptr;
}

std::string IAPMgr::DefaultPrice(const IAPData& data) {
    std::ostringstream text;
    // A floating-point price keeps its short form in a stream: 4.99 gives "$4.99", where
    // std::to_string would give "$4.990000".
    text << data.price;
    return "$" + text.str();
}

std::string IAPMgr::GetIAPPriceOfProductId(const std::string& pid,
                                           const std::string& defaultPrice) {
    if (!m_allIapPrices) {
        // The map is created before parsing, so an absent or broken text is tried once and not on
        // every lookup. Until OnIabValidateFinished resets it, such a cache answers with the
        // default price.
        m_allIapPrices.emplace();
        const std::string stored = PlayerPrefsMgr::GetString(kPricesKey);
        if (stored.size() >= 3) {
            // With these arguments a malformed text yields a discarded value instead of an
            // exception, and the is_object test below turns it away.
            const engine::Json prices = engine::Json::parse(stored, nullptr, false);
            if (prices.is_object()) {
                for (const auto& [id, price] : prices.items()) {
                    (*m_allIapPrices)[id] =
                        price.is_string() ? price.get<std::string>() : price.dump();
                }
            } else {
                Vorn::Log::e("IAPMgr: the stored prices are not a JSON object");
            }
        }
    }
    const auto found = m_allIapPrices->find(pid);
    return found != m_allIapPrices->end() ? found->second : defaultPrice;
}

void IAPMgr::StartPurchase(const IAPData& data) {
    // Recorded first, because an answer whose product is not in the pending list is dropped
    // without payment.
    RecordPending(data);
    TorJni::Startpurchase(data.googlePlayIapId);
}

void IAPMgr::Restore() {
    TorJni::Restore();
}

std::string IAPMgr::FilePath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / kFileName).string();
}

void IAPMgr::LoadPending() {
    const engine::DataFile file = engine::ReadDataFile(FilePath());
    if (file.state == engine::DataFile::State::Unreadable) {
        // From here on SavePending refuses to write, so the contents on disk survive this run;
        // pending purchases then live in memory only.
        m_fileUnreadable = true;
        Vorn::Log::e("IAPMgr: " + std::string(kFileName) + " cannot be read (" + file.text +
                     "); it is left as it is");
        return;
    }
    if (file.text.empty()) {
        return;
    }
    std::string error;
    if (!IAPFile::Read(file.text, m_purchasingIAPs, error)) {
        // This case leaves m_fileUnreadable false, so the next SavePending replaces the contents
        // that could not be parsed.
        Vorn::Log::e("IAPMgr: " + std::string(kFileName) + " is unreadable (" + error +
                     "); no purchase is pending");
    }
}

void IAPMgr::SavePending() const {
    if (m_fileUnreadable) {
        Vorn::Log::e("IAPMgr: " + std::string(kFileName) + " is not written over");
        return;
    }
    std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
    file << IAPFile::Write(m_purchasingIAPs);
    // Writing to a stream that did not open leaves it failed, so this one test also covers a file
    // that could not be opened.
    if (!file) {
        Vorn::Log::e("IAPMgr: " + std::string(kFileName) + " could not be written");
    }
}

void IAPMgr::RecordPending(const IAPData& data) {
    auto& datas = m_purchasingIAPs.datas;
    const auto same = std::count_if(datas.begin(), datas.end(), [&](const auto& pending) {
        return pending->googlePlayIapId == data.googlePlayIapId;
    });
    // A consumable may wait several times under one id, other products once. With three entries of
    // one consumable already pending, a fourth start adds nothing and saves nothing.
    if (same >= (data.isConsumedIAP ? kMaxPendingConsumables : 1)) {
        return;
    }
    // Newest entries go to the front, which lets the first match in OnIabPurchaseFinished be the
    // latest start.
    datas.insert(datas.begin(), data.Clone());
    SavePending();
}

void IAPMgr::PayCoins(const IAPData& data, int payId) {
    if (data.coins() != 0) {
        Player& player = DataMgr::S().player();
        player.coins(player.coins() + data.coins());
        UIMgr::S().AddCoins(data.coins(), {0, 0, 0}, nullptr, true);
    }
    // The level reported is the one after the last win: 12 wins give level 13.
    const int level = CommonDataMgr::S().totalWinCount() + 1;
    RyStaRecord::FirstPayMaxLevel(level);
    RyStaRecord::OnPay(data.price, payId, VelSta::IapType::Dollars, data.pageId, level);
}

bool IAPMgr::FirstAnswer(std::set<std::pair<std::string, long long>>& seen,
                         const VelPurchase& purchase) {
    // An answer without a purchase time cannot be told apart from the next one.
    if (purchase.purchaseTimeMs == 0) {
        return true;
    }
    // emplace reports false when the pair is already in the set. The sets are not saved, so
    // repeats are recognised only during the life of this manager.
    return seen.emplace(purchase.productId, purchase.purchaseTimeMs).second;
}

void IAPMgr::OnIabPurchaseFinished(const VelPurchase& purchase, const engine::NativeText& error) {
    if (error) {
        // The pending entry stays, so a later successful answer for the same product can still be
        // matched.
        return;
    }
    auto& datas = m_purchasingIAPs.datas;
    const auto found = std::find_if(datas.begin(), datas.end(), [&](const auto& pending) {
        return pending->googlePlayIapId == purchase.productId;
    });
    if (found == datas.end()) {
        return;
    }
    // Checked after the pending search, so an answer that matched nothing is not remembered as
    // handled.
    if (!FirstAnswer(m_confirmedOrders, purchase)) {
        Vorn::Log::i("IAPMgr: a repeated answer for " + purchase.productId + " is ignored");
        return;
    }
    // Holds the product by shared pointer, since a listener of eventPurchaseSuccessed may start
    // another purchase and so invalidate the iterator.
    const std::shared_ptr<IAPData> bought = *found;
    const bool noAds = dynamic_cast<const IAPNoADBundle*>(bought.get()) != nullptr;
    PayCoins(*bought, noAds ? kBundlePayId : kPackPayId);
    CommonUIMgr::S().ShowAlert("", Loc::Get(noAds ? kThanksNoAdsText : kThanksText), "", nullptr,
                               false);
    eventPurchaseSuccessed.Raise(*bought);
    // A consumable gives up just the entry that was paid, searched again by pointer because the
    // list may have changed: of three starts under one id, two stay pending. Other products lose
    // every entry with their id.
    if (bought->isConsumedIAP) {
        const auto newest = std::find(datas.begin(), datas.end(), bought);
        if (newest != datas.end()) {
            datas.erase(newest);
        }
    } else {
        std::erase_if(datas, [&](const auto& pending) {
            return pending->googlePlayIapId == bought->googlePlayIapId;
        });
    }
    SavePending();
}

void IAPMgr::OnIabValidateFinished(const std::string& iapPrices) {
    // Two characters or fewer, such as "{}", hold no price, so the stored prices are kept.
    if (iapPrices.size() <= 2) {
        return;
    }
    // Dropping the parsed map makes the next price lookup read the new text.
    m_allIapPrices.reset();
    PlayerPrefsMgr::SetString(kPricesKey, iapPrices, false);
    PlayerPrefsMgr::Save(false);
}

void IAPMgr::OnIabRestoreFinished(const VelPurchase& purchase) {
    if (purchase.productId.empty()) {
        return;
    }
    // Only no-ads bundles are restored; an id of a coin pack runs through the loop without effect.
    // No coins are paid and the pending list is not touched.
    for (const auto& bundle : GetAllNoADBundleDatas()) {
        if (bundle->googlePlayIapId != purchase.productId) {
            continue;
        }
        if (!FirstAnswer(m_restoredOrders, purchase)) {
            return;
        }
        eventPurchaseSuccessed.Raise(*bundle);
        CommonUIMgr::S().ShowAlert("", Loc::Get(kThanksNoAdsText), "", nullptr, false);
        return;
    }
}
