#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

// What the lucky-spin and flip-card buttons share: the slot in the parent layout that grows
// to the button's full size as it comes up and shrinks to nothing as it goes, and the attention
// animation while it shows. The component's own rectangle is the slot; the content is the
// visible button.
class RewardEntryButton : public engine::Component {
public:
    enum class Position { Home = 0, Game = 1 };

    static constexpr float kAppearAnimDuration = 0.3f;

    Position position = Position::Home;
    engine::Ref<engine::Button> m_buttonContent;
    engine::Ref<engine::GameObject> m_animator;
    int m_adId = 0;
    int m_adFillCallbackId = 0;
    engine::Vector2 m_originalSizeDelta;
    bool m_isDoingAppearAnimation = false;
    bool m_isActive = false;

    void Appear(bool animated);
    void Disappear(bool animated);
    void PlayAnimation();
    void StopAnimation();
    bool isShow() const;

    static std::string PositionText(Position position);
    static void Describe(engine::TypeBuilder& type);

protected:
    // The animation ids' class part ("ButtonSpin") and how long the animation plays.
    RewardEntryButton(std::string idName, float attentionSeconds)
        : m_idName(std::move(idName)), m_attentionSeconds(attentionSeconds) {}

    void Update() override;
    void OnApplicationPause(bool paused) override;

    virtual void Relayout();
    // Whether the spin button's own pending calls stop with its appear and disappear.
    virtual bool CancelsCallsOnResize() const { return false; }
    virtual bool PlaysAttention() const { return true; }
    // How long the attention animation rests before it plays again.
    virtual float AttentionPauseSeconds() const { return 6; }
    void SetShown(bool shown);
    void SetTakesLayout(bool takes);

private:
    bool ShownOnScreen() const;
    std::string AppearId() const;
    std::string DisappearId() const;
    void StopResizing();
    bool ParentHasLayout() const;

    std::string m_idName;
    float m_attentionSeconds;
};
