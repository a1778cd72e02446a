#pragma once

#include "engine/core/component.h"

// Asks for advert consent 2.8 s of game time after it starts, when the player still has to give
// it.
class ATT : public engine::Component {
public:
    static constexpr float kDelay = 2.8f;

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

    static void ShowPPAlert();

protected:
    void Start() override;

private:
    engine::Routine DoGameInit();
};
