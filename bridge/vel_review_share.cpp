#include "bridge/vel_review_share.h"

#include "bridge/zo_nexo_messenger.h"
#include "engine/native/native_registry.h"

void VelGoogleReview_Android::OpenGoogleReview() {
    engine::NativeClassHandle(kClassName).CallStatic("openGoogleReview");
}

void VelGoogleReview::OpenGoogleReview() {
    ZoNexoMessenger::eventGoogleReviewShowResult.Remove(&VelGoogleReview::OnGoogleReviewShowResult);
    ZoNexoMessenger::eventGoogleReviewShowResult.Add(&VelGoogleReview::OnGoogleReviewShowResult);
    VelGoogleReview_Android::OpenGoogleReview();
}

void VelGoogleReview::OnGoogleReviewShowResult(const std::string& result) {
    if (eventResult.HasHandlers()) {
        eventResult.Raise(result == "1");
    }
}

void VelNexoShare_Android::ShareViaOS(const std::string& text, const std::string& url,
                                      const std::string& imageFilePath) {
    engine::NativeClassHandle(kClassName).CallStatic("shareViaOS", text, url, imageFilePath);
}

void VelNexoShare::ShareViaOS(const engine::NativeText& text, const engine::NativeText& url,
                              const engine::NativeText& imageFilePath, float /*x*/, float /*y*/,
                              float /*width*/, float /*height*/) {
    ZoNexoMessenger::eventNexoShareResult.Remove(&VelNexoShare::OnNexoShareResult);
    ZoNexoMessenger::eventNexoShareResult.Add(&VelNexoShare::OnNexoShareResult);
    VelNexoShare_Android::ShareViaOS(text.value_or(""), url.value_or(""),
                                     imageFilePath.value_or(""));
}

void VelNexoShare::OnNexoShareResult(const std::string& result) {
    if (eventShareResult.HasHandlers()) {
        eventShareResult.Raise(result == "true");
    }
}
