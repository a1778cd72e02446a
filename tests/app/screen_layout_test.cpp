// Every screen the running game reaches, opened in turn at a phone's portrait and landscape and
// at a tablet's 4:3, checked from its layout: what shows lies in the safe area, no two buttons
// overlap, the game page leaves the cards' ranks clear, and every text fits its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/pile_ui.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/res/localization_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/render/image.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "native/banner_screen.h"
#include "progression/bag/bag_dialog.h"
#include "progression/challenge/in_game_daily_challenge_dialog.h"
#include "progression/challenge/level_up_dialog.h"
#include "progression/challenge/trophy_dialog.h"
#include "progression/challenge/ui_daily_challenge_dialog.h"
#include "progression/chest/star_chest_dialog.h"
#include "progression/chest/star_chest_direction_dialog.h"
#include "progression/chest/star_chest_warning_dialog.h"
#include "progression/chest/win_reward_dialog.h"
#include "progression/goals/daily_goal_dialog.h"
#include "progression/goals/daily_goal_reward_dialog.h"
#include "progression/guides/guide_suit_dialog.h"
#include "progression/rewards/lucky_spin_dialog.h"
#include "progression/rewards/ui_flip_card_dialog.h"
#include "progression/signin/daily_sign_dialog.h"
#include "progression/signin/update_bonus_dialog.h"
#include "progression/skill/ability_enquiry_dialog.h"
#include "services/ads/ad_mgr.h"
#include "services/rate/rate_dialog.h"
#include "shell/bars/game_control_bar.h"
#include "shell/bars/game_status_bar.h"
#include "shell/bars/top_bar.h"
#include "shell/dialogs/in_game_bag_dialog.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/dialogs/result_dialog.h"
#include "shell/dialogs/result_reward_dialog.h"
#include "shell/dialogs/shuffle_dialog.h"
#include "shell/home/home_dialog.h"
#include "shell/home/pause_dialog.h"
#include "shell/home/pause_panel.h"
#include "shell/home/setting_dialog.h"
#include "shell/notifications/auto_complete_notification.h"
#include "shell/notifications/game_over_notification.h"
#include "tests/app/game_start_fixture.h"
#include "tests/app/text_fit.h"

namespace spider_app {
namespace {

// Screen pixels, y up.
struct Box {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;

