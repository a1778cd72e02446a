#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

// The plain play button: deals the next graded deal. Carries the star that the star flight
// takes off from.
class ButtonPlay final : public engine::Component {
public:
    static constexpr float kStarSeconds = 0.25f;

    engine::Ref<engine::Image> m_imageStar;

    static ButtonPlay* S() { return s_instance.get(); }

    engine::Vector3 GetPositionOfStar() const;
    // Shows the star, growing from nothing.
    void ShowStarAnimated();
    void HideStar();
    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Ref<ButtonPlay> s_instance;
};

// The resume button of older home screens: hides itself.
class ButtonResume final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};

// The auto-complete button of older home screens: keeps its place, then hides itself.
class ButtonAutoComplete final : public engine::Component {
public:
    void Reload() {}
    engine::Vector2 storedPosition() const { return m_anchoredPosition; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    engine::Vector2 m_anchoredPosition;
};

// The main buttons of older home screens, held together; no behaviour of its own.
class HomeMainButtons final : public engine::Component {
public:
    engine::Ref<engine::Button> m_buttonPlay;
    engine::Ref<engine::Button> m_buttonChallenge;
    engine::Ref<engine::Button> m_buttonResume;
    engine::Ref<engine::Button> m_buttonStarbox;

    static void Describe(engine::TypeBuilder& type);
};

// A button with a green and a blue face, one shown at a time.
class ButtonTwoColor final : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_goGreen;
    engine::Ref<engine::GameObject> m_goBlue;

    void ShowGreen() { Show(true); }
    void ShowBlue() { Show(false); }

    static void Describe(engine::TypeBuilder& type);

private:
    void Show(bool green);
};
