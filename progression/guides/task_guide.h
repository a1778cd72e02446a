#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "progression/tasks/base_task.h"

class GuideButton;

// The small tutorials: one-time pointers at a button and the theme guide through the in-game
// bag. Keeps the registry of guidable buttons and stores each guide's step under its name;
// step -1 is finished for good. It shows nothing in the task flows: the feature dialogs ask it.
class TaskGuide : public BasicTaskCreator<TaskGuide> {
public:
    // An extra filter when looking up a registered button.
    using FindeMethod = std::function<bool(GuideButton&)>;
    using Callback = std::function<void()>;

    // One guide with a stored step.
    class GuideItem {
    public:
        enum class Status { NotReach = 0, isWorking = 1, isFinished = 2 };

        explicit GuideItem(std::string guideName) : name(std::move(guideName)) {}
        virtual ~GuideItem() = default;

        std::string name;

        virtual int step() const;
        virtual void step(int value);
        virtual Status startedStatus() = 0;
        virtual void DoGuide(Callback finishedCallback) = 0;
    };

    // A pointer at the button carrying the tag, due from the level on (0: any level); modal
    // guides lift the button above a mask, free ones put a finger on it.
    class GuideItemSingleTime final : public GuideItem {
    public:
        GuideItemSingleTime(std::string guideTag, int level, bool isForce);

        Status startedStatus() override;
        void DoGuide(Callback finishedCallback) override;

    private:
        int m_level;
        bool m_isForce;
    };

    static constexpr const char* kThemeGuideName = "ChangeTheme";

    TaskGuide();

    void RegistGuideButton(GuideButton* button);
    void UnRegistGuideButton(const GuideButton* button);
    // The first registered button with this tag (and accepted by `method` when given).
    GuideButton* FindGuideButton(const std::string& guideTag, const FindeMethod& method) const;

    int GetGuideStep(const std::string& guideName) const;
    void SetGuideStep(const std::string& guideName, int guideStep) const;

    bool IsSingleTimeGuideWorking(const std::string& guideTag, int targetLevel) const;
    void CheckAndShowSingleTimeGuide(const std::string& guideTag, int targetLevel,
                                     bool isForce) const;
    void ForceFinishSingleTimeGuide(const std::string& guideTag) const;
    // Defined with the theme guide (theme_guide.cpp, library progression_theme_guide), which
    // reads the bag's cells.
    void CheckAndShowThemeGuide() const;

    void OnVersionUpgrade(const std::string& oldVersion) override;

private:
    // Created on first registration.
    std::unique_ptr<std::vector<engine::Ref<GuideButton>>> m_guideButtons;
};

// The player level the guides compare with: total wins + 1.
int GuidePlayerLevel();
