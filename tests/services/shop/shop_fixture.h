/*
 * Base fixture for the shop tests, which plays the store's side of a purchase. Confirm builds the
 * answer as JSON, Native sends it through the engine's native messages, and a success event from
 * the purchase manager lands in m_bought. ListenForPurchases has to come first for that count to
 * move. The remaining helpers read dialogs and judge pixel colours.
 */
#pragma once

#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/native/native_messages.h"
#include "services/iap/iap_data.h"
#include "services/iap/iap_mgr.h"
#include "tests/progression/rewards/reward_screen_fixture.h"

namespace spider_app {

// The shops over the real start-up, with billing answers sent as the native side sends them.
class ShopTest : public RewardScreenTest {
protected:
    // Counts the purchase manager's success event.
    struct Bought {
        int count = 0;
        std::string lastId;
        void On(const IAPData& data) {
            ++count;
            // Copied, so the id stays readable after the event's data is gone.
            lastId = data.googlePlayIapId;
        }
    };

    void TearDown() override {
        // The event holds the address of m_bought, so the listener goes before the fixture does,
        // and only if the manager still exists.
        if (IAPMgr::Exists()) {
            IAPMgr::S().eventPurchaseSuccessed.Remove(&m_bought, &Bought::On);
        }
        RewardScreenTest::TearDown();
    }
    void ListenForPurchases() { IAPMgr::S().eventPurchaseSuccessed.Add(&m_bought, &Bought::On); }
    // A billing message delivered as the native side delivers it, between frames.
    void Native(const std::string& method, const std::string& text) {
        engine::NativeMessages::Send("NexoMessenger", method, text);
        Step(kFrame, 2);
    }
    // The id goes into the JSON unescaped, so it must hold no quotes or backslashes. Repeating a
    // purchase time repeats the same answer.
    void Confirm(const std::string& productId, long long purchaseTime) {
        Native("productPurchaseSucceeded", R"({"productId":")" + productId +
                                               R"(","purchaseTime":)" +
                                               std::to_string(purchaseTime) + "}");
    }
    static int Coins() { return DataMgr::S().player().coins(); }
    static void SetCoins(int coins) { DataMgr::S().player().coins(coins); }
    template <class T>
    static T* Open(UIDialogName name) {
        // Null if the dialog is not open or lacks the component.
        engine::GameObject* open = UIMgr::S().GetOpenedUIDialogByName(name);
        return open != nullptr ? open->GetComponent<T>() : nullptr;
    }
    static engine::Button* ButtonAt(engine::Component* root, const char* path) {
        engine::Transform* found = root->transform()->Find(path);
        return found != nullptr ? found->gameObject()->GetComponent<engine::Button>() : nullptr;
    }
    static std::string TextAt(engine::Component* root, const char* path) {
        engine::Transform* found = root->transform()->Find(path);
        auto* text = found != nullptr ? found->gameObject()->GetComponent<engine::Text>() : nullptr;
        // The marker tells a missing text from an empty one.
        return text != nullptr ? text->text() : "<none>";
    }
    static bool Gold(engine::render::Rgba8 p) { return p.r > 200 && p.g > 140 && p.b < 120; }
    // Green must lead red by more than 20: (60, 160, 50) passes, (200, 210, 90) does not.
    static bool Green(engine::render::Rgba8 p) { return p.g > p.r + 20 && p.g > p.b; }

    Bought m_bought;
};

}  // namespace spider_app
