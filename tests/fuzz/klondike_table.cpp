// The Klondike table text.
#include <cstdint>
#include <string>
#include <string_view>

#include "klondike/table.h"
#include "tests/fuzz/fuzz_check.h"

using CardGame::Solitaire::Table;

namespace {

// Every card lies in exactly one pile, and the pile it names holds it.
bool EveryCardInItsPile(const Table& table) {
    for (const auto& card : table.cards) {
        if (card.pile == nullptr) {
            return false;
        }
        // Cards are matched by address, not by face. A count of 0 means the named pile doesn't
        // hold the card and 2 means it is listed twice; both fail.
        int found = 0;
        for (const auto* held : card.pile->cards) {
            found += held == &card ? 1 : 0;
        }
        if (found != 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Table table;
    // Taken before reading, because Deserialize works on the table in place and a refusal must be
    // compared with the earlier state.
    const std::string before = table.Serialize();
    if (!table.Deserialize(text)) {
        fuzz::Require(table.Serialize() == before, "a refused text leaves the table as it was");
        return 0;
    }
    fuzz::Require(EveryCardInItsPile(table), "a read text places every card once");
    // The second table is compared with this text and not with the input, which may be accepted in
    // another spelling.
    const std::string written = table.Serialize();
    Table again;
    fuzz::Require(again.Deserialize(written), "a written text reads back");
    fuzz::Require(again.Serialize() == written, "a text reads back as itself");
    return 0;
}
