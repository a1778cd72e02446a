#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/native/native_value.h"

namespace engine {

// A native class: named static methods, overloaded by their number of parameters. The desktop
// stand-in and test doubles build one and register it by name (native_registry.h).
class NativeClass {
public:
    using Handler = std::function<NativeValue(std::span<const NativeValue>)>;

    explicit NativeClass(std::string name) : name_(std::move(name)) {}
    virtual ~NativeClass() = default;
    NativeClass(const NativeClass&) = delete;
    NativeClass& operator=(const NativeClass&) = delete;

    const std::string& Name() const { return name_; }

    // Defines a static method from a callable; its parameter and result types are the native
    // signature. Parameters are bool, std::int32_t, std::int64_t, float, NativeText or
    // std::string (a null text arrives as the empty text). Defining the same name with the same
    // number of parameters again replaces the method.
    template <typename F>
    void Define(std::string method, F function);

    // Defines a method whose handler reads the values itself.
    void DefineRaw(std::string method, std::vector<NativeType> parameters, NativeType result,
                   Handler handler);

    // Calls the method that has this name, these argument types and this result type. Throws
    // NativeError: NoSuchMethod when there is none, NativeException when the method throws.
    virtual NativeValue Invoke(std::string_view method, std::span<const NativeValue> arguments,
                               NativeType result) const;

private:
    struct Method {
        std::vector<NativeType> parameters;
        NativeType result;
        Handler handler;
    };

    std::string name_;
    std::map<std::pair<std::string, std::size_t>, Method, std::less<>> methods_;
};

namespace native_detail {

template <typename T>
struct CallableTraits : CallableTraits<decltype(&T::operator())> {};
template <typename R, typename... P>
struct CallableTraits<R (*)(P...)> {
    using Result = R;
    using Parameters = std::tuple<P...>;
};
template <typename C, typename R, typename... P>
struct CallableTraits<R (C::*)(P...) const> : CallableTraits<R (*)(P...)> {};
template <typename C, typename R, typename... P>
struct CallableTraits<R (C::*)(P...)> : CallableTraits<R (*)(P...)> {};

template <typename P>
std::remove_cvref_t<P> ReadArgument(const NativeValue& value) {
    NativeValue copy = value;
    return FromNativeValue<std::remove_cvref_t<P>>(std::move(copy));
}

template <typename R, typename F, typename Tuple, std::size_t... I>
NativeValue CallWith(F& function, std::span<const NativeValue> arguments,
                     std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        function(ReadArgument<std::tuple_element_t<I, Tuple>>(arguments[I])...);
        return NativeValue();
    } else {
        return ToNativeValue(
            function(ReadArgument<std::tuple_element_t<I, Tuple>>(arguments[I])...));
    }
}

}  // namespace native_detail

template <typename F>
void NativeClass::Define(std::string method, F function) {
    using Traits = native_detail::CallableTraits<std::decay_t<F>>;
    using Parameters = typename Traits::Parameters;
    using Result = typename Traits::Result;
    constexpr std::size_t count = std::tuple_size_v<Parameters>;
    std::vector<NativeType> parameters;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (parameters.push_back(NativeTypeOf<std::tuple_element_t<I, Parameters>>()), ...);
    }
    (std::make_index_sequence<count>());
    DefineRaw(std::move(method), std::move(parameters), NativeTypeOf<Result>(),
              [function = std::move(function)](std::span<const NativeValue> arguments) mutable {
                  return native_detail::CallWith<Result, F, Parameters>(
                      function, arguments, std::make_index_sequence<count>());
              });
}

}  // namespace engine
