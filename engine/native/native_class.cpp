/*
 * Keeps static methods in a table under their name and parameter count, and checks types when one
 * is called. DefineRaw fills the table; Invoke looks the method up, compares argument and result
 * types, and runs the handler. A failed lookup and a std::exception from the handler both leave
 * Invoke as a NativeError.
 */
#include "engine/native/native_class.h"

#include <exception>

namespace engine {
namespace {

// Builds the tail of the error message, such as "(int, text): void".
std::string SignatureText(std::span<const NativeValue> arguments, NativeType result) {
    std::string text = "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += TypeName(TypeOf(arguments[i]));
    }
    text += "): ";
    text += TypeName(result);
    return text;
}

}  // namespace

NativeType TypeOf(const NativeValue& value) {
    // Relies on the variant and the enum sharing one order: an int32_t has index 2, which is
    // NativeType::Int. Both must change together.
    return static_cast<NativeType>(value.index());
}

std::string_view TypeName(NativeType type) {
    switch (type) {
        case NativeType::Void:
            return "void";
        case NativeType::Bool:
            return "bool";
        case NativeType::Int:
            return "int";
        case NativeType::Long:
            return "long";
        case NativeType::Float:
            return "float";
        case NativeType::Text:
            return "text";
    }
    return "?";
}

void NativeClass::DefineRaw(std::string method, std::vector<NativeType> parameters,
                            NativeType result, Handler handler) {
    // Read before the vector is moved into the table.
    const std::size_t arity = parameters.size();
    methods_[{std::move(method), arity}] =
        Method{std::move(parameters), result, std::move(handler)};
}

NativeValue NativeClass::Invoke(std::string_view method, std::span<const NativeValue> arguments,
                                NativeType result) const {
    const auto found = methods_.find(std::pair(std::string(method), arguments.size()));
    bool matches = found != methods_.end() && found->second.result == result;
    for (std::size_t i = 0; matches && i < arguments.size(); ++i) {
        // The lookup matched the count, so the index stays in range. Types must be equal: an Int
        // given for a Long is refused.
        matches = found->second.parameters[i] == TypeOf(arguments[i]);
    }
    if (!matches) {
        throw NativeError(NativeErrorKind::NoSuchMethod, "no static method " + name_ + "." +
                                                             std::string(method) +
                                                             SignatureText(arguments, result));
    }
    try {
        return found->second.handler(arguments);
    } catch (const std::exception& error) {
        throw NativeError(NativeErrorKind::NativeException,
                          name_ + "." + std::string(method) + " threw: " + error.what());
    }
}

}  // namespace engine
