/*
 * Builds the texts for sharing and feedback and passes them to the platform. A share goes out
 * through VelNexoShare, whose result comes back to OnOSShareDidFinished and from there to the
 * listeners of eventMessengerShare. Feedback is a single step with no result: a mail address with
 * subject and body, opened as a URL.
 */
#include "services/share/ry_share.h"

#include <string>

#include "bridge/tor_jni.h"
#include "bridge/vel_review_share.h"
#include "data/defines/game_defines.h"
#include "data/res/localization_mgr.h"
#include "engine/core/application.h"
#include "engine/core/system_info.h"
#include "engine/web/url_escape.h"
#include "framework/log.h"
#include "progression/tasks/task_settings.h"

namespace {

// The backup task's setting of the device id shown to support; empty when never set.
constexpr const char* kCachedDeviceIdSetting = "CachedDeviceId";

// The "mailto:" address of the feedback mail.
std::string FeedbackMailUrl() {
    // The localized title is a format that receives the app name first and the version second.
    const std::string subject = Vorn::Log::Format(
        Loc::Get("Email Title"), {TorJni::GetBundleDisplayName(), TorJni::GetAppVersion()});
    const std::string deviceId =
        TaskSettings::GetString(TaskID::Backup, kCachedDeviceIdSetting, "", false);
    const std::string body = Loc::Get("Email Body") + "\n\n" + deviceId + "\n " +
                             engine::SystemInfo::deviceModel() + " " +
                             engine::SystemInfo::operatingSystem();
    const GameDefines* defines = GameDefines::S();
    const std::string address = defines != nullptr ? defines->kFeedbackMailAddress : std::string();
    // Subject and body are escaped because spaces, line breaks or "&" in them would break the
    // query. Without game defines the address is empty and the mail opens with no recipient.
    return "mailto:" + address + "?subject=" + engine::EscapeURL(subject) +
           "&body=" + engine::EscapeURL(body);
}

}  // namespace

void RyShare::Share2Messenger(const engine::Rect& sourceRect) {
    const std::string text = Loc::Get("ShareMessageContent");
    const GameDefines* defines = GameDefines::S();
    const std::string link = defines != nullptr ? defines->kSocialPageLink : std::string();
    // Removed before it is added, so an earlier share that never reported leaves no second
    // registration behind.
    VelNexoShare::eventShareResult.Remove(&RyShare::OnOSShareDidFinished);
    VelNexoShare::eventShareResult.Add(&RyShare::OnOSShareDidFinished);
    VelNexoShare::ShareViaOS(text, link, "", sourceRect.x, sourceRect.y, sourceRect.width,
                             sourceRect.height);
}

void RyShare::OnOSShareDidFinished(bool succeed) {
    // Unhooked before the event is raised, so a listener may start the next share at once and keep
    // its fresh registration.
    VelNexoShare::eventShareResult.Remove(&RyShare::OnOSShareDidFinished);
    if (eventMessengerShare.HasHandlers()) {
        eventMessengerShare.Raise(succeed);
    }
}

void RyShare::Feedback2Mail() {
    engine::Application::OpenURL(FeedbackMailUrl());
}
