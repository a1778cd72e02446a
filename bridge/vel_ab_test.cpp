#include "bridge/vel_ab_test.h"

void VelABTest::OnABDataDidChange(const std::string& /*key*/, const JsonHelper::Json& data) {
    if (eventReady) {
        eventReady(JsonHelper::GetInt(data, "data", 0));
    }
}
