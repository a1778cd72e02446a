/*
 * Sends cloud-save requests to the native side and turns its replies into typed records. The calls
 * return no reply; the answer comes later as a messenger event, which one of the OnCloud parsers
 * hands to RaiseReply to be parsed and raised on the matching VelCloud event. Start has to run
 * before replies can arrive here, because it connects the parsers to the messenger.
 */
#include "bridge/vel_cloud.h"

#include "bridge/json_text.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/native/native_registry.h"

namespace {

using engine::NativeText;
using Json = JsonHelper::Json;

engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(VelCloud_Android::kClassName);
}

bool Empty(const NativeText& text) {
    return !text.has_value() || text->empty();
}

// A reply that is not a JSON object (an array included) counts as a failed one.
template <typename Record, typename Event>
void RaiseReply(Event& event, const std::string& text) {
    // Record is named by the caller and decides which Parse runs, since Parse is not virtual. The
    // record is local, so handlers must copy what they want to keep after the raise.
    if (!event.HasHandlers()) {
        return;
    }
    Record record;
    const std::optional<Json> data = JsonHelper::ToObject(text);
    if (data.has_value() && data->is_object()) {
        record.Parse(*data);
    } else {
        record.errorCode = -1;
    }
    event.Raise(record);
}

struct Parser {
    ZoNexoMessenger::OnNexoMessenger* event;
    void (*parser)(const std::string&);
};

// Pairs each messenger event with its parser; Start walks this table, so a new reply kind needs a
// row here to be received.
const Parser kParsers[] = {
    {&ZoNexoMessenger::eventCloudAuth, &VelCloud::OnCloudAuthEvent},
    {&ZoNexoMessenger::eventCloudPullData, &VelCloud::OnCloudPullDataEvent},
    {&ZoNexoMessenger::eventCloudPushData, &VelCloud::OnCloudPushDataEvent},
    {&ZoNexoMessenger::eventCloudPullDeviceData, &VelCloud::OnCloudPullDeviceDataEvent},
    {&ZoNexoMessenger::eventCloudPushDeviceData, &VelCloud::OnCloudPushDeviceDataEvent},
};

}  // namespace

void VelCloud_Android::CloudStart(const NativeText& appId) {
    Native().CallStatic("start", appId);
}

bool VelCloud_Android::IsAuthorized() {
    return Native().CallStatic<bool>("isAuthorized");
}

void VelCloud_Android::AuthFacebook(const NativeText& fb_userid, const NativeText& fb_token) {
    Native().CallStatic("authFacebook", fb_userid, fb_token);
}

void VelCloud_Android::PullData() {
    Native().CallStatic("pullData");
}

void VelCloud_Android::PushData(const NativeText& data, bool is_manual) {
    Native().CallStatic("pushData", data, is_manual);
}

bool VelCloud::Response::IsSucceed() const {
    // Both conditions count: a reply with "err" text but no "errcode" keeps errorCode 0 and still
    // fails.
    return errorCode == 0 && Empty(error);
}

void VelCloud::Response::Parse(const Json& data) {
    // An absent key leaves the default in place, so "{}" parses as success for CloudData but not
    // for AuthData, which also needs its two texts.
    if (JsonHelper::ContainsKey(data, "errcode")) {
        errorCode = JsonHelper::GetInt(data, "errcode", 0);
    }
    if (JsonHelper::ContainsKey(data, "err")) {
        error = GetTextOrNull(data, "err");
    }
}

bool VelCloud::AuthData::IsSucceed() const {
    return !Empty(userId) && !Empty(token) && Response::IsSucceed();
}

void VelCloud::AuthData::Parse(const Json& data) {
    Response::Parse(data);
    userId = GetTextOrNull(data, "userid");
    token = GetTextOrNull(data, "token");
}

void VelCloud::CloudData::Parse(const JsonHelper::Json& reply) {
    Response::Parse(reply);
    data = GetTextOrNull(reply, "data");
    // Drops the tree of the earlier text, which Json would otherwise go on returning.
    tree_.reset();
}

const JsonHelper::Json* VelCloud::CloudData::Json() {
    // Text that does not parse leaves the tree unset, so it is tried again on the next call. The
    // returned pointer leads into this record and ends with it or with the next Parse.
    if (!tree_.has_value() && data.has_value()) {
        tree_ = JsonHelper::ToObject(*data);
    }
    return tree_.has_value() ? &*tree_ : nullptr;
}

void VelCloud::Start(const NativeText& appId) {
    // Removing the parsers first keeps a repeated Start from registering them twice, and the
    // service starts last so that its first reply finds them.
    for (const Parser& entry : kParsers) {
        entry.event->Remove(entry.parser);
    }
    for (const Parser& entry : kParsers) {
        entry.event->Add(entry.parser);
    }
    VelCloud_Android::CloudStart(appId);
}

bool VelCloud::IsAuthorized() {
    return VelCloud_Android::IsAuthorized();
}

void VelCloud::AuthFacebook(const NativeText& fb_userid, const NativeText& fb_token) {
    VelCloud_Android::AuthFacebook(fb_userid, fb_token);
}

void VelCloud::PullData() {
    VelCloud_Android::PullData();
}

void VelCloud::PushData(const NativeText& data, bool is_manual) {
    VelCloud_Android::PushData(data, is_manual);
}

void VelCloud::OnCloudAuthEvent(const std::string& text) {
    RaiseReply<AuthData>(eventAuth, text);
}

void VelCloud::OnCloudPullDataEvent(const std::string& text) {
    RaiseReply<CloudData>(eventPullData, text);
}

void VelCloud::OnCloudPushDataEvent(const std::string& text) {
    RaiseReply<CloudData>(eventPushData, text);
}

void VelCloud::OnCloudPullDeviceDataEvent(const std::string& text) {
    RaiseReply<CloudData>(eventPullDeviceData, text);
}

void VelCloud::OnCloudPushDeviceDataEvent(const std::string& text) {
    RaiseReply<CloudData>(eventPushDeviceData, text);
}
