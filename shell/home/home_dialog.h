#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/selectable.h"
#include "framework/event_system.h"
#include "shell/ui/base_dialog.h"

namespace engine {
class RectTransform;
}

// The play menu over the game page: a new deal or a restart of this one, and the feature
// buttons that pop in one after another as it opens.
class HomeDialog final : public BaseDialog {
public:
    using Callback = std::function<void()>;

    std::vector<engine::Ref<engine::GameObject>> m_goAnimations;
    engine::Ref<engine::RectTransform> m_rtMainButton;
    engine::Ref<engine::RectTransform> m_rtCloseBtnSkinLanscape;
    engine::Ref<engine::Button> m_buttonNewGame;
    engine::Ref<engine::Button> m_buttonRestart;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonMask;
    engine::Ref<engine::Button> m_buttonDataMigration;
    Callback m_newDealCallback;
    Callback m_restartCallback;

    static void Show(Callback newDealCallback, Callback restartCallback);

    // The start delay of each popping object: 0.15 s more for every active one up to it.
    static std::vector<float> PopDelays(const std::vector<bool>& active);

    void OnBackPressed() override;
    void Close();
    void OnClickNewGame();
    void OnClickRestart();
    void OnClickClose();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine PopInLater();
    void OnEvent(int key, const Vorn::EventParams& param);
    void Choose(const Callback& callback, int progressId);
    void StopListening();

    bool m_listening = false;
};
