/*
 * Maps names to shared native classes for the whole process, with one mutex around each access.
 * NativeClassRegistration adds a class and takes it out again in its destructor. NativeClassHandle
 * looks a class up once and shares its ownership, so a class unregistered in the meantime lives on
 * until the handle is gone.
 */
#include "engine/native/native_registry.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

struct RegistryState {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const NativeClass>, std::less<>> classes;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

}  // namespace

void NativeRegistry::Register(std::shared_ptr<const NativeClass> nativeClass) {
    RegistryState& state = State();
    const std::lock_guard lock(state.mutex);
    // Taken first because the next line moves the pointer away; `nativeClass` must not be null.
    std::string name = nativeClass->Name();
    state.classes[std::move(name)] = std::move(nativeClass);
}

void NativeRegistry::Unregister(const NativeClass& nativeClass) {
    RegistryState& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.classes.find(nativeClass.Name());
    // Comparing addresses keeps a newer class of the same name: the end of an old registration
    // must not remove its replacement.
    if (found != state.classes.end() && found->second.get() == &nativeClass) {
        state.classes.erase(found);
    }
}

std::shared_ptr<const NativeClass> NativeRegistry::Find(std::string_view name) {
    RegistryState& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.classes.find(name);
    return found == state.classes.end() ? nullptr : found->second;
}

NativeClassRegistration::NativeClassRegistration(std::shared_ptr<const NativeClass> nativeClass)
    : nativeClass_(std::move(nativeClass)) {
    NativeRegistry::Register(nativeClass_);
}

NativeClassRegistration::~NativeClassRegistration() {
    NativeRegistry::Unregister(*nativeClass_);
}

NativeClassHandle::NativeClassHandle(std::string_view className)
    : nativeClass_(NativeRegistry::Find(className)) {
    if (nativeClass_ == nullptr) {
        throw NativeError(NativeErrorKind::NoSuchClass,
                          "no native class " + std::string(className));
    }
}

}  // namespace engine
