#pragma once

#include <functional>

namespace CardGame {

// Callbacks of the card core: ActionVoid<> takes nothing, ActionVoid<T> one argument, and so on;
// ActionTemplate<TR, T...> returns a TR.
template <typename... Args>
using ActionVoid = std::function<void(Args...)>;

template <typename TR, typename... Args>
using ActionTemplate = std::function<TR(Args...)>;

}  // namespace CardGame
