/*
 * Converts the list of pending purchases to JSON text and back. Write tags each product with its
 * class name, and Read uses that tag to pick the type FromJson builds. Reading is strict and all
 * or nothing: products are gathered in a local list that replaces the caller's only after the last
 * one has passed. The keys written by ToJson and those checked by FromJson must therefore change
 * together.
 */
#include "services/iap/iap_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// These names are part of the stored text; changing one makes Read reject records written before.
constexpr const char* kRecordClass = "AllIAPDatas";
constexpr const char* kNormalClass = "IAPDataNormal";
constexpr const char* kBundleClass = "IAPNoADBundle";

// A template because coinNum belongs to each product class and not to IAPData. It writes eight
// keys, the number FromJson demands.
template <class Product>
Json ToJson(const Product& product, const char* className) {
    return {{"class", className},
            {"no", product.no},
            {"price", product.price},
            {"apppStoreIapId", product.apppStoreIapId},
            {"googlePlayIapId", product.googlePlayIapId},
            {"isConsumedIAP", product.isConsumedIAP},
            {"pageId", static_cast<int>(product.pageId)},
            {"coinNum", product.coinNum}};
}

// An integer field held to the range of an int.
int Whole(const Json& number) {
    // Non-negative numbers are compared as unsigned, because one beyond the signed 64-bit range
    // would turn negative if read as signed. 3000000000 becomes 2147483647 here, and -3000000000
    // becomes -2147483648 below.
    if (number.is_number_unsigned()) {
        return static_cast<int>(
            std::min<std::uint64_t>(number.get<std::uint64_t>(), std::numeric_limits<int>::max()));
    }
    return static_cast<int>(std::clamp<std::int64_t>(number.get<std::int64_t>(),
                                                     std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Reads exactly the fields of a product; a missing, extra or mistyped field fails.
template <class Product>
std::shared_ptr<IAPData> FromJson(const Json& element, std::string& error) {
    // The class name plus seven product fields. Keys in a parsed object are unique, so this size
    // together with finding every expected key proves that there is no extra one.
    static constexpr std::size_t kFieldCount = 8;
    if (element.size() != kFieldCount) {
        error = "a product record has other fields";
        return nullptr;
    }
    // Accepts signed and unsigned integers but not a number written with a fraction, so 5 passes
    // and 5.0 fails. The price is checked separately and may be either.
    const auto number = [&](const char* key) {
        const auto found = element.find(key);
        return found != element.end() && found->is_number_integer();
    };
    const auto text = [&](const char* key) {
        const auto found = element.find(key);
        return found != element.end() && found->is_string();
    };
    const auto price = element.find("price");
    const auto consumed = element.find("isConsumedIAP");
    if (!number("no") || !number("pageId") || !number("coinNum") || !text("apppStoreIapId") ||
        !text("googlePlayIapId") || price == element.end() || !price->is_number() ||
        consumed == element.end() || !consumed->is_boolean()) {
        error = "a product record has a missing or mistyped field";
        return nullptr;
    }
    // Clamped before the range check, so a huge number cannot wrap into a valid page: 4294967296
    // becomes 2147483647 and is refused, where a plain cast would give 0.
    const int page = Whole(element["pageId"]);
    if (page < static_cast<int>(RyStaIapPageId::None) ||
        page > static_cast<int>(RyStaIapPageId::Game)) {
        error = "a product record names an unknown page";
        return nullptr;
    }
    auto product = std::make_shared<Product>();
    product->no = Whole(element["no"]);
    // Held to float's range: an infinite price would be written back as null, which no read
    // accepts.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    product->price = static_cast<float>(std::clamp(price->get<double>(), -kFloatMax, kFloatMax));
    product->apppStoreIapId = element["apppStoreIapId"].get<std::string>();
    product->googlePlayIapId = element["googlePlayIapId"].get<std::string>();
    // Replaces the value set by the product's constructor with the stored one.
    product->isConsumedIAP = consumed->get<bool>();
    product->pageId = static_cast<RyStaIapPageId>(page);
    product->coinNum = Whole(element["coinNum"]);
    return product;
}

}  // namespace

namespace IAPFile {

std::string Write(const AllIAPDatas& all) {
    Json datas = Json::array();
    for (const auto& data : all.datas) {
        // An entry of neither class, a null pointer included, matches no cast and is left out of
        // the text.
        if (const auto* pack = dynamic_cast<const IAPDataNormal*>(data.get())) {
            datas.push_back(ToJson(*pack, kNormalClass));
        } else if (const auto* bundle = dynamic_cast<const IAPNoADBundle*>(data.get())) {
            datas.push_back(ToJson(*bundle, kBundleClass));
        }
    }
    return Json{{"class", kRecordClass}, {"datas", std::move(datas)}}.dump();
}

bool Read(std::string_view text, AllIAPDatas& out, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    const auto datas = root.find("datas");
    const auto recordClass = root.find("class");
    // Exactly two keys are allowed, so a record with an additional one is refused as well.
    if (root.size() != 2 || recordClass == root.end() || *recordClass != kRecordClass ||
        datas == root.end() || !datas->is_array()) {
        error = "not a pending-purchase record";
        return false;
    }
    AllIAPDatas read;
    for (const Json& element : *datas) {
        if (!element.is_object()) {
            error = "a product record is not an object";
            return false;
        }
        const auto className = element.find("class");
        std::shared_ptr<IAPData> product;
        // A class value that is not a string compares unequal to both names and falls through to
        // the error below.
        if (className != element.end() && *className == kNormalClass) {
            product = FromJson<IAPDataNormal>(element, error);
        } else if (className != element.end() && *className == kBundleClass) {
            product = FromJson<IAPNoADBundle>(element, error);
        } else {
            error = "a product record names a class other than the two products";
        }
        // Covers both an unknown class and a failed FromJson; each has already set the error text.
        if (product == nullptr) {
            return false;
        }
        read.datas.push_back(std::move(product));
    }
    // The only write to the caller's list, made once no failure is left, so an earlier return
    // keeps its old content.
    out = std::move(read);
    return true;
}

}  // namespace IAPFile
