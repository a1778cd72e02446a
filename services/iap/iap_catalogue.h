/*
 * Lets products be defined as component data: the engine fills the fields named in Describe, and
 * Make copies them into a new product of the group's type. A field added here has to appear in
 * both methods to reach the product.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "services/iap/iap_data.h"

// A catalogue entry set in the game defines: one component per product, on the children of the
// object "IAPDatas", in catalogue order.
template <class Product>
class IAPDataGroup : public engine::Component {
public:
    int no = 0;
    float price = 0;
    std::string apppStoreIapId;
    std::string googlePlayIapId;
    RyStaIapPageId pageId = RyStaIapPageId::None;
    int coinNum = 0;

    // Each call returns a separate product. isConsumedIAP is not copied and keeps the value from
    // Product's construction: true for the coin pack, false for the bundle.
    std::shared_ptr<Product> Make() const {
        auto product = std::make_shared<Product>();
        product->no = no;
        product->price = price;
        product->apppStoreIapId = apppStoreIapId;
        product->googlePlayIapId = googlePlayIapId;
        product->pageId = pageId;
        product->coinNum = coinNum;
        return product;
    }

    static void Describe(engine::TypeBuilder& type) {
        engine::Component::Describe(type);
        type.Field("no", &IAPDataGroup::no)
            .Field("price", &IAPDataGroup::price)
            .Field("apppStoreIapId", &IAPDataGroup::apppStoreIapId)
            .Field("googlePlayIapId", &IAPDataGroup::googlePlayIapId)
            .Field("pageId", &IAPDataGroup::pageId)
            .Field("coinNum", &IAPDataGroup::coinNum);
    }
};

// Both groups inherit the same described fields and differ only in the product type that Make
// builds.
class IAPDataNormalGroup final : public IAPDataGroup<IAPDataNormal> {};
class IAPNoADBundleGroup final : public IAPDataGroup<IAPNoADBundle> {};
