/*
 * Keeps notifications in order and shows them one at a time. Update paces the checks, and
 * CheckHead tests the front entry, removes it once accepted and hands its shower a finished action
 * that frees the queue.
 */
#include "shell/notifications/notification_mgr.h"

#include <algorithm>
#include <utility>

void NotificationMgr::SetNotification(NotificationID id, Notification::CheckerAction checker,
                                      Notification::Shower shower) {
    if (IsQueued(id)) {
        return;
    }
    m_useNotifications.push_back({id, std::move(checker), std::move(shower)});
}

void NotificationMgr::CancelNotification(NotificationID id) {
    m_useNotifications.remove_if([id](const Notification& entry) { return entry.id == id; });
}

bool NotificationMgr::IsQueued(NotificationID id) const {
    return std::any_of(m_useNotifications.begin(), m_useNotifications.end(),
                       [id](const Notification& entry) { return entry.id == id; });
}

void NotificationMgr::Update(float deltaTime) {
    // The timer stands still while stopped or showing, so waiting time does not add up.
    if (!m_isRunning || m_showingNotification.has_value()) {
        return;
    }
    m_timer += deltaTime;
    if (m_timer >= kCheckPeriod) {
        // Restarts from zero without carrying the rest over: a frame of 0.35 s gives one check,
        // not three.
        m_timer = 0;
        CheckHead();
    }
}

void NotificationMgr::CheckHead() {
    if (m_useNotifications.empty()) {
        return;
    }
    // A copy, because the entry leaves the list before its shower runs.
    Notification head = m_useNotifications.front();
    m_showingNotification = head.id;
    if (!head.checker || !head.checker()) {
        m_showingNotification.reset();
        return;
    }
    m_useNotifications.pop_front();
    // The first show gets 1 and its finish raises the count to 2, so a second call holding 1 no
    // longer matches.
    const int show = ++m_showCount;
    if (!head.shower) {
        m_showingNotification.reset();
        return;
    }
    // Only this show's first call clears: a late or repeated call must not end a later show.
    head.shower([this, show] {
        if (show == m_showCount) {
            m_showingNotification.reset();
            ++m_showCount;
        }
    });
}

void NotificationMgr::Reset() {
    m_isRunning = false;
    m_showingNotification.reset();
    m_timer = 1.0f;
    m_useNotifications.clear();
    ++m_showCount;
}