    // Under one pixel in either direction counts as empty, and so does a negative extent, which is
    // how Cut reports boxes that do not meet.
    bool empty() const { return x1 - x0 < 1 || y1 - y0 < 1; }
    // The result is not clamped. Cutting x 0 to 100 with x 150 to 200 gives x0 = 150 and x1 = 100,
    // a width of -50, so callers must ask empty() before they use the box as an area.
    Box Cut(const Box& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                std::min(y1, other.y1)};
    }
    // The slack widens the area on all four sides, in pixels.
    bool Inside(const Box& area, float slack) const {
        return x0 >= area.x0 - slack && y0 >= area.y0 - slack && x1 <= area.x1 + slack &&
               y1 <= area.y1 + slack;
    }
    // Coordinates are truncated to whole pixels, so a box in a fault message can look up to a
    // pixel off from the one that was compared.
    std::string Text() const {
        return "[" + std::to_string(static_cast<int>(x0)) + "," +
               std::to_string(static_cast<int>(y0)) + " - " + std::to_string(static_cast<int>(x1)) +
               "," + std::to_string(static_cast<int>(y1)) + "]";
    }
};

// The transform must be a RectTransform, as the cast is not checked. Taking the smallest and
// largest of the corners, instead of trusting their order, gives the upright box around a rect
// that is turned or mirrored.
Box WorldBox(const engine::Transform* transform) {
    const auto* rect = static_cast<const engine::RectTransform*>(transform);
    const auto c = rect->GetWorldCorners();
    Box box{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    return box;
}

// A graphic the player sees, with the part of its box that shows.
struct Shown {
    // Points into the live scene and owns nothing; use it before the screen is closed or more
    // frames are stepped.
    engine::Graphic* graphic = nullptr;
    Box box;
};

// One screen of the game: how it opens, the object it shows and how it closes; `sees` answers
// what else the player must see on it (its faults, one a line) from the drawn picture.
struct Screen {
    std::string name;
    std::function<void()> open;
    // Looked up again after each opening, because every opening may make a new object; null means
    // that the screen did not open.
    std::function<engine::GameObject*()> find;
    std::function<void()> close;
    // Left empty for a screen with nothing more to check, and the test then skips the call. The
    // default lets an entry be written with just the first four values.
    std::function<std::string(engine::GameObject*, const engine::render::Image&)> sees = {};
};

// Takes the screen by value and hands it back with the check attached, so an entry of the list can
// be wrapped where it stands.
Screen Seeing(Screen screen,
              std::function<std::string(engine::GameObject*, const engine::render::Image&)> sees) {
    screen.sees = std::move(sees);
    return screen;
}

// The shown text of `root` at `path`, or null.
engine::Text* TextAt(engine::GameObject* root, const std::string& path) {
    // Null stands both for a path that leads nowhere and for an object there without a Text.
    engine::Transform* found = root->transform()->Find(path);
    return found != nullptr ? found->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// The share of the box's pixels darker than `ink` (a text drawn on a light panel).
float InkShare(const engine::render::Image& shot, const Box& box, std::uint8_t ink) {
    int dark = 0;
    int all = 0;
    for (int y = static_cast<int>(box.y0); y < static_cast<int>(box.y1); ++y) {
        for (int x = static_cast<int>(box.x0); x < static_cast<int>(box.x1); ++x) {
            // The box has y up while picture rows run down, so y 0 of a picture 960 high is row
            // 959.
            const engine::render::Rgba8 p = shot.Pixel(x, shot.height() - 1 - y);
            dark += engine::render::Luminance(p.r, p.g, p.b) < ink ? 1 : 0;
            ++all;
        }
    }
    // A box that holds no pixel gives 0, which a caller reads as no ink, and avoids a division by
    // zero.
    return all > 0 ? static_cast<float>(dark) / static_cast<float>(all) : 0;
}

// Without an `open` of its own the dialog is opened through UIMgr by name alone; a dialog whose
// Show needs arguments passes a closure. Finding and closing go by name in both cases.
Screen Dialog(const std::string& name, UIDialogName dialog, std::function<void()> open = {}) {
    if (!open) {
        open = [dialog] { UIMgr::S().OpenUIDialog(dialog); };
    }
    return {name, std::move(open), [dialog] { return UIMgr::S().GetOpenedUIDialogByName(dialog); },
            [dialog] { UIMgr::S().CloseUIDialog(dialog); }};
}

// Unlike Dialog, this takes the closing as an argument, because each notification is hidden
// through its own class.
Screen Notification(const std::string& name, UINotificationName notification,
                    std::function<void()> open, std::function<void()> close) {
    return {name, std::move(open),
            [notification] { return UIMgr::S().GetOpenedUINotificationByName(notification); },
            std::move(close)};
}

// The settings' rows are placed by hand: the list's content and the panel are no taller than
// the rows that show, so neither the panel nor the end of the scroll is blank below them.
std::string BlankBelowRows(engine::GameObject* open, const engine::render::Image& /*shot*/) {
    engine::Transform* found = open->transform()->Find("Panel/List");
    auto* list =
        found != nullptr ? found->gameObject()->GetComponent<engine::ScrollRect>() : nullptr;
    if (list == nullptr || list->content() == nullptr) {
        // A missing list is reported as a fault, since an empty answer would pass for a good
        // layout.
        return "\nno list";
    }
    const Box held = WorldBox(list->content());
    // Starts at the content's top edge, so if no row is active the whole height counts as blank.
    float lowest = held.y1;
    for (int i = 0; i < list->content()->childCount(); ++i) {
        // Hidden rows are passed over; otherwise one placed low in the content would hide the
        // blank space beneath the last visible row.
        if (list->content()->GetChild(i)->gameObject()->activeSelf()) {
            lowest = std::min(lowest, WorldBox(list->content()->GetChild(i)).y0);
        }
    }
    const Box view = WorldBox(list->viewport());
    const float viewHeight = view.y1 - view.y0;
    // The larger of view and content is what the player can see or scroll to. With a view of 500,
    // content of 800 and the last row ending 700 below the top, 100 is blank, above the limit of
    // 50, and reported. With content and rows of 300 in the same view, 200 is blank because the
    // panel itself is too tall.
    const float blank = std::max(viewHeight, held.y1 - held.y0) - (held.y1 - lowest);
    return blank > 0.1f * viewHeight
               ? "\n" + std::to_string(static_cast<int>(blank)) + " of a view of " +
                     std::to_string(static_cast<int>(viewHeight)) + " blank below the rows"
               : "";
}

// The callbacks handed to the screens do nothing, so answering or closing one starts no further
// step from the test. The entries are opened and closed one after another on the same dealt table,
// so each must be closable from the state its opening leaves.
std::vector<Screen> Screens() {
    using Name = UIDialogName;
    return {
        Dialog("home", Name::HomeDialog, [] { HomeDialog::Show([] {}, [] {}); }),
        Seeing(Dialog("settings", Name::SettingDialog,
                      [] { SettingDialog::Show(SettingDialog::SettingType::HOME); }),
               BlankBelowRows),
        Seeing(Dialog("in_game_settings", Name::InGameSettingDialog,
                      [] { InGameSettingDialog::Show(); }),
               BlankBelowRows),
        Dialog("statistics", Name::StatisticsDialog),
        Dialog("game_rules", Name::GameRuleDialog),
        Dialog("score_rules", Name::ScoreRuleDialog),
        Dialog("languages", Name::LanguagesDialog),
        Dialog("result", Name::ResultDialog, [] { ResultDialog::Show([](bool) {}); }),
        Dialog("calendar", Name::DailyChallenge, [] { UIDailyChallengeDialog::Show(-1, nullptr); }),
        Dialog("lucky_spin", Name::InGameSpinDialog, [] { LuckySpinDialog::Show(26, {}); }),
        Dialog("win_reward", Name::WinRewardDialog, [] { WinRewardDialog::Show([] {}); }),
        Dialog("bag", Name::BagDialog, [] { BagDialog::Show(BagDialog::eBagType::HOME); }),
        Dialog("in_game_bag", Name::InGameBagDialog, [] { InGameBagDialog::Show(); }),
        Dialog("daily_goals", Name::DailyGoalDialog,
               [] { DailyGoalDialog::Show(false, 0, [] {}); }),
        Dialog("daily_sign", Name::DailySignDialog, [] { DailySignDialog::Show(1, [] {}); }),
        Dialog("trophies", Name::TrophyDialog, [] { TrophyDialog::Show(); }),
        Dialog("star_chest", Name::StarChest,
               [] {
                   StarChestDialog::Show({540, 960, 0}, [] {});
               }),
        Dialog("magic_wand", Name::MagicWandDialog,
               [] { MagicWandDialog::Show(false, [](bool) {}); }),
        Dialog("shuffle", Name::ShuffleDialog, [] { ShuffleDialog::Show([] {}); }),
        Dialog("pause_menu", Name::PauseDialog,
               [] {
                   PauseDialog::Show(
                       false, [] {}, [] {}, [] {});
               }),
        Dialog("coin_shop", Name::CoinShopDialogNoIAP),
        Dialog("coin_shop_iap", Name::CoinShopDialog),
        Dialog("bundle", Name::IAPBundleDialog),
        Dialog("rate", Name::RateDialog, [] { RateDialog::Show([] {}); }),
        // No game to offer (the stand-in has none): the panel says so.
        Seeing(Dialog("more_games", Name::MoreGameDialog),
               [](engine::GameObject* open, const engine::render::Image& shot) -> std::string {
                   engine::Text* empty = TextAt(open, "Panel/Empty");
                   // An object that exists but is switched off would not be seen, so both cases
                   // give the same fault.
                   if (empty == nullptr || !empty->isActiveAndEnabled()) {
                       return "\nno message in the empty list";
                   }
                   // Measured in the picture because an enabled text can still draw nothing, for
                   // instance when its glyphs are missing.
                   const float ink = InkShare(shot, WorldBox(empty->transform()), 110);
                   // In a message box of 200 by 50 pixels, 10000 in all, 41 dark pixels are enough
                   // to pass and 40 are not.
                   return ink > 0.004f ? "" : "\nthe empty list's message is not drawn";
               }),
        Dialog("suit_guide", Name::GuideSuitDialog, [] { GuideSuitDialog::Open([] {}); }),
        Dialog("exit_ask", Name::ExitAskDialog),
        Dialog("ability", Name::AbilityEnquiryDialog, [] { AbilityEnquiryDialog::Show([] {}); }),
        Dialog("name", Name::NameDialog),
        Dialog("messenger", Name::FBMessengerInviteDialog),
        Dialog("cloud_select", Name::FBRecoverSelectDialog),
        Dialog("x7_reward", Name::ResultRewardDialog, [] { ResultRewardDialog::Show([] {}); }),
        Dialog("level_up", Name::LevelUpDialog, [] { LevelUpDialog::Show(1, 2, [] {}); }),
        Dialog("flip_card", Name::FlipCardDialog, [] { UIFlipCardDialog::Show(27, [] {}); }),
        Dialog("medal_room", Name::MedalRoomDailog),
        Dialog("in_game_calendar", Name::InGameDailyChallengeDialog,
               [] { InGameDailyChallengeDialog::Show([] {}); }),
        Dialog("goal_reward", Name::DailyGoalRewardDialog,
               [] { DailyGoalRewardDialog::Show(1, [] {}); }),
        Dialog("update_bonus", Name::UpdateBonusDialog,
               [] { UpdateBonusDialog::Show(100, [] {}); }),
        Dialog("star_warning", Name::StarChestWarningDialog,
               [] { StarChestWarningDialog::Show(); }),
        Dialog("star_direction", Name::StarChestDirectionDialog,
               [] { StarChestDirectionDialog::Show(); }),
        Dialog("alert", Name::CommonAlert,
               [] { UIMgr::S().ShowAlert("Notice", "Something to know.", "OK", {}, false); }),
        Dialog("mode_question", Name::InGameModeDialog,
               [] { InGameModeDialog::Show([](bool) {}); }),
        {"pause", [] { PausePanel::Show(PausePanel::PanelType::Pause); },
         [] { return UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::PausePanel); },
         [] { PausePanel::ForceClose(); }},
        Notification(
            "auto_complete", UINotificationName::AutoCompleteNotification,
            [] { AutoCompleteNotification::Show([](bool) {}); },
            [] { AutoCompleteNotification::Hide(false); }),
        Notification(
            "game_over", UINotificationName::GameOverNotification,
            [] { GameOverNotification::Show([](GameOverNotification::SpiderType) {}); },
            [] { GameOverNotification::Hide(false); }),
    };
}

// At each size the order is Resize, CheckGamePage, then the screens. CheckGamePage leaves the bare
// picture and the rank boxes in m_bare and m_ranks, and TableDimmed compares every dialog with
// them, so they must come from the same size and the same deal.
class ScreenLayoutTest : public GameStartTest {
protected:
    void TearDown() override {
        // The UiSystem was built on the fixture's engine, so it goes before the base class takes
        // the fixture down.
        m_ui.reset();
        GameStartTest::TearDown();
    }

    void Resize(int width, int height) {
        engine::Screen::SetSize(width, height);
        m_renderer.Resize(width, height);
        // The sizes are set before this call so that the orientation is judged on the new shape;
        // the frames stepped afterwards let the layout settle before it is measured.
        AdaptMgr::Existing()->CheckOrientation(false);
        Step(kFrame, 6);
    }
    std::string Size() const {
        return std::to_string(engine::Screen::width()) + "x" +
               std::to_string(engine::Screen::height());
    }
    // Draws the screen, saved under SPIDER_SHOTS when it is set.
    engine::render::Image Shot(const std::string& name) {
        // Draws at once, without stepping, so the picture matches the layout that was just
        // measured.
        m_ui->RenderFrame(m_renderer);
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            m_renderer.SavePng(std::string(folder) + "/layout_" + name + "_" + Size() + ".png");
        }
        // Returned by value: m_bare has to keep the bare page while later calls draw over the
        // renderer's picture.
        return m_renderer.screen();
    }

    // The graphics under `root` that show, in drawing order, cut to their masks and the screen.
    std::vector<Shown> ShownUnder(const engine::GameObject* root) const {
        const auto height = static_cast<float>(engine::Screen::height());
        const Box screen{0, 0, static_cast<float>(engine::Screen::width()), height};
        std::vector<Shown> shown;
        // Collect covers the whole interface, so what lies outside `root` is dropped below.
        for (const engine::UiDrawItem& item : m_ui->Collect()) {
            engine::Graphic* graphic = item.graphic;
            // The tint's alpha is multiplied by the alpha inherited in the draw item, so a picture
            // of alpha 0.5 in a group faded to 0.03 comes to 0.015 and counts as unseen.
            if (!item.drawn || !graphic->isActiveAndEnabled() ||
                graphic->tint().a * item.alpha < 0.02f ||
                !graphic->transform()->IsChildOf(root->transform())) {
                continue;
            }
            // A text with no characters still has a rect, which would otherwise be reported as a
            // widget out of place or over a card.
            if (auto* text = dynamic_cast<engine::Text*>(graphic);
                text != nullptr && text->text().empty()) {
                continue;
            }
            Box box = WorldBox(graphic->transform());
            if (item.clipped) {
                // The clip has y down from the top and Box has y up. On a screen 960 high, a clip
                // at y 100 with height 200 becomes y 660 to 860.
                box = box.Cut({item.clip.x, height - item.clip.y - item.clip.height,
                               item.clip.x + item.clip.width, height - item.clip.y});
            }
            // Wholly off the screen (a bar waiting beyond its edge) is not shown.
            if (!box.empty() && !box.Cut(screen).empty()) {
                // The stored box keeps the part that reaches past the screen's edge, which is what
                // lets LayoutFaults notice a widget sticking out.
                shown.push_back({graphic, box});
            }
        }
        return shown;
    }

    // Every fault of the screen under `root`, one a line.
    std::string LayoutFaults(const engine::GameObject* root) const {
        // One list serves both the checks of single graphics and the button check, so they agree
        // on what shows. The answer is empty when there is no fault, and the tests compare it with
        // "" so that a failure prints all faults together.
        const std::vector<Shown> shown = ShownUnder(root);
        const engine::Rect area = engine::Screen::safeArea();
        const Box safe{area.x, area.y, area.x + area.width, area.y + area.height};
        const auto screenW = static_cast<float>(engine::Screen::width());
        const auto screenH = static_cast<float>(engine::Screen::height());
        // One pixel of tolerance lets a shade that rounding left slightly short still count as
        // full screen.
        const auto covers = [&](const Box& box) {
            return box.x1 - box.x0 >= screenW - 1 && box.y1 - box.y0 >= screenH - 1;
        };
        std::string faults;
        for (const Shown& item : shown) {
            const std::string at = item.graphic->gameObject()->path();
            // A shade over the whole screen is the backdrop, not a widget.
            if (IsWidget(*item.graphic) && !covers(item.box) && !item.box.Inside(safe, 1.5f)) {
                // The slack is 1.5 pixels: with a safe area ending at x 540, a button ending at
                // 541 passes and one ending at 542 is reported.
                faults += "\n" + at + " " + item.box.Text() + ": beyond the safe area";
            }
            if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) {
                faults += TextOverflow(*text, at + " \"" + text->text() + "\"");
                // A text in another font may fit its box and still be wrong, so this is checked
                // apart from the overflow.
                if (!IsGameFont(text->font())) {
                    faults += "\n" + at + " \"" + text->text() + "\": in " + text->font() +
                              ", not the game's font";
                }
            }
        }
        // Runs once over the whole list, after the loop, because an overlap is a matter of pairs.
        faults += ButtonOverlaps(root, shown);
        return faults;
    }

