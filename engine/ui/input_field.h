#pragma once

#include <string>

#include "engine/ui/selectable.h"

namespace engine {

class Text;

// Single-line text entry. A click focuses it (the input system's selected object); while focused it
// takes the text typed each frame up to characterLimit characters (0: no limit; a character is a
// letter with its marks, an emoji sequence ...), Backspace deletes the last one, and Return or a
// press elsewhere ends the edit. The text component shows the text, the placeholder shows while it
// is empty.
class InputField final : public Selectable, public IPointerClickHandler {
public:
    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) and calls the value listeners when it changes.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* placeholder);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

    void OnPointerClick(PointerEventData& event) override;

    static void Describe(TypeBuilder& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string text, bool notify);
    void Show();

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    UiEvent<const std::string&> onValueChanged_;
    UiEvent<const std::string&> onEndEdit_;
};

}  // namespace engine
