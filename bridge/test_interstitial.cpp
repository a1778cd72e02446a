/*
 * Fills the label from the token when the page starts and, on close, reports the dismissal before
 * destroying the page's own object.
 */
#include "bridge/test_interstitial.h"

#include "bridge/platform.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/core/game_object.h"

void TestInterstitial::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("token", &TestInterstitial::token).Field("label", &TestInterstitial::label);
    type.Method("OnClose", &TestInterstitial::OnClose);
}

void TestInterstitial::Start() {
    if (engine::Text* text = label.get()) {
        text->SetText("Token: " + token);
    }
}

void TestInterstitial::OnClose() {
    // The receiver can be null once the application is quitting; the page is then destroyed
    // without a report.
    if (ZoNexoMessenger* receiver = Platform::NexoMessenger()) {
        receiver->onInterstitialDismissed(token);
    }
    engine::Object::Destroy(gameObject());
}
