#pragma once

// Pixel sizes of the generated pictures. Card pictures are drawn at twice the default card size
// (108 x 167 canvas units), so they stay crisp on the largest card setting.
namespace art {

inline constexpr int kCardWidth = 216;
inline constexpr int kCardHeight = 334;
inline constexpr int kCardCorner = 16;  // corner radius; nine-slice borders of 24 px hold it
inline constexpr int kNumberWidth = 64;
inline constexpr int kNumberHeight = 72;
inline constexpr int kSmallSuitSize = 40;
// Main suits and court pictures share one box, so one image rectangle shows either.
inline constexpr int kMainWidth = 160;
inline constexpr int kMainHeight = 200;

inline constexpr int kPortraitWidth = 1080;
inline constexpr int kPortraitHeight = 1920;
inline constexpr int kPileWidth = 224;  // twice the default pile background (112 x 163)
inline constexpr int kPileHeight = 326;
inline constexpr int kAreaIconSize = 96;

inline constexpr int kParticleSize = 64;
inline constexpr int kThumbnailSize = 256;

}  // namespace art
