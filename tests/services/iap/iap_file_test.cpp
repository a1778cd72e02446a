/*
 * Checks that a list of pending purchases survives being turned into text by IAPFile::Write and
 * parsed back by IAPFile::Read. Read returns a bool, fills the list passed to it and, when it
 * refuses, leaves a reason in the error string. The first test follows a sample list through one
 * full round trip. The second gives Read damaged text and expects the caller's list to stay as it
 * was. The third uses numbers too large for the fields and expects clamped values that can be
 * saved and loaded again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "services/iap/iap_data.h"

namespace {

// The two entries differ in class and in each field set on both, so swapped entries or mixed-up
// fields would show. isConsumedIAP is not set here, so what the tests read back comes from the
// classes themselves.
AllIAPDatas TwoPending() {
    AllIAPDatas all;
    auto bundle = std::make_shared<IAPNoADBundle>();
    bundle->no = 4;
    bundle->price = 4.99f;
    bundle->apppStoreIapId = "ios.bundle";
    bundle->googlePlayIapId = "bundle";
    bundle->pageId = RyStaIapPageId::PromoteDialog;
    bundle->coinNum = 5000;
    auto pack = std::make_shared<IAPDataNormal>();
    pack->no = 1;
    pack->price = 1.99f;
    pack->googlePlayIapId = "pack";
    pack->pageId = RyStaIapPageId::Game;
    pack->coinNum = 2500;
    all.datas = {bundle, pack};
    return all;
}

// What one run writes the next reads back: each entry with its own class and fields, in order.
TEST(IAPFileTest, AWrittenRecordReadsBackWithEachEntrysClassAndFields) {
    AllIAPDatas read;
    std::string error;
    ASSERT_TRUE(IAPFile::Read(IAPFile::Write(TwoPending()), read, error)) << error;
    ASSERT_EQ(read.datas.size(), 2u);
    // The cast gives null if the entry was rebuilt as an unrelated class, so this checks that the
    // class travels with the record and not just the shared fields.
    const auto* bundle = dynamic_cast<const IAPNoADBundle*>(read.datas[0].get());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->no, 4);
    EXPECT_FLOAT_EQ(bundle->price, 4.99f);
    EXPECT_EQ(bundle->apppStoreIapId, "ios.bundle");
    EXPECT_EQ(bundle->googlePlayIapId, "bundle");
    EXPECT_FALSE(bundle->isConsumedIAP);
    EXPECT_EQ(bundle->pageId, RyStaIapPageId::PromoteDialog);
    EXPECT_EQ(bundle->coinNum, 5000);
    const auto* pack = dynamic_cast<const IAPDataNormal*>(read.datas[1].get());
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->isConsumedIAP);
    EXPECT_EQ(pack->coins(), 2500);

    // The list still holds two entries from the first read, so an empty record has to replace
    // them; adding to the list would leave two.
    ASSERT_TRUE(IAPFile::Read(IAPFile::Write(AllIAPDatas{}), read, error));
    EXPECT_TRUE(read.datas.empty());
}

// A damaged or foreign file is refused whole: nothing of it is taken, whatever else it holds.
TEST(IAPFileTest, ADamagedOrForeignRecordIsRefusedWhole) {
    const std::string good = IAPFile::Write(TwoPending());
    // A well-formed element that some cases below damage. It is also read undamaged at the end,
    // which shows that the refusals come from the damage and not from the element itself.
    const std::string pack =
        R"({"class":"IAPDataNormal","no":1,"price":1.99,"apppStoreIapId":"","googlePlayIapId":"p",)"
        R"("isConsumedIAP":true,"pageId":2,"coinNum":10})";
    // Wraps an element in a valid outer record, so that a refusal can only be due to the element.
    const auto record = [](const std::string& element) {
        return R"({"class":"AllIAPDatas","datas":[)" + element + "]}";
    };
    // The extra-field case cuts the closing brace off the good element to append one more member.
    // The last case puts the good element after a bare 7, which would catch a reader that skips
    // bad entries and keeps the rest.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"not JSON", "\x01\x02garbage"},
        {"another record class", R"({"class":"Player","datas":[]})"},
        {"no class", R"({"datas":[]})"},
        {"an extra member", R"({"class":"AllIAPDatas","datas":[],"run":"x"})"},
        {"a foreign element class",
         record(R"({"class":"System.Diagnostics.Process","no":1,"price":1,"apppStoreIapId":"",)"
                R"("googlePlayIapId":"p","isConsumedIAP":true,"pageId":2,"coinNum":10})")},
        {"an element without class", record(R"({"no":1})")},
        {"an element with an extra field",
         record(pack.substr(0, pack.size() - 1) + R"(,"command":"rm"})")},
        {"a mistyped field", record(R"({"class":"IAPDataNormal","no":"1","price":1.99,)"
                                    R"("apppStoreIapId":"","googlePlayIapId":"p",)"
                                    R"("isConsumedIAP":true,"pageId":2,"coinNum":10})")},
        {"an unknown page", record(R"({"class":"IAPDataNormal","no":1,"price":1.99,)"
                                   R"("apppStoreIapId":"","googlePlayIapId":"p",)"
                                   R"("isConsumedIAP":true,"pageId":9,"coinNum":10})")},
        {"a good element after a bad one", record(R"(7,)" + pack)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with two entries, so a refusal that had already cleared the list or added to it
        // would change the size.
        AllIAPDatas read = TwoPending();
        std::string error;
        EXPECT_FALSE(IAPFile::Read(c.text, read, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read.datas.size(), 2u) << "left as it was";
    }
    AllIAPDatas read;
    std::string error;
    EXPECT_TRUE(IAPFile::Read(record(pack), read, error)) << "the well-formed element: " << error;
}

// Values beyond the fields' range are held to it, so that what was read writes back readable and
// no pending purchase is dropped one save later.
TEST(IAPFileTest, OutOfRangeValuesAreHeldSoTheRecordWritesBackReadable) {
    // Prices and coins are raw JSON text because the fields' own types cannot hold them. 1e39 is
    // above the largest float, about 3.4e38. 18446744073709551615 is 2^64 - 1, which must become
    // the largest int and not wrap round to -1.
    const struct {
        const char* price;
        const char* coins;
        float readPrice;
        int readCoins;
    } cases[] = {
        {"1e39", "10", std::numeric_limits<float>::max(), 10},
        {"-1e300", "-99999999999", -std::numeric_limits<float>::max(),
         std::numeric_limits<int>::min()},
        {"0.99", "18446744073709551615", 0.99F, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        const std::string text =
            std::string(R"({"class":"AllIAPDatas","datas":[{"class":"IAPDataNormal","no":1,)") +
            R"("price":)" + c.price +
            R"(,"apppStoreIapId":"","googlePlayIapId":"p","isConsumedIAP":true,"pageId":2,)" +
            R"("coinNum":)" + c.coins + "}]}";
        AllIAPDatas read;
        std::string error;
        ASSERT_TRUE(IAPFile::Read(text, read, error)) << error;
        ASSERT_EQ(read.datas.size(), 1u);
        // An exact comparison is right here: a held price is the float limit itself, where
        // infinity could not be written as a JSON number.
        EXPECT_EQ(read.datas[0]->price, c.readPrice);
        EXPECT_EQ(read.datas[0]->coins(), c.readCoins);
        const std::string written = IAPFile::Write(read);
        AllIAPDatas again;
        ASSERT_TRUE(IAPFile::Read(written, again, error)) << written << ": " << error;
        // The second write must give the same text as the first, so repeated saves do not drift.
        EXPECT_EQ(IAPFile::Write(again), written);
    }
}

}  // namespace
