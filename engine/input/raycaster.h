#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    // Raycasters of higher priority lie above those of lower priority.
    int priority = 0;
    // Drawing position inside the raycaster: higher is drawn later, so lies on top.
    long long order = 0;
};

// Finds what lies under a screen point. Raycasters register themselves while they exist.
class Raycaster {
public:
    Raycaster();
    virtual ~Raycaster();
    Raycaster(const Raycaster&) = delete;
    Raycaster& operator=(const Raycaster&) = delete;

    // Appends every hit at `screenPoint` (pixels, origin bottom left).
    virtual void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) = 0;

    // Every registered raycaster's hits, top-most first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

private:
    static std::vector<Raycaster*>& registry();
};

}  // namespace engine
