#pragma once

#include <memory>
#include <vector>

namespace CardGame {

// A reversible change of a table: Apply then Revert restores exactly the previous state of
// every card and pile it touches.
class Operation {
public:
    virtual ~Operation() = default;
    virtual void Apply() = 0;
    virtual void Revert() = 0;
};

// One undo unit: its operations are applied in order and reverted in reverse order. An
// operation may be shared with another step that reports it (for example to a view).
class Step {
public:
    virtual ~Step() = default;

    std::vector<std::shared_ptr<Operation>> operations;

    void Apply();
    void Revert();
};

}  // namespace CardGame
