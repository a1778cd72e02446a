#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

// Reveals its text one character at a time, keeping the rest laid out but transparent so that
// lines wrap where they will in the end.
class UITextTypeWriter : public engine::Component {
public:
    std::function<void()> textDoneCallback;
    // Seconds of game time per character.
    float m_typeInterval = 0.03f;

    bool isShowing() const { return !isDone; }
    const std::string& story() const { return m_story; }

    // Stops the reveal and takes a new story; nothing is shown.
    void Reset(const std::string& text);
    void StartPlayText();
    // Shows the whole story at once and reports done.
    void ShowDirectly();
    // Stops the reveal where it is.
    void CancelPlay();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    engine::Routine PlayText();
    void StopReveal();
    void Done();

    engine::Ref<engine::Text> txt;
    std::string m_story;
    bool isDone = false;
    engine::RoutineHandle m_reveal;
};
