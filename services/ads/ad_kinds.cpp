/*
 * Translates between advert kinds and their enum names by searching one shared table in both
 * directions.
 */
#include "services/ads/ad_kinds.h"

#include <cstring>
#include <iterator>

namespace {

struct KindName {
    AdKinds::AdType type;
    const char* name;
};

// A new kind needs a row here, or NameOf reports it as "None" and fill policies cannot name it.
constexpr KindName kNames[] = {
    {AdKinds::AdType::CoolDownTime, "CoolDownTime"},
    {AdKinds::AdType::None, "None"},
    {AdKinds::AdType::Banner, "Banner"},
    {AdKinds::AdType::Interstitial, "Interstitial"},
    {AdKinds::AdType::RewardedVideo, "RewardedVideo"},
    {AdKinds::AdType::BBanner, "BBanner"},
    {AdKinds::AdType::Native, "Native"},
    {AdKinds::AdType::CrossPromotion, "CrossPromotion"},
};

}  // namespace

const char* AdKinds::NameOf(AdType type) {
    for (const KindName& entry : kNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return "None";
}

// The match is exact, including case. On false, type keeps its old value; name must not be null.
bool AdKinds::TypeByName(const char* name, AdType& type) {
    for (const KindName& entry : kNames) {
        if (std::strcmp(entry.name, name) == 0) {
            type = entry.type;
            return true;
        }
    }
    return false;
}
