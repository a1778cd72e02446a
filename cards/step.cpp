/*
 * Runs a step's operations front to back, and undoes them back to front so that each meets the
 * state it left.
 */
#include "cards/step.h"

namespace CardGame {

void Step::Apply() {
    for (auto& operation : operations) {
        operation->Apply();
    }
}

void Step::Revert() {
    for (auto it = operations.rbegin(); it != operations.rend(); ++it) {
        (*it)->Revert();
    }
}

}  // namespace CardGame