    // A font that one of the game's font terms gives in the current language.
    static bool IsGameFont(const std::string& font) {
        // The package of the current language is asked on each call, so the accepted fonts follow
        // a change of language.
        engine::Localization& package = LocalizationMgr::S().Package();
        for (const char* term :
             {"Helvetica", "Helvetica-Bold", "SourceHanSansKR-Regular", "SourceHanSansKR-Bold",
              "SourceHanSansCN-Regular", "SourceHanSansCN-Bold", "NotoSerifThai-Medium",
              "NotoSerifThai-Bold"}) {
            if (package.GetFontName(term) == font) {
                return true;
            }
        }
        return false;
    }

    // Under a dialog's shade the table reads dark: the rank corners of the face-up cards that
    // none of the dialog's own pictures cover are at most half as bright as on the bare page.
    std::string TableDimmed(engine::GameObject* open, const engine::render::Image& shot) const {
        engine::Transform* shade = open->transform()->Find("Shade");
        // With no active shade, or before a bare picture was taken, there is nothing to compare,
        // and that is not a fault.
        if (shade == nullptr || !shade->gameObject()->activeInHierarchy() || m_bare.empty()) {
            return "";
        }
        const auto screenW = static_cast<float>(engine::Screen::width());
        const auto screenH = static_cast<float>(engine::Screen::height());
        std::vector<Box> own;
        for (const Shown& item : ShownUnder(open)) {
            // Full-screen pictures are left out of the covering boxes: the shade is one of them,
            // and counting it would mark every rank as covered and leave nothing to check.
            if (item.box.x1 - item.box.x0 < screenW - 1 ||
                item.box.y1 - item.box.y0 < screenH - 1) {
                own.push_back(item.box);
            }
        }
        const auto lit = [](const engine::render::Image& image, int x, int y) {
            const engine::render::Rgba8 p = image.Pixel(x, image.height() - 1 - y);
            return static_cast<float>(engine::render::Luminance(p.r, p.g, p.b));
        };
        std::string faults;
        // These are the boxes of the last RanksCovered call, so the cards must not have moved
        // since.
        for (const Box& rank : m_ranks) {
            const float x = (rank.x0 + rank.x1) / 2;
            const float y = (rank.y0 + rank.y1) / 2;
            // Only the middle of the rank is tested, as that is the single pixel compared below.
            const bool covered = std::any_of(own.begin(), own.end(), [&](const Box& box) {
                return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
            });
            const auto px = static_cast<int>(x);
            const auto py = static_cast<int>(y);
            // The same pixel is read in both pictures, so they must have the same size. If it has
            // a luminance of 200 on the bare page, 100 under the shade passes and 101 is a fault.
            if (!covered && lit(shot, px, py) > 0.5f * lit(m_bare, px, py)) {
                faults += "\nthe rank at " + rank.Text() + " reads " +
                          std::to_string(static_cast<int>(lit(shot, px, py))) + " of " +
                          std::to_string(static_cast<int>(lit(m_bare, px, py))) +
                          " under the shade";
            }
        }
        return faults;
    }

