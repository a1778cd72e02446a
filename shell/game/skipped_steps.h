#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

// Steps that call a class no one has built yet: each is logged once, with the missing class's
// name, and skipped, so a round can still be played, won and followed by the next deal.
class SkippedSteps {
public:
    // Logs "<owner>: <step> skipped, <missingClass> is not built yet" the first time.
    void Skip(std::string_view missingClass, std::string_view step);

    explicit SkippedSteps(std::string owner) : m_owner(std::move(owner)) {}

private:
    std::string m_owner;
    std::set<std::string, std::less<>> m_logged;
};
