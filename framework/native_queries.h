#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/singleton.h"

namespace Vorn {

// The native questions that the framework and the stored-preferences manager ask (test
// switches and the device id). The bridge, which sits above these layers, installs its answers
// at start-up; until then every test switch is off and the device id is empty.
class NativeQueries : public TSingleton<NativeQueries> {
public:
    struct Answers {
        std::function<bool(std::string_view key)> isTestOn;
        std::function<std::string()> deviceId;
    };

    void Install(Answers answers) { m_answers = std::move(answers); }

    static bool IsTestOn(std::string_view key) {
        const Answers& answers = S().m_answers;
        return answers.isTestOn && answers.isTestOn(key);
    }

    static std::string GetDeviceId() {
        const Answers& answers = S().m_answers;
        return answers.deviceId ? answers.deviceId() : std::string();
    }

private:
    Answers m_answers;
};

}  // namespace Vorn
