#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "klondike/table.h"

namespace CardGame::Solitaire::Testing {

// A card by name: rank (A 2..9 X J Q K) then suit (S H C D), e.g. "QC", "XH".
int CardIndex(std::string_view name);

// Piles listed bottom to top as space-separated card names; a leading '_' marks a face-down
// card. Cards named nowhere are parked face down in the shuffle area, which no move reads.
struct Layout {
    std::array<std::string, 4> foundation{};
    std::string waste{};
    std::string hand{};
    std::array<std::string, 7> tableau{};
};

std::string TableText(const Layout& layout);
std::unique_ptr<Table> MakeTable(const Layout& layout);

// "QC" style names of a pile, bottom to top, '_' before face-down cards.
std::string Describe(const Pile& pile);

// Checks that each of the 52 cards lies in exactly one pile and its pile link points there.
::testing::AssertionResult EveryCardOnce(const Table& table);

// Collects the engine log's error lines while alive.
class LogErrors {
public:
    LogErrors();
    ~LogErrors();
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    int m_handle;
    std::vector<std::string> m_lines;
};

}  // namespace CardGame::Solitaire::Testing
