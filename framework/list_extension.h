#pragma once

#include <vector>

namespace Ostra {

class ListExtension {
public:
    // Removes and returns the last element; an empty list gives the type's default.
    template <class T>
    static T Pop(std::vector<T>& list) {
        if (list.empty()) {
            return T{};
        }
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }
};

}  // namespace Ostra
