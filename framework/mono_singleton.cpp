/*
 * Holds the quit flag and builds the named host objects for component singletons made by the
 * header's templates.
 */
#include "framework/mono_singleton.h"

namespace Vorn {
namespace {

bool& QuitFlag() {
    static bool quit = false;
    return quit;
}

}  // namespace

bool MonoSingleton::isApplicationQuit() {
    return QuitFlag();
}

void MonoSingleton::isApplicationQuit(bool value) {
    // Only the change from false to true adds a hook, so repeated calls while quitting do not pile
    // them up.
    if (value && !QuitFlag()) {
        Singletons::AddResetHook([] { QuitFlag() = false; });
    }
    QuitFlag() = value;
}

std::string MonoSingleton::SingletonObjectName(const std::string& typeName) {
    const std::size_t separator = typeName.rfind("::");
    // "Vorn::Timer" becomes "Timer"; a name without "::" is kept whole.
    const std::string shortName =
        separator == std::string::npos ? typeName : typeName.substr(separator + 2);
    return "Singleton of " + shortName;
}

engine::GameObject* MonoSingleton::CreateSingletonObject(const std::string& typeName,
                                                         bool dontDestroy) {
    engine::GameObject* host = engine::GameObject::Create(SingletonObjectName(typeName));
    if (dontDestroy) {
        engine::Object::DontDestroyOnLoad(host);
    }
    return host;
}

}  // namespace Vorn
