#pragma once

#include <functional>

#include "engine/core/component.h"

// The full-screen input blocker, the UI manager's global control ControlBlock. Its openings are
// counted: every Show needs its Hide before touches pass again. A tap on it runs the callback of
// the last Show.
class ControlBlock : public engine::Component {
public:
    using ClickCallback = std::function<void()>;

    // Opens the blocker (one more opening) and replaces its tap callback, also by none.
    static void Show(ClickCallback clickCallback = {});
    // Clears the tap callback and closes one opening; the blocker goes when none is left.
    static void Hide();

    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    static ControlBlock* Find(engine::GameObject* blocker);

    ClickCallback m_clickedCallback;
};
