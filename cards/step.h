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

// One undo unit: its operations are applied in order and reverted in reverse order.
class Step {
public:
    virtual ~Step() = default;

    std::vector<std::unique_ptr<Operation>> operations;

    void Apply();
    void Revert();
};

}  // namespace CardGame
