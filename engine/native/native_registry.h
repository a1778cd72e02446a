#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/native/native_class.h"

namespace engine {

// The native classes of the process by name. Safe to use from any thread.
class NativeRegistry {
public:
    // Registers the class under its name, replacing one of the same name.
    static void Register(std::shared_ptr<const NativeClass> nativeClass);
    // Removes the class of that name when it is this very class.
    static void Unregister(const NativeClass& nativeClass);
    // The class of that name, or null.
    static std::shared_ptr<const NativeClass> Find(std::string_view name);
};

// Keeps a class registered for its own lifetime; a test's scripted class uses it.
class NativeClassRegistration {
public:
    explicit NativeClassRegistration(std::shared_ptr<const NativeClass> nativeClass);
    ~NativeClassRegistration();
    NativeClassRegistration(const NativeClassRegistration&) = delete;
    NativeClassRegistration& operator=(const NativeClassRegistration&) = delete;

private:
    std::shared_ptr<const NativeClass> nativeClass_;
};

// A handle on a registered native class, opened by name and released when it goes out of scope,
// also when a call through it fails.
class NativeClassHandle {
public:
    // Throws NativeError NoSuchClass when no class of that name is registered.
    explicit NativeClassHandle(std::string_view className);

    // Calls the static method with these arguments, in this order, and answers its result as R
    // (void, bool, std::int32_t, std::int64_t, float, NativeText, or std::string reading a null
    // text as empty). The argument types and R pick the overload; a failure throws NativeError.
    template <typename R = void, typename... A>
    R CallStatic(std::string_view method, A&&... arguments) const {
        const std::vector<NativeValue> values{ToNativeValue(std::forward<A>(arguments))...};
        return FromNativeValue<R>(nativeClass_->Invoke(method, values, NativeTypeOf<R>()));
    }

private:
    std::shared_ptr<const NativeClass> nativeClass_;
};

}  // namespace engine