    // The settings scrolled to their last row by a drag, as a player reads the rest.
    Screen ScrolledSettings() {
        // The closure keeps `this` for Step and ScrollIntoView, so the returned screen must not
        // outlive the fixture; that is also why this entry is built here and not in Screens.
        return {"settings_scrolled",
                [this] {
                    SettingDialog::Show(SettingDialog::SettingType::HOME);
                    // The dialog has to be open and laid out before the drag, or the row would be
                    // looked for and scrolled from a place it is about to leave.
                    Step(0.1, 10);
                    engine::GameObject* open =
                        UIMgr::S().GetOpenedUIDialogByName(UIDialogName::SettingDialog);
                    // A failed ASSERT ends this closure only; the test then looks for the dialog
                    // itself and stops there if it is missing.
                    ASSERT_NE(open, nullptr);
                    engine::Transform* last = open->transform()->Find("Panel/List/Content/Contact");
                    ASSERT_NE(last, nullptr);
                    ScrollIntoView(last->gameObject());
                },
                [] { return UIMgr::S().GetOpenedUIDialogByName(UIDialogName::SettingDialog); },
                [] { UIMgr::S().CloseUIDialog(UIDialogName::SettingDialog); }, BlankBelowRows};
    }

    // Texts, what takes taps and panels (sliced pictures); a glow or a firework behind a dialog
    // may reach past the screen's edge.
    static bool IsWidget(const engine::Graphic& graphic) {
        // A plain picture that takes taps counts as well, since a player must be able to reach it.
        if (dynamic_cast<const engine::Text*>(&graphic) != nullptr || graphic.raycastTarget()) {
            return true;
        }
        const auto* image = dynamic_cast<const engine::Image*>(&graphic);
        return image != nullptr && image->type() == engine::ImageType::Sliced;
    }

