#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// A developer's stand-in for a native interstitial: a page that shows its token and, when its
// close control is pressed, reports the interstitial dismissed as the native side would.
// Nothing in the game creates it; a scene or template for tests places it and sets the token.
class TestInterstitial : public engine::Component {
public:
    std::string token;
    engine::Ref<engine::Text> label;

    static void Describe(engine::TypeBuilder& type);

    // The close control: the receiver's interstitial-dismissed handler gets the token, then the
    // page goes away.
    void OnClose();

protected:
    void Start() override;
};
