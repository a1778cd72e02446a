#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/stats/ry_sta_iap_page_id.h"

// One product of the catalogue.
class IAPData {
public:
    virtual ~IAPData() = default;

    int no = 0;
    // US dollars: the default price text and the payment statistics.
    float price = 0;
    // The other platform's store id; kept, not used here.
    std::string apppStoreIapId;
    // The store id of every billing call.
    std::string googlePlayIapId;
    bool isConsumedIAP = true;
    RyStaIapPageId pageId = RyStaIapPageId::None;

    const std::string& iapId() const { return googlePlayIapId; }
    // The coins the product pays.
    virtual int coins() const = 0;
    virtual std::shared_ptr<IAPData> Clone() const = 0;
};

// A coin pack: always consumable.
class IAPDataNormal final : public IAPData {
public:
    int coinNum = 0;

    int coins() const override { return coinNum; }
    std::shared_ptr<IAPData> Clone() const override {
        return std::make_shared<IAPDataNormal>(*this);
    }
};

// No adverts, with coins that may be 0; bought once.
class IAPNoADBundle final : public IAPData {
public:
    IAPNoADBundle() { isConsumedIAP = false; }

    int coinNum = 0;

    int coins() const override { return coinNum; }
    std::shared_ptr<IAPData> Clone() const override {
        return std::make_shared<IAPNoADBundle>(*this);
    }
};

// The pending purchases, newest first.
class AllIAPDatas {
public:
    std::vector<std::shared_ptr<IAPData>> datas;
};

// The record of "iap.dat": each element keeps its class. Reading accepts only the two product
// classes with their fields; anything else rejects the whole text.
namespace IAPFile {
std::string Write(const AllIAPDatas& all);
// False (with the reason in `error`) for a damaged or foreign text; `out` is then untouched.
bool Read(std::string_view text, AllIAPDatas& out, std::string& error);
}  // namespace IAPFile
