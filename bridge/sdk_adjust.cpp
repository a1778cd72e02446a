#include "bridge/sdk_adjust.h"

#include "bridge/json_text.h"

namespace {

void ReadField(const JsonHelper::Json& data, std::string_view key, engine::NativeText& field) {
    if (JsonHelper::ContainsKey(data, key)) {
        field = GetTextOrNull(data, key);
    }
}

}  // namespace

void SDKAdjust::Attribution::Parse(const JsonHelper::Json& data) {
    ReadField(data, "tracker_token", trackerToken);
    ReadField(data, "tracker_name", trackerName);
    ReadField(data, "network", network);
    ReadField(data, "campaign", campaign);
    ReadField(data, "adgroup", adgroup);
    ReadField(data, "creative", creative);
    ReadField(data, "click_label", clickLabel);
    ReadField(data, "adid", adid);
}

void SDKAdjust::OnAttributionChanged(const std::string& /*key*/, const JsonHelper::Json& data) {
    sAttr = Attribution();
    if (const JsonHelper::Json* member = JsonHelper::GetJsonData(data, "data")) {
        sAttr->Parse(*member);
    }
    if (eventAttributionChanged.HasHandlers()) {
        eventAttributionChanged.Raise(*sAttr);
    }
}
