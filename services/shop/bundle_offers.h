#pragma once

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class IAPData;

// The sale bundle (no adverts and coins, catalogue position 4) offered in a dialog, a panel, a
// sale button and a remove-ads button. Each reacts to a bought no-ads product once and then
// lets the purchase event go.

// The bundle dialog: a plain component, which the back key passes by.
class IAPBundleDialog final : public engine::Component {
public:
    engine::Ref<engine::Text> m_titleText;
    engine::Ref<engine::Text> m_coinNumText;
    engine::Ref<engine::Text> m_priceText;
    engine::Ref<engine::Button> m_priceButton;
    engine::Ref<engine::Button> m_closeButton;

    static void Show();

    void OnClickClose();
    void OnClickBuy();
    void OnIapPurchaseSuccessed(const IAPData& data);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;
};

// The bundle panel of the pause panel: a bought bundle closes the pause panel.
class IAPBundleBBanner final : public engine::Component {
public:
    engine::Ref<engine::Text> m_coinNumText;
    engine::Ref<engine::Text> m_priceText;
    engine::Ref<engine::Button> m_priceButton;

    void OnClickBuy();
    void OnIapPurchaseSuccessed(const IAPData& data);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;
};

// Opens the bundle dialog; shows from the fourth win on while purchases are supported and the
// no-ads entitlement is not owned, and hides itself at start while purchases are off.
class ButtonOnSale final : public engine::Component {
public:
    static constexpr int kMinWins = 3;

    engine::Ref<engine::Button> m_button;

    void OnIapPurchaseSuccessed(const IAPData& data);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_subscribed = false;
};

// Opens the bundle dialog; gone for good once a no-ads product is bought.
class ButtonRemoveAds final : public engine::Component {
public:
    void OnClick();
    void OnIapPurchaseSuccessed(const IAPData& data);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;
};
