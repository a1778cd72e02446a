/*
 * Waits kDelay seconds in a coroutine, and only then checks whether consent is still needed and
 * asks for it.
 */
#include "bridge/att.h"

#include "bridge/vel_ad.h"

void ATT::Start() {
    StartCoroutine(DoGameInit());
}

engine::Routine ATT::DoGameInit() {
    co_await engine::WaitForSeconds{kDelay};
    ShowPPAlert();
}

void ATT::ShowPPAlert() {
    if (VelAd::NeedConsent()) {
        VelAd::ShowConsent();
    }
}
