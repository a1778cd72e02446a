/*
 * Checks the theme art bundles against the names, sizes and looks the game expects, then plays the
 * animated parts in a small scene. Two lists, one of pictures and one of JSON texts, are the
 * reference: together they must match the bundles exactly, so a new asset needs an entry here as
 * well. Further tests sample pixels to judge stretching, ink colours and rounded corners. The last
 * two build prefabs and clips from the bundle texts and watch how particles and cards move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/json/json.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprite.h"
#include "tests/framework/engine_fixture.h"
#include "tests/tools/art/theme_bundles.h"

namespace {

using engine::render::Image;

// Sizes are in pixels and are compared exactly, so a redrawn picture must keep its size or be
// changed here too.
struct Picture {
    std::string bundle;
    std::string asset;
    int width;
    int height;
};

// Every picture the theme code asks for, by its fixed bundle and asset names.
std::vector<Picture> ExpectedPictures() {
    std::vector<Picture> pictures;
    // Each face bundle holds 28 pictures: the blank card, 13 ranks, 4 suits in two sizes and 3
    // courts in two colours, so the six faces add 168 entries.
    for (int face = 1; face <= 6; ++face) {
        const std::string bundle = Numbered("cardface/face", face);
        pictures.push_back({bundle, "card_face", 216, 334});
        for (int value = 1; value <= 13; ++value) {
            // Ranks get their names from Numbered while suits and courts use std::to_string. The
            // names are matched letter for letter, so each family has to keep its own helper.
            pictures.push_back({bundle, Numbered("card_num_", value), 64, 72});
        }
        for (int suit = 1; suit <= 4; ++suit) {
            pictures.push_back({bundle, "card_suit_" + std::to_string(suit), 160, 200});
            // The suffix _s marks the small form, 40 by 40 against 160 by 200 for the large one.
            pictures.push_back({bundle, "card_suit_" + std::to_string(suit) + "_s", 40, 40});
        }
        for (int court = 1; court <= 3; ++court) {
            // Each court has one picture for the black suits and one for the red; the ink test
            // below compares the two.
            for (const char* colour : {"_b", "_r"}) {
                pictures.push_back(
                    {bundle, "card_head_" + std::to_string(court) + colour, 160, 200});
            }
        }
    }
    // In this bundle the ace is named 0A instead of by number, which is why the loop after it
    // starts at 2. Together they make 13 ranks of the same size as those in the face bundles.
    pictures.push_back({"cardnum/largedefault", "card_num_0A", 64, 72});
    for (int value = 2; value <= 13; ++value) {
        pictures.push_back({"cardnum/largedefault", Numbered("card_num_", value), 64, 72});
    }
    // This bundle holds suits in the small form alone, so there are four entries and no large
    // ones.
    for (int suit = 1; suit <= 4; ++suit) {
        pictures.push_back(
            {"cardsuit/largedefault", "card_suit_" + std::to_string(suit) + "_s", 40, 40});
    }
    // Backs have the same 216 by 334 size as card_face, the front they share a card with.
    for (int back = 1; back <= 8; ++back) {
        pictures.push_back({Numbered("cardback/s01e", back), "card_back", 216, 334});
    }
    // Each table brings five pictures: the background in two orientations, with width and height
    // swapped between 1080 by 1920 and 1920 by 1080, and three area markers. Eight tables make 40
    // entries.
    for (int table = 1; table <= 8; ++table) {
        const std::string bundle = Numbered("tablebg/bg", table);
        pictures.push_back({bundle, "Portrait", 1080, 1920});
        pictures.push_back({bundle, "Lanscape", 1920, 1080});
        pictures.push_back({bundle, "area_bg", 224, 326});
        pictures.push_back({bundle, "area_foundation", 96, 96});
        pictures.push_back({bundle, "area_hand", 96, 96});
    }
    for (int effect = 1; effect <= 4; ++effect) {
        // The particle's width of 64 is checked again in the scene test, on the texture the
        // effect's renderer really uses.
        pictures.push_back({Numbered("tableeffect/effect", effect), "particle", 64, 64});
    }
    // Thumbnails of all kinds share one bundle, so the kind is part of the asset name. The counts
    // repeat the numbers of faces, tables, effects and win clips used elsewhere in these lists: 6
    // + 8 + 4 + 6 = 24 thumbnails. A new theme of one of these kinds needs its count raised here
    // too.
    const std::pair<const char*, int> thumbs[] = {
        {"face", 6}, {"bg", 8}, {"effect", 4}, {"win", 6}};
    for (const auto& [kind, count] : thumbs) {
        for (int i = 1; i <= count; ++i) {
            pictures.push_back({"themethumb", Numbered(kind, i), 256, 256});
        }
    }
    // The vector's type is written out because bare nested braces would give the loop nothing to
    // deduce a tuple from. Each entry is name, width, height, in that order; swapping the two
    // numbers would still compile.
    for (const auto& [name, width, height] : std::vector<std::tuple<const char*, int, int>>{
             {"DialogPanel", 160, 160},   {"HeaderRibbon", 320, 150},
             {"ButtonPrimary", 180, 136}, {"ButtonSecondary", 180, 136},
             {"CloseButton", 112, 112},   {"QuitIcon", 192, 192},
             {"NoticeIcon", 192, 192},    {"LoadingBackground", 1080, 1920},
             {"LoadingLogo", 720, 620},   {"LoadingLine", 320, 10},
             {"SignCard", 180, 220},      {"SignCardToday", 180, 220},
             {"CoinIcon", 96, 96},        {"CheckMark", 96, 96},
             {"VideoIcon", 96, 96},       {"DailySignIcon", 128, 128},
             {"ProgressRing", 160, 160},  {"SuitSpade", 96, 96},
             {"SuitHeart", 96, 96},       {"SuitClub", 96, 96},
             {"SuitDiamond", 96, 96},     {"FadeDown", 16, 256}}) {
        pictures.push_back({"commonui", name, width, height});
    }
    pictures.push_back({"adui", "AdLoading", 256, 256});
    // These pieces all measure 160 by 160, so the list carries names alone.
    for (const char* icon :
         {"BarStrip", "IconUndo", "IconHint", "IconMagic", "IconShuffle", "IconPlay",
          "IconSettings", "IconAutoWin", "IconCoin", "IconToken", "IconClock", "IconMoves",
          "IconTask", "CoinPill", "TopStrip", "WandSparkle", "NotifyBadge"}) {
        pictures.push_back({"barui", icon, 160, 160});
    }
    // CoinIcon and VideoIcon also occur in commonui. That is no clash, because assets are looked
    // up by bundle and name together.
    for (const auto& [name, width, height] : std::vector<std::tuple<const char*, int, int>>{
             {"ChipOff", 200, 90},          {"ChipOn", 200, 90},       {"CoinIcon", 96, 96},
             {"PauseIcon", 192, 192},       {"SoundIcon", 96, 96},     {"SwitchOff", 160, 88},
             {"SwitchOn", 160, 88},         {"VideoIcon", 96, 96},     {"FeatureDisc", 180, 180},
             {"ThemeIcon", 120, 120},       {"NewTag", 48, 48},        {"NewDealIcon", 120, 120},
             {"RestartIcon", 120, 120},     {"ModeBarBg", 200, 28},    {"ModeIconNormal", 72, 72},
             {"ModeIconChallenge", 72, 72}, {"ModeIconToday", 72, 72}, {"ModeBarNormal", 200, 28},
             {"ModeBarChallenge", 200, 28}, {"ModeBarToday", 200, 28}}) {
        pictures.push_back({"homeui", name, width, height});
    }
    for (const auto& [name, width, height] :
         std::vector<std::tuple<const char*, int, int>>{{"CalendarCell", 120, 120},
                                                        {"CalendarPage", 96, 96},
                                                        {"CalendarCellLocked", 120, 120},
                                                        {"CalendarCellSelected", 120, 120},
                                                        {"ChallengeIconPast", 160, 160},
                                                        {"ChallengeIconToday", 160, 160},
                                                        {"CrownLater", 96, 96},
                                                        {"CrownToday", 96, 96},
                                                        {"Firework", 256, 256},
                                                        {"FrameGlow", 160, 160},
                                                        {"MedalBarBg", 400, 40},
                                                        {"MedalBarFill", 400, 40},
                                                        {"MedalMark", 12, 56},
                                                        {"MedalRoomEntry", 160, 160},
                                                        {"MonthLeft", 96, 96},
                                                        {"MonthRight", 96, 96},
                                                        {"Padlock", 96, 96},
                                                        {"TrophyLight", 512, 512}}) {
        pictures.push_back({"challengeui", name, width, height});
    }
    // Every month has a picture and two trophies, one with None in its name, so twelve months add
    // 36 entries.
    for (int month = 1; month <= 12; ++month) {
        pictures.push_back({"challengeui", "MonthPicture" + std::to_string(month), 540, 960});
        pictures.push_back({"challengeui", "TrophyMonth" + std::to_string(month), 256, 256});
        pictures.push_back({"challengeui", "TrophyMonthNone" + std::to_string(month), 256, 256});
    }
    // Tiers count from 0 to 3, unlike the faces, suits, months and levels in this list, which
    // start at 1.
    for (int tier = 0; tier < 4; ++tier) {
        pictures.push_back({"challengeui", "TrophyOld" + std::to_string(tier), 256, 256});
    }
    // The three finishes return in ExpectedTexts as TrophyFinish entries, so adding a finish means
    // changing both lists.
    for (const char* finish : {"Bronze", "Silver", "Gold"}) {
        pictures.push_back({"challengeui", std::string("TrophyRamp") + finish, 256, 4});
    }
    // SignCardFlash has the same 180 by 220 size as SignCard and SignCardToday in commonui.
    for (const auto& [name, width, height] :
         std::vector<std::tuple<const char*, int, int>>{{"SignBox", 160, 160},
                                                        {"SignChest", 160, 160},
                                                        {"SignRays", 400, 400},
                                                        {"SignRing", 320, 320},
                                                        {"SignSparkles", 320, 320},
                                                        {"SignCardFlash", 180, 220}}) {
        pictures.push_back({"signui", name, width, height});
    }
    // Firework is 128 by 128 here but 256 by 256 in challengeui, so the bundle name matters when a
    // size check fails.
    for (const auto& [name, width, height] :
         std::vector<std::tuple<const char*, int, int>>{{"VictoryBanner", 640, 200},
                                                        {"MedalBest", 128, 128},
                                                        {"LevelBadge", 160, 160},
                                                        {"ExpBarTrough", 160, 48},
                                                        {"ExpBarFill", 160, 48},
                                                        {"Glow", 256, 256},
                                                        {"Firework", 128, 128},
                                                        {"RewardChest", 320, 280}}) {
        pictures.push_back({"resultui", name, width, height});
    }
    // CardLocked is as large as a card front or back, 216 by 334, while the other entries have
    // sizes of their own kind.
    for (const auto& [name, width, height] :
         std::vector<std::tuple<const char*, int, int>>{{"ItemTile", 200, 200},
                                                        {"ItemLocked", 200, 200},
                                                        {"Padlock", 96, 96},
                                                        {"Selected", 200, 200},
                                                        {"OwnedFrame", 200, 200},
                                                        {"NewBadge", 96, 48},
                                                        {"PriceButton", 240, 88},
                                                        {"RowPanel", 120, 120},
                                                        {"RowLocked", 120, 120},
                                                        {"RowSelected", 120, 120},
                                                        {"RowOwned", 120, 120},
                                                        {"DetailButton", 96, 96},
                                                        {"CardLocked", 216, 334},
                                                        {"ArrivalGlow", 512, 512}}) {
        pictures.push_back({"bagui", name, width, height});
    }
    // Pieces that go together share a size: Wheel and SegmentRing are 640 square, WheelRim and
    // WheelBulbs 760 square, and the two card sides 240 by 320.
    for (const auto& [name, width, height] :
         std::vector<std::tuple<std::string, int, int>>{{"Wheel", 640, 640},
                                                        {"WheelRim", 760, 760},
                                                        {"WheelBulbs", 760, 760},
                                                        {"WheelPointer", 120, 170},
                                                        {"WheelHub", 180, 180},
                                                        {"SegmentRing", 640, 640},
                                                        {"CoinLarge", 128, 128},
                                                        {"CoinSmall", 128, 128},
                                                        {"SpinLight", 400, 400},
                                                        {"Sparkles", 400, 400},
                                                        {"CardBack", 240, 320},
                                                        {"CardFront", 240, 320},
                                                        {"CardLight", 400, 480},
                                                        {"ButtonSpin", 180, 180},
                                                        {"ButtonFlipCard", 180, 180},
                                                        {"ButtonGlow", 220, 220}}) {
        pictures.push_back({"rewardui", name, width, height});
    }
    // Five coin rewards, numbered from 1 without padding.
    for (int level = 1; level <= 5; ++level) {
        pictures.push_back({"rewardui", "RewardCoins" + std::to_string(level), 120, 120});
    }
    for (const auto& [name, width, height] : std::vector<std::tuple<std::string, int, int>>{
             {"CloudIcon", 260, 200}, {"LevelIcon", 96, 96}, {"ShareIcon", 220, 220}}) {
        pictures.push_back({"accountui", name, width, height});
    }
    for (const auto& [name, width, height] :
         std::vector<std::tuple<std::string, int, int>>{{"ShopRow", 840, 150},
                                                        {"CoinPack1", 160, 160},
                                                        {"CoinPack2", 160, 160},
                                                        {"CoinPack3", 160, 160},
                                                        {"NoAds", 160, 160},
                                                        {"SaleBundle", 220, 220},
                                                        {"Owned", 96, 96},
                                                        {"VideoCoins", 160, 160},
                                                        {"ButtonWatchVideo", 180, 180},
                                                        {"ButtonWatchVideoOff", 180, 180},
                                                        {"RedDot", 48, 48}}) {
        pictures.push_back({"shopui", name, width, height});
    }
    // Closed and open chests have equal sizes, as do the trough and fill of the bar, so one can
    // take the other's place without a new layout.
    for (const auto& [name, width, height] :
         std::vector<std::tuple<std::string, int, int>>{{"Star", 96, 96},
                                                        {"StarChest", 260, 220},
                                                        {"StarChestOpen", 260, 220},
                                                        {"RewardSlot", 200, 200},
                                                        {"Light", 256, 256},
                                                        {"BarTrough", 400, 40},
                                                        {"BarFill", 400, 40},
                                                        {"GoalBoxBase", 160, 160},
                                                        {"GoalIconPlay", 120, 120},
                                                        {"GoalIconChallenge", 120, 120},
                                                        {"GoalIconVideo", 120, 120},
                                                        {"TaskToken", 96, 96},
                                                        {"GoalRow", 160, 120}}) {
        pictures.push_back({"chestui", name, width, height});
    }
    // Three levels in three states give nine chests, with names such as GoalChest2Open.
    for (int level = 1; level <= 3; ++level) {
        for (const char* state : {"Closed", "Open", "Locked"}) {
            pictures.push_back({"chestui", "GoalChest" + std::to_string(level) + state, 160, 140});
        }
    }
    for (const auto& [name, width, height] :
         std::vector<std::tuple<std::string, int, int>>{{"GuideHand", 200, 240},
                                                        {"GuideShade", 16, 16},
                                                        {"SuitGuideChallenge", 560, 300},
                                                        {"SuitGuideContinue", 560, 300},
                                                        {"SuitGuideAnyTime", 560, 300}}) {
        pictures.push_back({"guideui", name, width, height});
    }
    for (const auto& [name, width, height] :
         std::vector<std::tuple<const char*, int, int>>{{"StarEmpty", 128, 128},
                                                        {"StarFull", 128, 128},
                                                        {"RateBadge", 200, 200},
                                                        {"UpdateGift", 240, 240}}) {
        pictures.push_back({"rateui", name, width, height});
    }
    return pictures;
}

// The texts: effect prefabs with their settings, and the win clips.
std::vector<std::pair<std::string, std::string>> ExpectedTexts() {
    // The list comes to 23 texts: two for each of four effects, one for each of six win clips, six
    // sets of sprite borders and three trophy finishes.
    std::vector<std::pair<std::string, std::string>> texts;
    for (int effect = 1; effect <= 4; ++effect) {
        texts.push_back({Numbered("tableeffect/effect", effect), "effect"});
        texts.push_back({Numbered("tableeffect/effect", effect), "particles"});
    }
    for (int win = 1; win <= 6; ++win) {
        // The win bundles hold no pictures, so this entry alone puts them among the expected
        // bundles.
        texts.push_back({Numbered("winanim/win", win), "win_animation"});
    }
    // Asset sets are compared exactly, so a UI bundle that gains sliced pieces, and with them a
    // SpriteBorders text, must be added to these lines.
    texts.push_back({"commonui", "SpriteBorders"});
    texts.push_back({"barui", "SpriteBorders"});
    texts.push_back({"challengeui", "SpriteBorders"});
    for (const char* finish : {"Bronze", "Silver", "Gold"}) {
        texts.push_back({"challengeui", std::string("TrophyFinish") + finish});
    }
    texts.push_back({"resultui", "SpriteBorders"});
    texts.push_back({"bagui", "SpriteBorders"});
    texts.push_back({"chestui", "SpriteBorders"});
    return texts;
}

TEST(ThemeArtTest, EveryBundleHoldsExactlyItsNamedAssets) {
    // Gathers the expected names for each bundle from both lists while the assets are being
    // loaded; the exact comparison comes after, once every bundle's set is complete.
    std::map<std::string, std::set<std::string>> expected;
    for (const Picture& picture : ExpectedPictures()) {
        SCOPED_TRACE(picture.bundle + " " + picture.asset);
        // Recorded before the size checks, so a picture of the wrong size fails once for its size
        // and not again as an unexpected name.
        expected[picture.bundle].insert(picture.asset);
        const Image image = ThemeBundles::Picture(picture.bundle, picture.asset);
        EXPECT_EQ(image.width(), picture.width);
        EXPECT_EQ(image.height(), picture.height);
    }
    for (const auto& [bundle, asset] : ExpectedTexts()) {
        SCOPED_TRACE(bundle + " " + asset);
        expected[bundle].insert(asset);
        const auto text = ThemeBundles::Text(bundle, asset);
        // Stops the test here when a text is absent, because the next line reads through the
        // optional.
        ASSERT_TRUE(text.has_value());
        // Proves just that the text is well-formed JSON; the scene tests look into the effects and
        // clips themselves.
        EXPECT_TRUE(engine::json::Parse(*text).has_value());
    }
    const std::size_t uiBundles = 15;  // one bundle of pieces for each family of screens
    // The terms are card faces, the two largedefault bundles, card backs, tables, effects, win
    // clips and UI bundles, 49 in all. This guards the lists themselves: dropping a whole bundle
    // from them by accident shows up here. The 15 includes themethumb.
    EXPECT_EQ(expected.size(), 6u + 2u + 8u + 8u + 4u + 6u + uiBundles);
    std::set<std::string> bundles;
    for (const auto& [bundle, assets] : expected) {
        bundles.insert(bundle);
        // Set equality works both ways: a name left over in the bundle fails just as a missing one
        // does.
        EXPECT_EQ(ThemeBundles::AssetNames(bundle), assets) << bundle;
    }
    // The same two-way check for the bundles, so one that no list mentions fails the test.
    EXPECT_EQ(ThemeBundles::Bundles(), bundles);
}

// A sliced piece stretches its middle: every column between its side borders is the same, so
// a wide button or panel looks like the drawn one.
TEST(ThemeArtTest, SlicedUiPiecesStretchCleanly) {
    // The borders are read from the bundle's own text instead of being repeated here, so the test
    // follows them when they change.
    const auto text = ThemeBundles::Text("commonui", "SpriteBorders");
    ASSERT_TRUE(text.has_value());
    const auto borders = engine::json::Parse(*text);
    ASSERT_TRUE(borders && borders->is_object());
    EXPECT_EQ(borders->size(), 4u);
    for (const auto& [name, sides] : borders->items()) {
        SCOPED_TRACE(name);
        const Image image = ThemeBundles::Picture("commonui", name);
        // Entries 0 and 2 of the sides are the left and right borders, 1 and 3 the two that reduce
        // the height. The second bound is turned into a column number: with a width of 180 and
        // borders of 40, the middle runs from column 40 up to, but not including, 140.
        const int left = sides[0].get<int>();
        const int right = image.width() - sides[2].get<int>();
        // At least one column must remain between the borders, or there would be nothing to
        // stretch; the next line asks the same of the rows.
        ASSERT_LT(left, right);
        ASSERT_LT(sides[1].get<int>() + sides[3].get<int>(), image.height());
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            // Each row is compared with its own pixel in the first middle column, so colours may
            // change from top to bottom but not from left to right.
            const auto first = image.Pixel(left, y);
            for (int x = left + 1; x < right; ++x) {
                const auto p = image.Pixel(x, y);
                // Sums the differences of all four channels and allows up to 6 for rounding in
                // shades. A pixel off by 2 in red, green and blue still passes, while a sum of 7
                // counts as different.
                differing += std::abs(p.r - first.r) + std::abs(p.g - first.g) +
                                         std::abs(p.b - first.b) + std::abs(p.a - first.a) >
                                     6
                                 ? 1
                                 : 0;
            }
        }
        // Checked once for each piece, so a bad picture gives one failure with the number of
        // differing pixels and not thousands of messages.
        EXPECT_EQ(differing, 0);
    }
}

// The close button is a white cross on red, the notice icon orange round a white mark.
TEST(ThemeArtTest, UiIconsShowTheirMarks) {
    // The points below are fixed pixels of a 112 by 112 picture, so a new size or shape means
    // choosing new points. The first is the centre, where the cross must be; the second lies 26
    // pixels away, beside the cross on the disc.
    const Image close = ThemeBundles::Picture("commonui", "CloseButton");
    const auto cross = close.Pixel(56, 56);
    const auto disc = close.Pixel(56, 30);
    // The smallest channel above 230 means all three are high, which is white; a strong red alone
    // would fail.
    EXPECT_GT(std::min({cross.r, cross.g, cross.b}), 230);
    EXPECT_GT(disc.r, disc.g + 80);
    // A pixel by the corner must be fully clear, which shows that the button is round and has no
    // square background.
    EXPECT_EQ(close.Pixel(1, 1).a, 0);
    const Image notice = ThemeBundles::Picture("commonui", "NoticeIcon");
    // This picture is 192 by 192, so the mark is sampled next to the centre and the ground well
    // away from it.
    const auto mark = notice.Pixel(96, 95);
    const auto ground = notice.Pixel(70, 140);
    EXPECT_GT(std::min({mark.r, mark.g, mark.b}), 230);
    EXPECT_GT(ground.r, 200);
    // Much red with little blue separates orange from the white of the mark, whose blue is high
    // too.
    EXPECT_LT(ground.b, 120);
}

// Red and bright are scaled by 255. Red runs from -1 to 1: pure red gives 1, any grey gives 0, and
// a colour without red falls below 0. Bright and whiteShare run from 0 to 1.
struct Ink {
    double red = 0;         // mean of r - (g + b) / 2 over opaque pixels
    double bright = 0;      // mean of the largest channel
    double whiteShare = 0;  // share of visible pixels that are white
};

// Makes one pass over the picture with two separate groups of pixels: those with any alpha for the
// white share and the nearly opaque ones for the colour means. The sums are turned into means at
// the end.
Ink InkOf(const Image& image) {
    Ink ink;
    int opaque = 0;
    int visible = 0;
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto p = image.Pixel(x, y);
            // Even faint edge pixels count here, so a coloured fringe round a white shape lowers
            // the share.
            if (p.a > 0) {
                ++visible;
                white += std::min({p.r, p.g, p.b}) >= 245 ? 1 : 0;
            }
            // Soft edges are left out of the means, so they describe the solid ink. For a pixel of
            // 200, 20, 40 the redness is (200 - 30) / 255, about 0.67, and the brightness 200 /
            // 255, about 0.78.
            if (p.a > 200) {
                ++opaque;
                ink.red += (p.r - (p.g + p.b) / 2.0) / 255;
                ink.bright += std::max({p.r, p.g, p.b}) / 255.0;
            }
        }
    }
    // Without opaque pixels both means stay 0 and there is no division by zero.
    if (opaque > 0) {
        ink.red /= opaque;
        ink.bright /= opaque;
    }
    // The cast keeps the division from being done in integers, which would turn every share below
    // 1 into 0. A fully clear picture gives 0.
    ink.whiteShare = visible > 0 ? static_cast<double>(white) / visible : 0;
    return ink;
}

// Suits and court pictures carry their ink; ranks and large sub-suits are white for the card
// view to tint.
TEST(ThemeArtTest, FacesDrawRedAndBlackApartAndTintablePartsWhite) {
    for (int face = 1; face <= 6; ++face) {
        const std::string bundle = Numbered("cardface/face", face);
        SCOPED_TRACE(bundle);
        for (int suit = 1; suit <= 4; ++suit) {
            // Even suit numbers are the red ones, so 2 and 4 are held to the red limit and 1 and 3
            // to the black one.
            const bool red = suit % 2 == 0;  // hearts and diamonds
            for (const std::string& asset : {"card_suit_" + std::to_string(suit),
                                             "card_suit_" + std::to_string(suit) + "_s"}) {
                SCOPED_TRACE(asset);
                const Ink ink = InkOf(ThemeBundles::Picture(bundle, asset));
                if (red) {
                    // Redness is used and not brightness, since white and grey have a redness of 0
                    // however bright they are.
                    EXPECT_GT(ink.red, 0.45);
                } else {
                    // For black suits the mean of the largest channel must stay under 0.25, about
                    // 64 of 255, which rules out strong colours as well as light greys.
                    EXPECT_LT(ink.bright, 0.25);
                }
            }
        }
        for (int court = 1; court <= 3; ++court) {
            const std::string name = "card_head_" + std::to_string(court);
            const Ink black = InkOf(ThemeBundles::Picture(bundle, name + "_b"));
            const Ink red = InkOf(ThemeBundles::Picture(bundle, name + "_r"));
            // Courts are held against each other and not against a fixed level: the red picture of
            // a figure has to be redder than the black picture of the same figure by 0.12.
            EXPECT_GT(red.red - black.red, 0.12) << name;
        }
        for (int value = 1; value <= 13; ++value) {
            const auto number = ThemeBundles::Picture(bundle, Numbered("card_num_", value));
            // A tint multiplies the picture's colour, so anything but white would shift the
            // result. Fewer than one visible pixel in a hundred may miss white, faint edges
            // included.
            EXPECT_GT(InkOf(number).whiteShare, 0.99) << value;
        }
    }
    // The large sub-suits are white for all four suits, unlike the suits inside the face bundles,
    // which carry red or black ink.
    for (int suit = 1; suit <= 4; ++suit) {
        const auto sub = ThemeBundles::Picture("cardsuit/largedefault",
                                               "card_suit_" + std::to_string(suit) + "_s");
        EXPECT_GT(InkOf(sub).whiteShare, 0.99) << suit;
    }
    EXPECT_GT(InkOf(ThemeBundles::Picture("cardnum/largedefault", "card_num_0A")).whiteShare, 0.99);
}

// Card fronts and backs are rounded: clear at the corners, solid inside, with a light face for
// the ink to read on.
TEST(ThemeArtTest, CardsAreRoundedAndSolid) {
    std::vector<std::pair<std::string, std::string>> cards;
    for (int face = 1; face <= 6; ++face) {
        cards.push_back({Numbered("cardface/face", face), "card_face"});
    }
    for (int back = 1; back <= 8; ++back) {
        cards.push_back({Numbered("cardback/s01e", back), "card_back"});
    }
    for (const auto& [bundle, asset] : cards) {
        SCOPED_TRACE(bundle);
        const Image card = ThemeBundles::Picture(bundle, asset);
        // An empty picture would put the corner points below at -1, so the test stops before any
        // pixel is read.
        ASSERT_FALSE(card.empty());
        // The first pair names its type so that the plain braces after it can be taken as pairs
        // too. For a card of 216 by 334 the last corner is 215, 333.
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {card.width() - 1, 0},
                                   {0, card.height() - 1},
                                   {card.width() - 1, card.height() - 1}}) {
            EXPECT_EQ(card.Pixel(x, y).a, 0);
        }
        // The middle plus two points close to the edges: on a 216 by 334 card they are 108, 167,
        // then 30, 3, and 108, 330. The outer two make sure that the rounding stays in the corners
        // and the card reaches almost to its border.
        for (const auto& [x, y] : {std::pair{card.width() / 2, card.height() / 2},
                                   {30, 3},
                                   {card.width() / 2, card.height() - 4}}) {
            EXPECT_EQ(card.Pixel(x, y).a, 255) << x << "," << y;
        }
        // Backs may be dark or colourful, so the light middle is asked of the fronts alone.
        if (asset == "card_face") {
            const auto middle = card.Pixel(card.width() / 2, card.height() / 2);
            EXPECT_GT(engine::render::Luminance(middle.r, middle.g, middle.b), 200);
        }
    }
}

// Adds nothing to EngineTest; it gives the tests that need a running scene a suite name of their
// own.
class ThemeSceneTest : public EngineTest {};

// Snow and petals fall, fireflies hover and bubbles rise, each drawing its own particle.
TEST_F(ThemeSceneTest, EffectPrefabsPlayTheirParticles) {
    // The types have to be known before a prefab that names them is built from its text.
    engine::RegisterAnimTypes();
    // Handed to the prefab loader so that references to bundle assets can be resolved; the check
    // of the renderer's sprite further down depends on it.
    ThemeBundleAssets assets;
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
    root->AddComponent<engine::Canvas>();
    // Up is positive, so falling effects have -1 and rising ones 1. Effect 2 hovers with no set
    // direction and gets 0, which skips the speed check.
    const struct {
        int effect;
        int direction;  // sign of the mean vertical speed, 0 for either
    } kEffects[] = {{1, -1}, {2, 0}, {3, -1}, {4, 1}};
    for (const auto& [effect, direction] : kEffects) {
        const std::string bundle = Numbered("tableeffect/effect", effect);
        SCOPED_TRACE(bundle);
        const auto text = ThemeBundles::Text(bundle, "effect");
        ASSERT_TRUE(text.has_value());
        const auto prefab = engine::Prefab::FromText(*text, bundle + "/effect", &assets);
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* copy = prefab->Instantiate(root->transform());
        ASSERT_NE(copy, nullptr);
        // Lets the effect play for a while, so that particles have been emitted before their
        // number and speed are read.
        Step(0.1, 40);
        auto* system = copy->GetComponentInChildren<engine::ParticleSystem>();
        ASSERT_NE(system, nullptr);
        // Still emitting after that time, so the effect is one that goes on and not a single
        // burst.
        EXPECT_TRUE(system->isEmitting());
        // Asks for a fair number of particles, which also gives the mean speed below something to
        // rest on, while the next line keeps the count within the effect's own limit.
        EXPECT_GT(system->particleCount(), 10);
        EXPECT_LE(system->particleCount(), system->settings.maxParticles);
        auto* renderer = copy->GetComponentInChildren<engine::ParticleSystemRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Checked before the texture is read through it. The width of 64 then shows that the
        // effect draws the particle picture of the bundles.
        ASSERT_TRUE(renderer->sprite);
        EXPECT_EQ(renderer->sprite->texture()->width(), 64);
        double speed = 0;
        for (const engine::Particle& particle : system->particles()) {
            speed += particle.velocity.y;
        }
        speed /= system->particleCount();
        if (direction != 0) {
            // Multiplying by the direction lets one limit serve both ways: a mean of -35 with
            // direction -1 gives 35 and passes, while 35 with -1 gives -35 and fails. A mean close
            // to zero fails in either case.
            EXPECT_GT(speed * direction, 20);
        }
        // Removed at once, so the next effect plays on an empty canvas.
        engine::GameObject::DestroyImmediate(copy);
    }
}

// Each clip drives all 104 card views, named "C_<id>", under the table view's animation pile,
// and moves every one of them a good way, spread over the table.
TEST_F(ThemeSceneTest, WinClipsMoveEveryCard) {
    for (int win = 1; win <= 6; ++win) {
        const std::string bundle = Numbered("winanim/win", win);
        SCOPED_TRACE(bundle);
        const auto text = ThemeBundles::Text(bundle, "win_animation");
        ASSERT_TRUE(text.has_value());
        const auto json = engine::json::Parse(*text);
        ASSERT_TRUE(json.has_value());
        const auto clip = engine::AnimationClip::FromJson(*json, bundle);
        ASSERT_NE(clip, nullptr);
        // The clip must last more than 3 and less than 5 seconds and play once, without looping.
        EXPECT_GT(clip->length(), 3.0f);
        EXPECT_LT(clip->length(), 5.0f);
        EXPECT_FALSE(clip->loop());

        engine::GameObject* table = engine::GameObject::Create("Table");
        // The clip is sampled on the table and finds its cards by their path below it,
        // AnimationPile/Cards/C_0 and so on. A changed name or level here would leave the cards
        // unmoved.
        engine::GameObject* pile = engine::GameObject::Create("AnimationPile", table->transform());
        engine::GameObject* cards = engine::GameObject::Create("Cards", pile->transform());
        std::vector<engine::RectTransform*> views;
        // Two packs of 52 cards make 104, with ids from 0 to 103.
        for (int id = 0; id < 104; ++id) {
            views.push_back(
                engine::GameObject::Create("C_" + std::to_string(id), cards->transform())
                    ->AddComponent<engine::RectTransform>());
        }
        // The starting places are those the clip sets at time 0, not the ones the new objects
        // happen to have, so a jump onto the first key does not count as movement.
        clip->SampleAnimation(*table, 0);
        std::vector<engine::Vector2> start;
        for (auto* view : views) {
            start.push_back(view->anchoredPosition());
        }
        // Cards start one after another, so each is looked at over the whole clip.
        std::vector<float> farthest(views.size(), 0);
        // Samples ten evenly spaced moments up to the very end: for a clip of 4 seconds these are
        // 0.4, 0.8 and so on to 4.0.
        for (int step = 1; step <= 10; ++step) {
            clip->SampleAnimation(*table, clip->length() * step / 10);
            // Made anew at each moment, so it counts the places taken at one time and not over the
            // whole clip.
            std::set<std::pair<int, int>> places;
            for (std::size_t id = 0; id < views.size(); ++id) {
                const engine::Vector2 now = views[id]->anchoredPosition();
                // Distance is the sideways part plus the upright part, and the largest value is
                // kept. A card that travels out 200 and up 150 scores 350, even if it later
                // returns to where it began.
                farthest[id] = std::max(
                    farthest[id], std::abs(now.x - start[id].x) + std::abs(now.y - start[id].y));
                // Sorts positions into cells of 20 units, so cards almost on top of each other
                // share one. A card at 45, -130 falls in cell 2, -6.
                places.insert({static_cast<int>(now.x) / 20, static_cast<int>(now.y) / 20});
            }
            // Step 5 is the middle of the clip, where 104 cards must take up more than 40
            // different cells.
            if (step == 5) {
                EXPECT_GT(places.size(), 40u) << "cards should not pile up on one spot";
            }
        }
        for (std::size_t id = 0; id < views.size(); ++id) {
            // Checked for each card, so one that the clip leaves out fails with its id even when
            // all the others move.
            EXPECT_GT(farthest[id], 300) << "card " << id;
        }
        // The whole tree goes before the next clip, which builds a table and 104 cards with the
        // same names.
        engine::GameObject::DestroyImmediate(table);
    }
}

}  // namespace
