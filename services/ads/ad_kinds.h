#pragma once

// The advert manager's own kinds and grades, shared by its tables and its policy.
struct AdKinds {
    enum class AdType {
        CoolDownTime = -1,
        None = 0,
        Banner = 1,
        Interstitial = 2,
        RewardedVideo = 3,
        BBanner = 4,
        Native = 5,
        CrossPromotion = 6,
    };

    enum class AdGrade { Default = 0, Hight = 1, Middle = 2, Low = 4 };

    // "Interstitial" for AdType::Interstitial, and so on.
    static const char* NameOf(AdType type);
    // The kind named by its enum name; nothing for an unknown name.
    static bool TypeByName(const char* name, AdType& type);
};
