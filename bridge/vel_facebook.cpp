/*
 * Passes Facebook login, token and event logging to the native side. Login registers OnLoginEvent
 * on the messenger, and the login message comes back there as JSON text, is read into a Token and
 * is raised on eventLogin. The handler removes itself, so each login request is answered once.
 */
#include "bridge/vel_facebook.h"

#include "bridge/json_text.h"
#include "bridge/tor_jni.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/native/native_registry.h"

namespace {

using engine::NativeText;

engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(VelFacebook_Android::kClassName);
}

}  // namespace

bool VelFacebook_Android::ISFacebookSupported() {
    return Native().CallStatic<bool>("ISFacebookSupported");
}

bool VelFacebook_Android::IsLogin() {
    return Native().CallStatic<bool>("isLogin");
}

NativeText VelFacebook_Android::GetToken() {
    return Native().CallStatic<NativeText>("getToken");
}

void VelFacebook_Android::Login(const NativeText& permissions) {
    Native().CallStatic("login", permissions);
}

void VelFacebook_Android::LogEvent(const NativeText& eventId, const NativeText& paramsJson) {
    Native().CallStatic("logEvent", eventId, paramsJson);
}

VelFacebook::Token::Token(const NativeText& json) {
    // Short text such as "{}" and text that does not parse leave both fields unset, so the token
    // is simply not valid instead of an error being thrown.
    if (!json.has_value() || json->size() <= 2) {
        return;
    }
    if (const std::optional<JsonHelper::Json> data = engine::json::Parse(*json)) {
        Parse(*data);
    }
}

bool VelFacebook::Token::Parse(const JsonHelper::Json& data) {
    // Both keys must be present before either field is written, so a partial object changes
    // nothing.
    if (!JsonHelper::ContainsKey(data, "userID") || !JsonHelper::ContainsKey(data, "tokenString")) {
        return false;
    }
    token = GetTextOrNull(data, "tokenString");
    userId = GetTextOrNull(data, "userID");
    return isValid();
}

bool VelFacebook::Token::isValid() const {
    return userId.has_value() && !userId->empty() && token.has_value() && !token->empty();
}

bool VelFacebook::ISFacebookSupported() {
    return VelFacebook_Android::ISFacebookSupported();
}

bool VelFacebook::IsLogin() {
    return VelFacebook_Android::IsLogin();
}

NativeText VelFacebook::GetToken() {
    return VelFacebook_Android::GetToken();
}

void VelFacebook::Login() {
    // Permissions travel as the text of a JSON array.
    Login(NativeText(R"(["public_profile"])"));
}

void VelFacebook::Login(const NativeText& permissions) {
    // Removing first keeps a repeated Login from stacking registrations.
    ZoNexoMessenger::eventPlatformLogin.Remove(&VelFacebook::OnLoginEvent);
    ZoNexoMessenger::eventPlatformLogin.Add(&VelFacebook::OnLoginEvent);
    TorJni::sIsPausedByApp = true;
    VelFacebook_Android::Login(permissions);
}

void VelFacebook::LogEvent(const NativeText& eventId, const NativeText& paramsJson) {
    VelFacebook_Android::LogEvent(eventId, paramsJson);
}

void VelFacebook::OnLoginEvent(const std::string& text) {
    // Unregisters even when nobody listens, and before the raise, so a handler may call Login
    // again.
    ZoNexoMessenger::eventPlatformLogin.Remove(&VelFacebook::OnLoginEvent);
    if (!eventLogin.HasHandlers()) {
        return;
    }
    // Raised for a failed login too; handlers tell the cases apart with isValid.
    eventLogin.Raise(Token(NativeText(text)));
}
