#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cards/spider/operations.h"
#include "cards/step.h"

namespace CardGame::Spider {

// What a step did, or in a hint what the player should do.
enum class UserSolutionType : int {
    MoveCards = 0,
    Draw = 1,
    Collect = 2,
    EmptyPile = 3,
    NoSolution = 4,
    Magic = 5,
};

// A Spider undo unit. Its operations are SpiderOperations; scoreHints holds the
// ScoreRule::OperationType flags whose points the step earned.
class SpiderStep : public Step, public ISerializable {
public:
    enum class StepType : int {
        ComStep = 0,
        UserStep = 1,
        MagicStep = 2,
        ShuffleStep = 3,
        WinAnimationStep = 4,
    };

    uint32_t scoreHints = 0;

    virtual StepType type() const = 0;

    void Add(std::shared_ptr<SpiderOperation> operation) {
        operations.push_back(std::move(operation));
    }
    SpiderOperation& OperationAt(size_t i) const {
        return static_cast<SpiderOperation&>(*operations[i]);
    }

    // {"o": [operations], "s": scoreHints}.
    Json Serialize() const override;
    // Accepts groups, flips, transfers, snapshots and errors at the top level.
    void Deserialize(Table& table, const Json& value) override;
};

class UserStep : public SpiderStep {
public:
    UserStep() = default;
    explicit UserStep(UserSolutionType solution) : solutionType(solution) {}

    UserSolutionType solutionType = UserSolutionType::MoveCards;

    StepType type() const override { return StepType::UserStep; }
    // Adds "t": solutionType.
    Json Serialize() const override;
    void Deserialize(Table& table, const Json& value) override;
};

class MagicStep : public SpiderStep {
public:
    StepType type() const override { return StepType::MagicStep; }
};

class ShuffleStep : public SpiderStep {
public:
    StepType type() const override { return StepType::ShuffleStep; }
};

// Carries the win-animation operations; applied without being stacked.
class WinAnimationStep : public SpiderStep {
public:
    StepType type() const override { return StepType::WinAnimationStep; }
};

using StepList = std::vector<std::shared_ptr<SpiderStep>>;

// The undo history, oldest first: [{"<step type>": step}, ...].
Json SerializeStepList(const StepList& steps);
// Throws FormatError on malformed input.
StepList DeserializeStepList(Table& table, const Json& value);

}  // namespace CardGame::Spider
