/*
 * Reveals a text one character at a time in a coroutine. Awake takes the story from the label and
 * blanks it, StartPlayText plays it from the beginning and ShowDirectly shows it whole. Both end
 * in Done, which runs the callback, while CancelPlay and Reset stop without it.
 */
#include "framework/widgets/ui_text_type_writer.h"

#include <vector>

#include "framework/widgets/text_characters.h"

void UITextTypeWriter::Awake() {
    txt = GetComponent<engine::Text>();
    if (engine::Text* text = txt.get()) {
        m_story = text->text();
        text->SetText("");
    }
}

void UITextTypeWriter::StopReveal() {
    StopCoroutine(m_reveal);
    m_reveal = {};
}

void UITextTypeWriter::Reset(const std::string& text) {
    StopReveal();
    m_story = text;
    if (engine::Text* shown = txt.get()) {
        shown->SetText("");
    }
}

void UITextTypeWriter::StartPlayText() {
    isDone = false;
    // A reveal still running must stop first, or two coroutines would write to the same label.
    StopReveal();
    m_reveal = StartCoroutine(PlayText());
}

void UITextTypeWriter::ShowDirectly() {
    StopReveal();
    if (engine::Text* shown = txt.get()) {
        shown->SetText(m_story);
    }
    Done();
}

void UITextTypeWriter::CancelPlay() {
    StopReveal();
}

void UITextTypeWriter::Done() {
    isDone = true;
    if (textDoneCallback) {
        textDoneCallback();
    }
}

engine::Routine UITextTypeWriter::PlayText() {
    // Whole characters keep a multi-byte one from being cut, and this copy leaves a running reveal
    // untouched by changes to m_story.
    const std::vector<std::string> characters = SplitCharacters(m_story);
    std::string shown;
    for (size_t i = 0; i < characters.size(); ++i) {
        shown += characters[i];
        std::string hidden;
        for (size_t rest = i + 1; rest < characters.size(); ++rest) {
            hidden += characters[rest];
        }
        if (engine::Text* text = txt.get()) {
            // The rest stays in the text but fully transparent, so the layout does not shift as
            // letters appear: "abc" first shows a, with bc hidden.
            text->SetText(shown + "<color=#00000000>" + hidden + "</color>");
        }
        // The wait also follows the last character, so Done comes one interval after the full
        // text.
        co_await engine::WaitForSeconds{m_typeInterval};
    }
    Done();
}

void UITextTypeWriter::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_typeInterval", &UITextTypeWriter::m_typeInterval)
        .Method("StartPlayText", &UITextTypeWriter::StartPlayText)
        .Method("ShowDirectly", &UITextTypeWriter::ShowDirectly);
}
