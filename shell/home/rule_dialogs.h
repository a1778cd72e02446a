#pragma once

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "shell/ui/base_dialog.h"

// The game's rules: read-only text, closed by its button or the back key.
class GameRuleDialog final : public BaseDialog {
public:
    engine::Ref<engine::Button> m_buttonClose;

    void onClickClose();
    void OnBackPressed() override { onClickClose(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};

// How a round is scored: read-only text, closed by its button or the back key.
class ScoreRuleDialog final : public BaseDialog {
public:
    engine::Ref<engine::Button> m_buttonClose;

    void onClickClose();
    void OnBackPressed() override { onClickClose(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
