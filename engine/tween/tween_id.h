#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

// The id a tween is killed, completed or paused by: a text, a number or none.
class TweenId {
public:
    TweenId() = default;
    TweenId(std::string text) : value_(std::move(text)) {}
    TweenId(const char* text) : value_(std::string(text)) {}
    TweenId(int number) : value_(static_cast<long long>(number)) {}
    TweenId(long long number) : value_(number) {}

    bool IsSet() const { return !std::holds_alternative<std::monostate>(value_); }
    bool operator==(const TweenId& other) const = default;

private:
    std::variant<std::monostate, std::string, long long> value_;
};

}  // namespace engine
