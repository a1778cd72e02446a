#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// A text passed to or from native code; native code may hand over a null text.
using NativeText = std::optional<std::string>;

// The kinds of values a native static method takes and answers.
enum class NativeType { Void, Bool, Int, Long, Float, Text };

// One argument or result; the alternatives follow the order of NativeType.
using NativeValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, NativeText>;

NativeType TypeOf(const NativeValue& value);
std::string_view TypeName(NativeType type);

// What went wrong in a native call.
enum class NativeErrorKind { NoSuchClass, NoSuchMethod, NativeException };

// A failed native call; it reaches the caller of the call.
class NativeError : public std::runtime_error {
public:
    NativeError(NativeErrorKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    NativeErrorKind Kind() const { return kind_; }

private:
    NativeErrorKind kind_;
};

// The native type of a C++ argument or result type (void for no result).
template <typename T>
constexpr NativeType NativeTypeOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<U>) {
        return NativeType::Void;
    } else if constexpr (std::same_as<U, bool>) {
        return NativeType::Bool;
    } else if constexpr (std::same_as<U, std::int32_t>) {
        return NativeType::Int;
    } else if constexpr (std::same_as<U, std::int64_t> || std::same_as<U, long long>) {
        return NativeType::Long;
    } else if constexpr (std::same_as<U, float>) {
        return NativeType::Float;
    } else if constexpr (std::same_as<U, NativeText> || std::same_as<U, std::string> ||
                         std::same_as<U, std::string_view> || std::same_as<U, const char*> ||
                         std::same_as<U, char*> || std::same_as<U, std::nullptr_t>) {
        return NativeType::Text;
    } else {
        static_assert(!sizeof(U), "no native type for this C++ type");
    }
}

// Converts a C++ argument to a native value; a null character pointer is a null text.
template <typename T>
NativeValue ToNativeValue(T&& value) {
    using U = std::decay_t<T>;
    constexpr NativeType type = NativeTypeOf<U>();
    if constexpr (type == NativeType::Bool || type == NativeType::Int ||
                  type == NativeType::Float) {
        return NativeValue(static_cast<U>(value));
    } else if constexpr (type == NativeType::Long) {
        return NativeValue(static_cast<std::int64_t>(value));
    } else if constexpr (std::same_as<U, std::nullptr_t>) {
        return NativeValue(NativeText());
    } else if constexpr (std::is_array_v<std::remove_reference_t<T>>) {
        return NativeValue(NativeText(std::string(value)));  // a string literal is never null
    } else if constexpr (std::same_as<U, const char*> || std::same_as<U, char*>) {
        return value == nullptr ? NativeValue(NativeText()) : NativeValue(NativeText(value));
    } else if constexpr (std::same_as<U, std::string_view>) {
        return NativeValue(NativeText(std::string(value)));
    } else {
        return NativeValue(NativeText(std::forward<T>(value)));
    }
}

// Reads a native value as the C++ type R; the caller has checked the type.
template <typename R>
R FromNativeValue(NativeValue&& value) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::same_as<R, NativeText>) {
        return std::get<NativeText>(std::move(value));
    } else if constexpr (std::same_as<R, std::string>) {
        return std::get<NativeText>(std::move(value)).value_or(std::string());
    } else if constexpr (NativeTypeOf<R>() == NativeType::Long) {
        return static_cast<R>(std::get<std::int64_t>(value));
    } else {
        return std::get<R>(value);
    }
}

}  // namespace engine
