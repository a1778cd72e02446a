/*
 * Builds the guide finger's skeleton from JSON text held in the code and hands it to the skeletal
 * graphic beside the component. Awake pulls the data through FingerData, which returns the same
 * shared object on each call, so changing that object affects whoever else holds it.
 */
#include "progression/guides/guide_finger.h"

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace {

// Canvas units from the finger's place; the tip presses down towards the button.
constexpr const char* kFingerJson = R"({
  "bones": [{"name": "root"}, {"name": "hand", "parent": "root"}],
  "animations": {
    "finger_an": {"duration": 1.0, "bones": {"hand": {
      "translate": [{"time": 0, "x": 30, "y": -30}, {"time": 0.4, "x": 0, "y": 0},
                    {"time": 0.55, "x": 0, "y": 0}, {"time": 1.0, "x": 30, "y": -30}],
      "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.4, "x": 0.9, "y": 0.9},
                {"time": 0.55, "x": 0.9, "y": 0.9}, {"time": 1.0, "x": 1, "y": 1}]}}},
    "finger_out": {"duration": 1.2, "bones": {"hand": {
      "translate": [{"time": 0, "x": 60, "y": -60}, {"time": 0.3, "x": 0, "y": 0},
                    {"time": 0.45, "x": 0, "y": 0}, {"time": 0.6, "x": 30, "y": -30},
                    {"time": 0.75, "x": 0, "y": 0}, {"time": 1.2, "x": 0, "y": 0}],
      "scale": [{"time": 0, "x": 1.2, "y": 1.2}, {"time": 0.3, "x": 0.9, "y": 0.9},
                {"time": 0.6, "x": 1, "y": 1}, {"time": 0.75, "x": 0.9, "y": 0.9},
                {"time": 1.2, "x": 1, "y": 1}]}}}
  }
})";

}  // namespace

std::shared_ptr<engine::SkeletonData> GuideFinger::FingerData() {
    // The lambda runs on the first call only. A failed parse is kept as well: the result stays
    // null for the rest of the process and is not tried again.
    static const std::shared_ptr<engine::SkeletonData> data = [] {
        const auto json = engine::json::Parse(kFingerJson);
        return json ? engine::SkeletonData::FromJson(*json, "GuideFinger") : nullptr;
    }();
    return data;
}

void GuideFinger::Awake() {
    auto* graphic = gameObject()->GetComponent<engine::SkeletonGraphic>();
    if (graphic == nullptr) {
        engine::Log::Error("GuideFinger: no skeletal graphic on '" + gameObject()->path() + "'");
        return;
    }
    // Data already set on the graphic wins, so an object can bring its own skeleton; the built-in
    // one only fills the gap.
    if (graphic->skeletonData.get() == nullptr) {
        graphic->SetSkeletonData(FingerData());
    }
}
