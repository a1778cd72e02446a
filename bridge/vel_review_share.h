#pragma once

#include <string>

#include "bridge/static_event.h"
#include "engine/native/native_value.h"

// One static call on the native in-app review class.
class VelGoogleReview_Android {
public:
    static constexpr const char* kClassName = "com.velmo.googlereview.IVelmoReviewManager";

    static void OpenGoogleReview();
};

// The in-app review flow and whether it was shown.
class VelGoogleReview {
public:
    static inline StaticEvent<bool> eventResult;

    // Registers the result handler exactly once, then opens the flow.
    static void OpenGoogleReview();
    // Raises eventResult: true exactly for "1".
    static void OnGoogleReviewShowResult(const std::string& result);
};

// One static call on the native share class.
class VelNexoShare_Android {
public:
    static constexpr const char* kClassName = "com.pelago.velmo.template.NexoShare";

    static void ShareViaOS(const std::string& text, const std::string& url,
                           const std::string& imageFilePath);
};

// The system share sheet and whether sharing completed.
class VelNexoShare {
public:
    static inline StaticEvent<bool> eventShareResult;

    // Registers the result handler exactly once; null texts go as ""; the source rectangle is not
    // passed on.
    static void ShareViaOS(const engine::NativeText& text, const engine::NativeText& url,
                           const engine::NativeText& imageFilePath, float x, float y, float width,
                           float height);
    // Raises eventShareResult: true exactly for "true".
    static void OnNexoShareResult(const std::string& result);
};
