#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The modal busy indicator (dialog LoadingIndicator): a dark mask, lines that fill in, a text
// and suit icons that flip in turn for as long as it shows. The back key does not reach it.
class LoadingIndicator final : public engine::Component {
public:
    enum class Status { None = 0, Appearing = 1, Showing = 2, Disappearing = 3 };

    static constexpr const char* kAnimationId = "LoadingIndicator_";

    engine::Ref<engine::Image> m_maskImage;
    std::vector<engine::Ref<engine::RectTransform>> m_goSuit;
    std::vector<engine::Ref<engine::Image>> m_lines;
    engine::Ref<engine::Text> m_textLoading;

    // Opens the indicator (or reuses the open one) with this text.
    static LoadingIndicator* Show(const std::string& text);
    // Stops the suit animations and closes the indicator; nothing when none is open.
    static void Dismiss();
    static LoadingIndicator* openingIndicator() { return s_openingIndicator.get(); }

    Status status() const { return m_status; }

    static void Describe(engine::TypeBuilder& type);

private:
    void Reload();
    void Appear();
    void Loop();

    static inline engine::Ref<LoadingIndicator> s_openingIndicator;
    std::string m_loadingText;
    Status m_status = Status::None;
};
