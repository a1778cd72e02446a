/*
 * Keeps a process-wide list of live raycasters and merges their hits at one screen point into a
 * single list, top-most first.
 */
#include "engine/input/raycaster.h"

#include <algorithm>

namespace engine {

Raycaster::Raycaster() {
    registry().push_back(this);
}

Raycaster::~Raycaster() {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<Raycaster*>& Raycaster::registry() {
    static std::vector<Raycaster*> raycasters;
    return raycasters;
}

std::vector<RaycastResult> Raycaster::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    for (Raycaster* raycaster : registry()) {
        raycaster->Raycast(screenPoint, hits);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        // Order counts only between equal priorities: priority 2 with order 0 comes before
        // priority 1 with order 9.
        return a.priority != b.priority ? a.priority > b.priority : a.order > b.order;
    });
    return hits;
}

}  // namespace engine
