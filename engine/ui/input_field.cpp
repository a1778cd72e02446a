/*
 * Edits one line of text while the field is the input system's selected object. Every change of
 * the text, typed or set by code, goes through Set, which filters and cuts it, refreshes the
 * display and then tells the listeners. Update runs the edit each frame and ends it once the
 * selection, the input system or interactability is lost.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/text/unicode_text.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// The text cut to `limit` characters (0: no limit), with control characters left out.
std::string Limited(const std::string& text, int limit) {
    // Bytes are compared as unsigned, so UTF-8 bytes from 0x80 up are kept even where char is
    // signed.
    std::string clean;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            clean.push_back(c);
        }
    }
    if (limit <= 0) {
        return clean;
    }
    const auto bounds = engine::text::CharacterBoundaries(clean);
    // The boundaries include both ends of the text, so there is one more of them than characters.
    // For "abé" they are 0, 1, 2 and 4; a limit of 2 cuts at byte 2.
    if (bounds.size() - 1 <= static_cast<size_t>(limit)) {
        return clean;
    }
    return clean.substr(0, bounds[static_cast<size_t>(limit)]);
}

}  // namespace

void InputField::Describe(TypeBuilder& type) {
    Selectable::Describe(type);
    type.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Runs the current text through the new limit; listeners hear of it only if that shortens the
    // text.
    Set(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    Show();
}

void InputField::Set(std::string text, bool notify) {
    std::string limited = Limited(text, characterLimit_);
    if (limited == text_) {
        return;
    }
    text_ = std::move(limited);
    // The new text is stored and shown before listeners run, so a listener that reads text() sees
    // the new value.
    Show();
    if (notify) {
        onValueChanged_.Invoke(text_);
    }
}

void InputField::Show() {
    if (Text* text = textComponent_.get()) {
        text->SetText(text_);
    }
    if (Graphic* placeholder = placeholder_.get()) {
        placeholder->gameObject()->SetActive(text_.empty());
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) {
        return;
    }
    focused_ = true;
    if (InputSystem* input = InputSystem::current()) {
        input->SetSelectedGameObject(gameObject());
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the selection changes and listeners run, so a nested call returns at once and
    // onEndEdit fires once per edit.
    focused_ = false;
    if (InputSystem* input = InputSystem::current();
        input != nullptr && input->currentSelectedGameObject() == gameObject()) {
        input->SetSelectedGameObject(nullptr);
    }
    onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) {
        return;
    }
    const InputSystem* input = InputSystem::current();
    if (input == nullptr || input->currentSelectedGameObject() != gameObject() ||
        !IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string edited = text_;
    if (Input::GetKeyDown(KeyCode::Backspace) && !edited.empty()) {
        const auto bounds = engine::text::CharacterBoundaries(edited);
        // The second to last boundary is where the last character starts: "aé" has 0, 1 and 3, so
        // everything from byte 1 goes.
        edited.erase(bounds[bounds.size() - 2]);
    }
    edited += Input::inputString();
    SetText(edited);
    // Checked after SetText, so text typed in the same frame is part of what onEndEdit receives.
    if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
    }
}

}  // namespace engine