    // Buttons (and toggles) that take taps, by the part of their box that shows.
    static std::string ButtonOverlaps(const engine::GameObject* root,
                                      const std::vector<Shown>& shown) {
        struct Tappable {
            engine::Selectable* selectable;
            Box box;
        };
        const auto screenW = static_cast<float>(engine::Screen::width());
        const auto screenH = static_cast<float>(engine::Screen::height());
        std::vector<Tappable> buttons;
        // Goes through the components instead of the shown graphics, because a button's tap area
        // may be larger than its face or have no visible face at all.
        for (auto* selectable : root->GetComponentsInChildren<engine::Selectable>()) {
            const bool tappable = dynamic_cast<engine::Button*>(selectable) != nullptr ||
                                  dynamic_cast<engine::Toggle*>(selectable) != nullptr;
            // A button that is switched off or not interactable takes no tap, so lying under
            // another one does no harm.
            if (!tappable || !selectable->isActiveAndEnabled() || !selectable->interactable()) {
                continue;
            }
            Box box = WorldBox(selectable->transform());
            // Cut as its face is cut; a button whose face does not show is not there.
            const auto face = std::find_if(shown.begin(), shown.end(), [&](const Shown& item) {
                // The face is matched by identity with the selectable's target graphic; a label or
                // icon on the button does not stand in for it.
                return item.graphic == selectable->targetGraphic();
            });
            if (selectable->targetGraphic() != nullptr) {
                // A face missing from the shown list was hidden, masked away or off the screen,
                // and the button is skipped. The exception is a face whose own tint is nearly
                // clear: it is missing because it is invisible by design, and the button keeps its
                // full box as a tap area.
                if (face == shown.end() && selectable->targetGraphic()->tint().a >= 0.02f) {
                    continue;
                }
                if (face != shown.end()) {
                    // A button half scrolled out of a list counts only with the half that shows,
                    // so it does not clash with a button beyond the list's edge.
                    box = box.Cut(face->box);
                }
            }
            // A full-screen shade that closes the dialog lies under everything by design.
            if (box.empty() || (box.x1 - box.x0 >= screenW - 1 && box.y1 - box.y0 >= screenH - 1)) {
                continue;
            }
            buttons.push_back({selectable, box});
        }
        std::string faults;
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Starting at i + 1 compares each pair once and no button with itself.
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const engine::Transform* a = buttons[i].selectable->transform();
                const engine::Transform* b = buttons[j].selectable->transform();
                // A button placed inside another is nested on purpose, such as a close button on a
                // panel that takes taps itself.
                if (a->IsChildOf(b) || b->IsChildOf(a)) {
                    continue;
                }
                const Box both = buttons[i].box.Cut(buttons[j].box);
                // The shared part must exceed 2 pixels both ways, so neighbours that touch or
                // overlap by rounding pass: x 0 to 100 beside x 99 to 200 share only 1.
                if (both.x1 - both.x0 > 2 && both.y1 - both.y0 > 2) {
                    faults += "\n" + a->gameObject()->path() + " " + buttons[i].box.Text() +
                              " overlaps " + b->gameObject()->path() + " " + buttons[j].box.Text();
                }
            }
        }
        return faults;
    }

    // The game page's widgets over the rank corner of a face-up card of the columns.
    std::string RanksCovered() {
        // All the page's shown graphics count here, not just those IsWidget accepts, since any
        // picture can hide a rank.
        const std::vector<Shown> widgets = ShownUnder(GamePage::S()->gameObject());
        // Refilled on every call, so besides finding faults this method leaves the current rank
        // boxes for TableDimmed.
        m_ranks.clear();
        std::string faults;
        for (int pile = 0; pile < 10; ++pile) {
            const CardGame::PileUI* column = GameMgr::S()->playingTableUI->GetPileUI(
                CardGame::Spider::SpiderRegion::Type::Tableau, pile);
            for (const auto& card : column->cardUIs()) {
                // Face-down cards and cards without an active number picture have no rank to keep
                // clear.
                if (card == nullptr || !card->isFaceUp() || card->imageCardNum() == nullptr ||
                    !card->imageCardNum()->isActiveAndEnabled()) {
                    continue;
                }
                const Box rank = WorldBox(card->imageCardNum()->transform());
                m_ranks.push_back(rank);
                for (const Shown& widget : widgets) {
                    // An overlap of less than a pixel is empty and does not count, so a bar may
                    // end exactly where a rank begins.
                    if (!widget.box.Cut(rank).empty()) {
                        faults += "\n" + widget.graphic->gameObject()->path() + " " +
                                  widget.box.Text() + " covers the rank of column " +
                                  std::to_string(pile + 1) + " " + rank.Text();
                    }
                }
            }
        }
        return faults;
    }

    // The page alone, with the top bar of a coin flight and with the banner of the adverts.
    void CheckGamePage() {
        SCOPED_TRACE("the game page at " + Size());
        // The bars have slid in after the deal.
        ASSERT_TRUE(RunUntil(
            [] {
                // Both bars must rest at exactly 0; measured while still sliding, they would be
                // reported beyond the safe area or missed over the cards.
                return GamePage::S()->m_gameStatusBar->m_rtContainerP->anchoredPosition().y == 0 &&
                       GamePage::S()->m_gameControlBar->m_rtContainerP->anchoredPosition().y == 0;
            },
            8));
        engine::GameObject* page = GamePage::S()->gameObject();
        EXPECT_EQ(LayoutFaults(page), "");
        EXPECT_EQ(RanksCovered(), "");
        // Taken while neither the top bar nor the banner is up, as this is the brightness that the
        // dialogs' shades are measured against.
        m_bare = Shot("game");

        TopBar* bar = page->transform()->Find("TopBar")->gameObject()->GetComponent<TopBar>();
        bar->TopBarShow(nullptr);
        // The bar needs frames to come in before its place is measured, and as many again to leave
        // below.
        Step(kFrame, 15);
        EXPECT_EQ(LayoutFaults(page), "") << "with the top bar";
        EXPECT_EQ(RanksCovered(), "") << "with the top bar";
        Shot("game_top_bar");
        bar->TopBarHide(nullptr);
        Step(kFrame, 15);

        // Comes after the top bar is gone, so the two are checked apart.
        ADMgr::S().ShowBanner(1);
        Step(kFrame, 2);
        // The banner is looked up by name in the whole scene because it is not reached through the
        // page.
        engine::GameObject* banner = engine::GameObject::Find(native::BannerScreen::kObjectName);
        ASSERT_NE(banner, nullptr);
        const Box strip = WorldBox(banner->transform()->Find("Strip"));
        for (auto* button : page->GetComponentsInChildren<engine::Button>()) {
            const Box box = WorldBox(button->transform());
            // The button's whole rect is used, not just the part that shows, so no tap area may
            // reach under the strip even where nothing is drawn.
            EXPECT_TRUE(box.empty() || box.Cut(strip).empty())
                << button->gameObject()->path() << " " << box.Text() << " under the banner "
                << strip.Text();
        }
        Shot("game_banner");
        // Hidden again so that the dialogs, and the next size, start from a page without the
        // banner.
        ADMgr::S().HideBanner();
        Step(kFrame, 2);
    }

    // Made in the test once the table is dealt, as it needs the running engine; ShownUnder and
    // Shot must not be called before that.
    std::unique_ptr<engine::UiSystem> m_ui;
    // The bare game page of the current size and its cards' rank corners.
    engine::render::Image m_bare;
    // Boxes in screen pixels, valid only for the size and deal at which RanksCovered last ran.
    std::vector<Box> m_ranks;
};

