#pragma once

#include <functional>
#include <memory>
#include <stack>

#include "framework/singleton.h"

namespace EventTriggerSystem {

enum class TriggerEventEnum { FirstStepGuide = 0 };

// Holds one callback to run once a condition is met.
class TriggerBase {
public:
    virtual ~TriggerBase() = default;
    virtual void InitTrigger(std::function<void()> triggerEvent) {
        m_triggerEvent = std::move(triggerEvent);
    }

    bool HasTriggerEvent() const { return static_cast<bool>(m_triggerEvent); }

protected:
    std::function<void()> m_triggerEvent;
};

// A trigger meant to fire once its stack runs empty.
template <class T>
class StackEmptyTrigger : public TriggerBase {
public:
    void InitTrigger(std::function<void()> triggerEvent) override {
        TriggerBase::InitTrigger(std::move(triggerEvent));
        m_checkStack = std::stack<T>();
    }

    const std::stack<T>& checkStack() const { return m_checkStack; }

private:
    std::stack<T> m_checkStack;
};

// The holder of the tutorial triggers. Nothing runs a stored callback: it is kept until the
// next deal replaces it.
class EventTriggerManager : public Vorn::TSingleton<EventTriggerManager> {
public:
    // Replaces the first-step trigger (and its callback) by a new one holding `popFirstStep`.
    void InitFirstStepGuideTrigger(std::function<void()> popFirstStep) {
        m_firstGuideStepTrigger = std::make_unique<StackEmptyTrigger<TriggerEventEnum>>();
        m_firstGuideStepTrigger->InitTrigger(std::move(popFirstStep));
    }

    const StackEmptyTrigger<TriggerEventEnum>* firstGuideStepTrigger() const {
        return m_firstGuideStepTrigger.get();
    }

private:
    std::unique_ptr<StackEmptyTrigger<TriggerEventEnum>> m_firstGuideStepTrigger;
};

}  // namespace EventTriggerSystem
