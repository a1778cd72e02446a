#pragma once

#include <string>

#include "bridge/static_event.h"
#include "engine/native/native_value.h"
#include "framework/json_helper.h"

// One static call on the native social-network class per operation; a native failure reaches the
// caller.
class VelFacebook_Android {
public:
    static constexpr const char* kClassName = "com.pelago.velmo.template.NexoFB";

    static bool ISFacebookSupported();
    static bool IsLogin();
    static engine::NativeText GetToken();
    static void Login(const engine::NativeText& permissions);
    static void LogEvent(const engine::NativeText& eventId, const engine::NativeText& paramsJson);
};

// The social log-in wrapper: support and log-in state, the token, the log-in itself and the
// network's analytics events.
class VelFacebook {
public:
    struct Token {
        engine::NativeText userId;
        engine::NativeText token;

        Token() = default;
        // Both null unless the text is a JSON object with "userID" and "tokenString".
        explicit Token(const engine::NativeText& json);
        // False, changing nothing, for a node that is not an object with both keys.
        bool Parse(const JsonHelper::Json& data);
        bool isValid() const;
    };

    static inline StaticEvent<const Token&> eventLogin;

    static bool ISFacebookSupported();
    static bool IsLogin();
    static engine::NativeText GetToken();
    // Asks for "public_profile".
    static void Login();
    // Registers the log-in handler exactly once and sets TorJni::sIsPausedByApp first.
    static void Login(const engine::NativeText& permissions);
    static void LogEvent(const engine::NativeText& eventId, const engine::NativeText& paramsJson);

    // The first log-in message after Login: raises eventLogin with the token it holds.
    static void OnLoginEvent(const std::string& text);
};
