#pragma once

#include <optional>
#include <string>

#include "bridge/static_event.h"
#include "engine/native/native_value.h"
#include "framework/json_helper.h"

// One static call on the native cloud-save class per operation; a native failure reaches the
// caller.
class VelCloud_Android {
public:
    static constexpr const char* kClassName = "com.quarn.velmogameshow.VelmoCloud";

    static void CloudStart(const engine::NativeText& appId);
    static bool IsAuthorized();
    static void AuthFacebook(const engine::NativeText& fb_userid,
                             const engine::NativeText& fb_token);
    static void PullData();
    static void PushData(const engine::NativeText& data, bool is_manual);
};

// The cloud wrapper: start, sign-in with a social token, download and upload of one text. Each
// request is answered by a receiver message, parsed into a reply record and raised on the
// wrapper's event for it.
class VelCloud {
public:
    struct Response {
        int errorCode = 0;  // 0 is success
        engine::NativeText error;

        virtual ~Response() = default;
        bool IsSucceed() const;
        void Parse(const JsonHelper::Json& data);
    };

    struct AuthData : Response {
        engine::NativeText userId;
        engine::NativeText token;

        // Also needs a non-empty user id and token.
        bool IsSucceed() const;
        void Parse(const JsonHelper::Json& data);
    };

    struct CloudData : Response {
        engine::NativeText data;

        void Parse(const JsonHelper::Json& reply);
        // The tree of `data`, parsed on first read and kept; null when it is not JSON.
        const JsonHelper::Json* Json();

    private:
        std::optional<JsonHelper::Json> tree_;
    };

    static inline StaticEvent<const AuthData&> eventAuth;
    static inline StaticEvent<CloudData&> eventPullData;
    static inline StaticEvent<CloudData&> eventPushData;
    static inline StaticEvent<CloudData&> eventPullDeviceData;
    static inline StaticEvent<CloudData&> eventPushDeviceData;

    // Registers the five reply parsers exactly once, then starts the service.
    static void Start(const engine::NativeText& appId);
    static bool IsAuthorized();
    static void AuthFacebook(const engine::NativeText& fb_userid,
                             const engine::NativeText& fb_token);
    static void PullData();
    static void PushData(const engine::NativeText& data, bool is_manual);

    // Reply parsers: a reply without a handler is dropped unparsed; one that is not a JSON
    // object reaches the handlers with errorCode -1.
    static void OnCloudAuthEvent(const std::string& text);
    static void OnCloudPullDataEvent(const std::string& text);
    static void OnCloudPushDataEvent(const std::string& text);
    static void OnCloudPullDeviceDataEvent(const std::string& text);
    static void OnCloudPushDeviceDataEvent(const std::string& text);
};