TEST_F(ScreenLayoutTest, EveryScreenFitsTheSafeAreaKeepsItsButtonsApartAndItsTextsInTheirBoxes) {
    BootToDealtTable();
    m_ui = std::make_unique<engine::UiSystem>(engine());
    RecordAWonRound();
    // A player past the first win: the pause panel and the banner are theirs.
    DataMgr::S().player().totalWinCount(1);
    // Built once and used for every size; the entries hold closures and no open object, so nothing
    // carries over from one size to the next.
    std::vector<Screen> screens = Screens();
    screens.push_back(ScrolledSettings());
    for (const auto& [width, height] :
         {std::pair{540, 960}, std::pair{960, 540}, std::pair{1024, 768}}) {
        Resize(width, height);
        // Must come before the screens, since each of them is compared with the bare picture taken
        // here.
        CheckGamePage();
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.name + " at " + Size());
            screen.open();
            // Ten steps of 0.1 give the opening animation a second of game time, so the screen is
            // measured at rest.
            Step(0.1, 10);
            engine::GameObject* open = screen.find();
            // This ASSERT stands in the test body, so a screen that fails to open ends the whole
            // test, unlike the EXPECTs below, which let the remaining screens be checked.
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(LayoutFaults(open), "");
            // One picture serves both the shade check and the screen's own check, so they judge
            // the same frame.
            const engine::render::Image shot = Shot(screen.name);
            EXPECT_EQ(TableDimmed(open, shot), "");
            if (screen.sees) {
                EXPECT_EQ(screen.sees(open, shot), "");
            }
            screen.close();
            // The closing needs time too: a dialog still fading out would darken the table or lie
            // over the next screen.
            Step(0.1, 10);
        }
    }
}

}  // namespace
}  // namespace spider_app
