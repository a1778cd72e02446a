#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

// What a harness requires of a reader beyond not crashing; a broken rule stops the run the way a
// sanitizer report does, so libFuzzer keeps the input.
inline void Require(bool holds, std::string_view rule) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: broken rule: %.*s\n", static_cast<int>(rule.size()),
                     rule.data());
        std::abort();
    }
}

}  // namespace fuzz
