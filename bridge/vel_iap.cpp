#include "bridge/vel_iap.h"

#include "bridge/json_text.h"
#include "bridge/tor_jni.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/core/log.h"
#include "engine/native/native_registry.h"
#include "framework/json_helper.h"

namespace {

engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(VelIAP_Android::kClassName);
}

}  // namespace

bool VelIAP_Android::IsIAPNoAD() {
    return Native().CallStatic<bool>("isIAPNoAD");
}

void VelIAP_Android::Startpurchase(const std::string& pid) {
    Native().CallStatic("purchase", pid);
}

void VelIAP_Android::Restore() {
    Native().CallStatic("restore");
}

void VelIAP_Android::ValidateIAPIds(const std::string& pids) {
    Native().CallStatic("validate", pids);
}

engine::NativeText VelIAP_Android::GetSubscriptions() {
    return Native().CallStatic<engine::NativeText>("getSubscriptions");
}

void VelIAP_Android::SetNoAd(const std::string& pid, bool noad) {
    Native().CallStatic("setNoAd", pid, noad);
}

void VelIAP_Android::TestClearNoAd() {
    Native().CallStatic("testClearNoAd");
}

engine::NativeText VelIAP::GetSubscriptions() {
    return VelIAP_Android::GetSubscriptions();
}

void VelIAP::SetNoAd(const std::string& pid, bool noad) {
    VelIAP_Android::SetNoAd(pid, noad);
}

void VelIAP::TestClearNoAd() {
    VelIAP_Android::TestClearNoAd();
}

VelIAP& VelIAP::Instance() {
    static VelIAP instance;
    return instance;
}

bool VelIAP::IsIAPNoAD() {
    if (VelIAP_Android::IsIAPNoAD()) {
        return true;
    }
    return delegateCheckNoAd ? delegateCheckNoAd() : false;
}

void VelIAP::StartPurchase(const std::string& pid) {
    TorJni::sIsPausedByApp = true;
    VelIAP_Android::Startpurchase(pid);
}

void VelIAP::Restore() {
    TorJni::sIsPausedByApp = true;
    VelIAP_Android::Restore();
}

void VelIAP::ValidateIAPIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            joined += '|';
        }
        joined += ids[i];
    }
    VelIAP_Android::ValidateIAPIds(joined);
}

void VelIAP::Init() {
    if (mInited) {
        return;
    }
    mInited = true;
    mSubs.clear();
    const engine::NativeText current = GetSubscriptions();
    if (current.has_value() && current->size() >= 3) {
        ReadSubscriptions(*current);
    }
    ZoNexoMessenger::eventIabSubscriptions.Remove(this, &VelIAP::OnIabSubscriptions);
    ZoNexoMessenger::eventIabSubscriptions.Add(this, &VelIAP::OnIabSubscriptions);
    ZoNexoMessenger::eventIabPurchaseFinished.Remove(this, &VelIAP::OnIabPurchaseFinished);
    ZoNexoMessenger::eventIabPurchaseFinished.Add(this, &VelIAP::OnIabPurchaseFinished);
}

void VelIAP::ReadSubscriptions(const std::string& answer) {
    JsonHelper::Json data;
    try {
        data = ParsePayload(answer);
    } catch (const MalformedPayload& error) {
        engine::Log::Error(std::string("VelIAP.Init: subscriptions answer skipped: ") +
                           error.what());
        return;
    }
    if (data.is_structured()) {
        for (const JsonHelper::Json& element : data) {
            VelPurchase purchase;
            purchase.ParseAndroid(element);
            if (!purchase.productId.empty()) {
                mSubs[purchase.productId] = purchase;
            }
        }
    }
}

void VelIAP::OnIabSubscriptions(const std::optional<std::vector<VelPurchase>>& subs) {
    mSubs.clear();
    if (subs.has_value()) {
        for (const VelPurchase& purchase : *subs) {
            mSubs[purchase.productId] = purchase;
        }
    }
}

void VelIAP::OnIabPurchaseFinished(const VelPurchase& purchase, const engine::NativeText& error) {
    if (!error.has_value() && purchase.isSubscription) {
        mSubs[purchase.productId] = purchase;
    }
}
