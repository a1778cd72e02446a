#pragma once

#include <functional>
#include <list>
#include <optional>

#include "framework/singleton.h"

enum class NotificationID { DailyGoals = 0, Challenge = 1 };

// One queued in-game notification: a readiness test and the action that shows it. The shower
// must call the finished action it is handed once the notification is over.
struct Notification {
    using CheckerAction = std::function<bool()>;
    using Shower = std::function<void(std::function<void()> finished)>;

    NotificationID id = NotificationID::DailyGoals;
    CheckerAction checker;
    Shower shower;
};

// The in-game notification queue: while running, every 0.1 s of game time it asks the head
// entry whether it may show; one entry shows at a time, in order. A head that refuses blocks
// the entries behind it until it accepts or is cancelled.
class NotificationMgr : public Vorn::TSingleton<NotificationMgr> {
public:
    static constexpr float kCheckPeriod = 0.1f;

    // Appends an entry unless one with this id is queued.
    void SetNotification(NotificationID id, Notification::CheckerAction checker,
                         Notification::Shower shower);
    // Drops the queued entry with this id; one already showing is not affected.
    void CancelNotification(NotificationID id);

    // Called every frame with the frame's game-time delta.
    void Update(float deltaTime);
    // Stopped, nothing showing, an empty queue; the first tick after a start checks at once.
    void Reset();
    void OnApplicationQuit() { m_isRunning = false; }

    bool isRunning() const { return m_isRunning; }
    void isRunning(bool running) { m_isRunning = running; }
    bool isShowing() const { return m_showingNotification.has_value(); }
    bool IsQueued(NotificationID id) const;

private:
    void CheckHead();

    float m_timer = 1.0f;
    bool m_isRunning = false;
    std::list<Notification> m_useNotifications;
    std::optional<NotificationID> m_showingNotification;
    // Numbers the shows; Reset and a show's finish bump it, so stale finished actions do nothing.
    int m_showCount = 0;
};
