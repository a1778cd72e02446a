// The Spider table snapshot and the step list, as a saved record carries them.
// Input: a game-mode byte, the snapshot text, a zero byte, the step list JSON.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "cards/spider/steps.h"
#include "cards/spider/table.h"
#include "tests/fuzz/fuzz_check.h"

using namespace CardGame::Spider;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto mode = static_cast<GameMode>(data[0] % 4);
    // The size check above keeps size - 1 from wrapping. A lone mode byte gives an empty snapshot.
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t end = input.find('\0');
    const std::string_view snapshot = input.substr(0, end);

    Table table(nullptr, mode);
    if (!table.Deserialize(snapshot)) {
        return 0;
    }
    fuzz::Require(table.CardsInMainRegions() == Table::kCardCount,
                  "a read snapshot places every card");
    const std::string written = table.Serialize();
    // This second table is kept for the step list below, where the written steps are read against
    // it.
    Table again(nullptr, mode);
    fuzz::Require(again.Deserialize(written), "a written snapshot reads back");
    fuzz::Require(again.Serialize() == written, "a snapshot reads back as itself");

    if (end == std::string_view::npos) {
        return 0;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, so it is tested
    // rather than caught.
    const auto list = Json::parse(input.substr(end + 1), nullptr, false);
    if (list.is_discarded()) {
        return 0;
    }
    StepList steps;
    try {
        steps = DeserializeStepList(table, list);
    } catch (const std::exception&) {
        // A throw here just refuses the input's own list. The same throw further down is a
        // failure, because that list came from the writer.
        return 0;
    }
    const auto writtenSteps = SerializeStepList(steps);
    StepList stepsAgain;
    try {
        stepsAgain = DeserializeStepList(again, writtenSteps);
    } catch (const std::exception&) {
        fuzz::Require(false, "a written step list reads back");
    }
    // Written form is compared with written form, since the input may spell the same steps
    // differently.
    fuzz::Require(SerializeStepList(stepsAgain) == writtenSteps,
                  "a step list reads back as itself");
    return 0;
}
