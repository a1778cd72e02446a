#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/cloud/task_backup.h"

// Lets the player pick the cloud or the local save (global control 2), the better one
// highlighted; game time stands still while it shows. The choice goes to the opener.
class DeviceRecoverSelectDialog final : public engine::Component {
public:
    using CloseCallback = std::function<void(bool bCloud)>;

    engine::Ref<engine::Text> m_textCloudCoins;
    engine::Ref<engine::Text> m_textCloudRank;
    engine::Ref<engine::Button> m_buttonCloudUse;
    engine::Ref<engine::Text> m_textLocalCoins;
    engine::Ref<engine::Text> m_textLocalRank;
    engine::Ref<engine::Button> m_buttonLocalUse;

    static void Show(TaskBackup::DataSummary cloudData, TaskBackup::DataSummary localData,
                     CloseCallback closeCallback);
    // The local save wins on a higher level, or on the same level with at least as many coins.
    static bool LocalIsBetter(const TaskBackup::DataSummary& cloud,
                              const TaskBackup::DataSummary& local);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    // Writes both sides and highlights the better one; at every showing.
    void ShowInner();
    void Use(bool cloud);

    TaskBackup::DataSummary m_cloudData;
    TaskBackup::DataSummary m_localData;
    CloseCallback m_closeCallback;
};

// Asks to confirm the chosen save (global control 3); close goes back to the select dialog.
class DeviceRecoverConfirmDialog final : public engine::Component {
public:
    using CloseCallback = std::function<void()>;

    engine::Ref<engine::Text> m_textCoins;
    engine::Ref<engine::Text> m_textRank;
    engine::Ref<engine::Button> m_buttonConfirm;
    engine::Ref<engine::Button> m_buttonClose;

    static void Show(TaskBackup::DataSummary data, CloseCallback closeCallback);

    void OnClickConfirm();
    void OnClickClose();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    void ShowInner();

    CloseCallback m_closeCallback;
    TaskBackup::DataSummary m_data;
};
