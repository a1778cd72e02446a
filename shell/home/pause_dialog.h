#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

// A small in-game menu: new deal, restart, home and close. Not a back-key dialog; the caller
// hands over whether the round is a random deal and what each choice does.
class PauseDialog final : public engine::Component {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Button> m_buttonNewGame;
    engine::Ref<engine::Button> m_buttonRestart;
    engine::Ref<engine::Button> m_buttonHomePage;
    engine::Ref<engine::Button> m_buttonClose;
    bool m_isRandom = false;
    Action m_newDealCallback;
    Action m_restartCallback;
    Action m_giveupCallback;

    static void Show(bool isRandom, Action newDealCallback, Action restartCallback,
                     Action giveUpCallback);

    void OnClickNewGame();
    void OnClickRestart();
    void OnClickHome();
    void Close();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
