/*
 * Exercises the registry that opens, orders and closes dialogs, notifications, global controls and
 * pages, and the way the back key travels through it. The fixture writes small JSON templates,
 * stores them in PrefabLibrary and attaches records to a GameDefines object that link names to
 * those templates. Calls to UIMgr, or to CommonUIMgr which passes them on, then create instances
 * from the templates. Tests observe the result through sorting orders, show and hide messages,
 * calls to the native layer and the static records of two recording components. Names without a
 * record serve as the missing-template cases.
 */
#include "shell/ui/ui_mgr.h"
#include "shell/ui/ad_break.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/defines/game_defines.h"
#include "engine/anim/anim_types.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/i18n/localize.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/ui_types.h"
#include "framework/adapt/orientation_listeners.h"
#include "framework/common_ui_mgr.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "native/scripted_native.h"
#include "shell/ui/base_dialog.h"
#include "tests/framework/engine_fixture.h"

// A dialog that counts the back presses it receives.
class CountingDialog final : public BaseDialog {
public:
    // Static because UIMgr creates the instances from templates. It is one total for all dialogs
    // of this type and survives a test, so SetUp sets it to zero.
    static inline int backPresses = 0;
    // Counts the key without closing, so the dialog stays open until a test closes it.
    void OnBackPressed() override { ++backPresses; }
};

// A page that records its hooks and finishes its animations at once.
class RecordingPage final : public UIPage {
public:
    // Shared by all instances, so a page and its replacement write to one list in the order their
    // hooks run.
    static inline std::vector<std::string> calls;
    void PageWillAppearAnimated(std::function<void()> done) override {
        calls.push_back("willAppear");
        // Calling done at once lets an animated push finish inside PushUIPage, and the test can
        // check its callback on the next line.
        done();
    }
    void PageDidAppear() override { calls.push_back("didAppear"); }
    void PageWillDisappearAnimated(std::function<void()> done) override {
        calls.push_back("willDisappear");
        done();
    }
    void PageDidDisappear() override { calls.push_back("didDisappear"); }
};

namespace {

// Puts together the JSON of a one-object prefab. Each optional part starts with a comma because
// RectTransform always comes first: Template("Goal", "CountingDialog", true) lists RectTransform,
// Canvas and CountingDialog.
std::string Template(const std::string& name, const std::string& dialogType, bool popup) {
    std::string components = R"({"type": "RectTransform"})";
    // Popups get a canvas of their own, and with it the sorting order that the ordering tests and
    // the back key go by.
    if (popup) {
        components += R"(, {"type": "Canvas", "fields": {"sortingLayerName": "PopupLayer",
                                                          "overrideSorting": true}})";
    }
    // An empty type leaves the object without a dialog component, as for LoadingIndicator.
    if (!dialogType.empty()) {
        components += R"(, {"type": ")" + dialogType + R"("})";
    }
    return R"({"name": ")" + name + R"(", "components": [)" + components + "]}";
}

// Tests may add further records while they run, as the alert and advert tests do. UIMgr is reached
// through S(), so its state is brought back to a known start in SetUp.
class UIMgrTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        nexo.Define("setEnableSlideBack", [](bool) {});
        engine::RegisterUiTypes();
        engine::RegisterType<engine::Localize>();
        engine::RegisterAnimTypes();
        engine::RegisterType<ADBreak>();
        engine::RegisterType<BaseDialog>();
        engine::RegisterType<CountingDialog>();
        engine::RegisterType<RecordingPage>();
        // Both statics still hold what the previous test left in them.
        CountingDialog::backPresses = 0;
        RecordingPage::calls.clear();

        // The records must exist before anything is opened, because names are resolved through
        // them.
        engine::GameObject* definesObject = engine::GameObject::Create("GameDefines");
        definesObject->AddComponent<GameDefines>();
        engine::GameObject* records =
            engine::GameObject::Create("Records", definesObject->transform());
        AddDialog(records, UIDialogName::ResultDialog, "CountingDialog", true);
        AddDialog(records, UIDialogName::HomeDialog, "CountingDialog", true);
        AddDialog(records, UIDialogName::StatisticsDialog, "CountingDialog", true);
        // TextDialog has no canvas and LoadingIndicator below has no dialog component; the back
        // key and back gesture tests rely on these two gaps.
        AddDialog(records, UIDialogName::TextDialog, "BaseDialog", false);
        AddDialog(records, UIDialogName::LoadingIndicator, "", true);
        Add<UINotificationNameGroup>(records, UINotificationName::AutoCompleteNotification,
                                     Template("Notice", "", true));
        Add<UINotificationNameGroup>(records, UINotificationName::DailyGoalNotification,
                                     Template("Goal", "CountingDialog", true));
        Add<UIGlobalControlNameGroup>(records, UIGlobalControlName::ControlBlock,
                                      Template("Blocker", "", false));
        Add<UIGlobalControlNameGroup>(records, UIGlobalControlName::PausePanel,
                                      Template("Pause", "", false));
        Add<UIPageNameGroup>(records, UIPageName::GamePage,
                             Template("Game", "RecordingPage", false));

        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        UIMgr::S().uiCanvas = canvas->AddComponent<engine::Canvas>();
        // Reset also sends one setEnableSlideBack call, which is why that method is defined at the
        // top and why SlideBackFollowsTheRegistry counts one call more than the changes it makes.
        UIMgr::S().Reset();
        UIMgr::S().onExitAsk = [this] { ++exitAsks; };
        UIMgr::S().onPausePanelBack = [this] { ++pauseBacks; };

        // Shown and hidden go to one handler, so the messages list keeps their relative order.
        for (UIPageMessage message :
             {UIPageMessage::UIDialogDidShow, UIPageMessage::UIDialogDidHide}) {
            Vorn::EventSystem::S().Register(message, Vorn::OnEvent(this, &UIMgrTest::OnMessage));
        }
    }

    // Turns a message into "key:name", for example "2001:ResultDialog" for shown and
    // "2002:ResultDialog" for hidden. The single parameter must hold exactly a UIDialogName, as
    // any_cast throws on another type.
    void OnMessage(int key, const Vorn::EventParams& param) {
        ASSERT_EQ(param.size(), 1u);
        messages.push_back(std::to_string(key) + ":" +
                           UIDialogNameText(std::any_cast<UIDialogName>(param[0])));
    }

    // Links a name to a template: adds a record of the given group, gives it a fresh prefab key
    // and stores the parsed text in PrefabLibrary under that key. It works on any object that
    // belongs to the defines, including GameDefines itself.
    template <class Record, class Name>
    static void Add(engine::GameObject* records, Name name, const std::string& text) {
        auto* record = records->AddComponent<Record>();
        record->name = name;
        record->prefab = "T" + std::to_string(counter++);
        PrefabLibrary::S().Add(record->prefab, engine::Prefab::FromText(text, record->prefab));
    }

    static void AddDialog(engine::GameObject* records, UIDialogName name,
                          const std::string& dialogType, bool popup) {
        // The instance is named after the dialog, so template and registry use the same text.
        Add<UIDialogNameGroup>(records, name, Template(UIDialogNameText(name), dialogType, popup));
    }

    // For open popups only: a closed dialog or one without a canvas, such as TextDialog, would
    // dereference null.
    static int OrderOf(UIDialogName name) {
        return UIMgr::S()
            .GetOpenedUIDialogByName(name)
            ->GetComponent<engine::Canvas>()
            ->sortingOrder();
    }

    // Static so that keys T0, T1 and so on do not repeat between tests in the same process.
    static inline int counter = 0;
    native::ScriptedNative nexo{"com.nexo.velmo.NexoSystem"};
    int exitAsks = 0;
    int pauseBacks = 0;
    std::vector<std::string> messages;
};

TEST_F(UIMgrTest, PopupsAreNumberedInOpeningOrderAndStayDistinctAfterAClose) {
    const UIDialogName a = UIDialogName::ResultDialog;
    const UIDialogName b = UIDialogName::HomeDialog;
    const UIDialogName c = UIDialogName::StatisticsDialog;
    struct Case {
        UIDialogName closed;
        std::vector<std::pair<UIDialogName, int>> remaining;
    };
    // Orders start as a=1, b=2, c=3. Closing b moves c down to 2, so b gets 3 when it opens again;
    // without the renumbering, counting the open popups would give it the same order as c.
    for (const Case& test :
         {Case{c, {{a, 1}, {b, 2}}}, Case{b, {{a, 1}, {c, 2}}}, Case{a, {{b, 1}, {c, 2}}}}) {
        SCOPED_TRACE(UIDialogNameText(test.closed));
        for (UIDialogName name : {a, b, c}) {
            ASSERT_NE(UIMgr::S().OpenUIDialog(name), nullptr);
        }
        EXPECT_EQ(OrderOf(a), 1);
        EXPECT_EQ(OrderOf(b), 2);
        EXPECT_EQ(OrderOf(c), 3);
        UIMgr::S().CloseUIDialog(test.closed);
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(test.closed), nullptr);
        for (const auto& [name, order] : test.remaining) {
            EXPECT_EQ(OrderOf(name), order);
        }
        // The next popup goes on top.
        UIMgr::S().OpenUIDialog(test.closed);
        EXPECT_EQ(OrderOf(test.closed), 3);
        // Empties the registry so that the next case starts numbering at 1.
        for (UIDialogName name : {a, b, c}) {
            UIMgr::S().CloseUIDialog(name);
        }
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 0);
    }
}

TEST_F(UIMgrTest, NotificationsGoAbovePopupsWithoutCountingAsOne) {
    UIMgr::S().OpenUIDialog(UIDialogName::ResultDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::HomeDialog);
    engine::GameObject* notice =
        UIMgr::S().OpenUINotification(UINotificationName::AutoCompleteNotification);
    ASSERT_NE(notice, nullptr);
    // Two popups are open, so the notification takes 3. It is not counted, and the popup opened
    // next gets 3 as well.
    EXPECT_EQ(notice->GetComponent<engine::Canvas>()->sortingOrder(), 3);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 2);
    UIMgr::S().OpenUIDialog(UIDialogName::StatisticsDialog);
    EXPECT_EQ(OrderOf(UIDialogName::StatisticsDialog), 3);
    UIMgr::S().CloseUINotification(UINotificationName::AutoCompleteNotification);
    EXPECT_EQ(
        UIMgr::S().GetOpenedUINotificationByName(UINotificationName::AutoCompleteNotification),
        nullptr);
}

TEST_F(UIMgrTest, ShownAndHiddenAreAnnouncedOnceWithTheName) {
    int opens = 0;
    bool seenWhileOpening = false;
    auto onOpen = [&](engine::GameObject* instance) {
        ++opens;
        // The instance has to be in the registry before the callback runs, so that the callback
        // can already look it up by name.
        seenWhileOpening =
            UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ResultDialog) == instance;
    };
    engine::GameObject* first = UIMgr::S().OpenUIDialog(UIDialogName::ResultDialog, onOpen);
    EXPECT_TRUE(seenWhileOpening);
    // Opening again hands back the same instance: no message, no new sorting order.
    EXPECT_EQ(UIMgr::S().OpenUIDialog(UIDialogName::ResultDialog, onOpen), first);
    // The callback runs on each call, also when the dialog was open already; the message and the
    // order do not repeat.
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(OrderOf(UIDialogName::ResultDialog), 1);
    UIMgr::S().OpenUIDialog(UIDialogName::HomeDialog);
    EXPECT_EQ(OrderOf(UIDialogName::HomeDialog), 2);

    UIMgr::S().CloseUIDialog(UIDialogName::ResultDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::ResultDialog);  // not open: nothing
    // Four open and close calls that matter give three messages: the second open and the second
    // close of ResultDialog add nothing.
    EXPECT_EQ(messages, (std::vector<std::string>{"2001:ResultDialog", "2001:HomeDialog",
                                                  "2002:ResultDialog"}));
}

TEST_F(UIMgrTest, MissingTemplateOrCanvasOpensNothing) {
    int errors = 0;
    const int listener = engine::Log::Subscribe([&](const engine::LogEntry& entry) {
        errors += entry.type == engine::LogType::Error ? 1 : 0;
    });
    // None of these three names has a record, so each call logs one error.
    EXPECT_EQ(UIMgr::S().OpenUIDialog(UIDialogName::LanguagesDialog), nullptr);
    EXPECT_EQ(UIMgr::S().OpenUINotification(UINotificationName::GameOverNotification), nullptr);
    EXPECT_EQ(UIMgr::S().OpenGlobalControl(UIGlobalControlName::ADBreak), nullptr);
    EXPECT_EQ(errors, 3);
    // The listener refers to a local counter and must be removed before that goes out of scope.
    // The canvas case below is therefore judged by its result alone.
    engine::Log::Unsubscribe(listener);

    // ResultDialog does have a template, so the canvas is the one thing lacking here.
    UIMgr::S().uiCanvas = nullptr;
    EXPECT_EQ(UIMgr::S().OpenUIDialog(UIDialogName::ResultDialog), nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 0);
}

TEST_F(UIMgrTest, BackKeyGoesToTheTopMostDialog) {
    UIMgr::S().OpenUIDialog(UIDialogName::ResultDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::HomeDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::StatisticsDialog);
    // Removes the lowest popup, so the remaining two are renumbered before the key is pressed.
    UIMgr::S().CloseUIDialog(UIDialogName::ResultDialog);
    // HomeDialog (order 1) and StatisticsDialog (order 2): the one on top takes the key.
    int homeBefore = CountingDialog::backPresses;
    UIMgr::S().OnBackKeyReleased();
    // The total is shared by the open dialogs, so a rise of exactly one means that a single dialog
    // got the key.
    EXPECT_EQ(CountingDialog::backPresses, homeBefore + 1);
    EXPECT_EQ(exitAsks, 0);
    // The quit question comes up only after both dialogs are gone.
    UIMgr::S().CloseUIDialog(UIDialogName::StatisticsDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::HomeDialog);
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(exitAsks, 1);
}

TEST_F(UIMgrTest, BackKeyReachesAnOpenNotificationInsteadOfAskingToQuit) {
    std::vector<bool> gestures;
    // Replaces the answer defined in SetUp after its reset, so the list holds just the changes
    // made here: true on opening and false on closing.
    nexo.Define("setEnableSlideBack", [&gestures](bool on) { gestures.push_back(on); });
    ASSERT_NE(UIMgr::S().OpenUINotification(UINotificationName::DailyGoalNotification), nullptr);
    UIMgr::S().OnBackKeyReleased();
    // The notification's template has a CountingDialog, which lets it take the key like a dialog.
    EXPECT_EQ(CountingDialog::backPresses, 1);
    EXPECT_EQ(exitAsks, 0);
    UIMgr::S().CloseUINotification(UINotificationName::DailyGoalNotification);
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(CountingDialog::backPresses, 1);
    EXPECT_EQ(exitAsks, 1);
    EXPECT_EQ(gestures, (std::vector<bool>{true, false})) << "the back swipe follows the registry";
}

TEST_F(UIMgrTest, BackKeyChain) {
    // A dialog without a canvas never takes the key: the quit question opens.
    UIMgr::S().OpenUIDialog(UIDialogName::TextDialog);
    // This call alone does not raise the quit question, as exitAsks is still 0 below.
    EXPECT_TRUE(UIMgr::S().CloseLastOpenDialog());
    UIMgr::S().CloseUIDialog(UIDialogName::TextDialog);

    // Each block from here sets one obstacle, presses the key and lifts the obstacle again. A
    // state left behind would make the following checks pass for the wrong reason, and the last
    // press fail.
    UIMgr::S().enableExitBack = false;
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(exitAsks, 0);
    UIMgr::S().enableExitBack = true;

    // The same switch must be lifted with false, as must DisplayEffect below; either one keeps the
    // key from reaching the quit question.
    UIMgr::S().BlockControl(true);
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(exitAsks, 0);
    UIMgr::S().BlockControl(false);

    UIMgr::S().DisplayEffect(true);
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(exitAsks, 0);
    UIMgr::S().DisplayEffect(false);

    // The open pause panel takes the key for itself: its own callback runs in place of the quit
    // question.
    UIMgr::S().OpenGlobalControl(UIGlobalControlName::PausePanel);
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(pauseBacks, 1);
    EXPECT_EQ(exitAsks, 0);
    UIMgr::S().CloseGlobalControl(UIGlobalControlName::PausePanel);

    // With every obstacle lifted, the key gets through to the end of the chain.
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(exitAsks, 1);
}

TEST_F(UIMgrTest, BaseBackPressSwallowsTheKey) {
    engine::GameObject* dialog = UIMgr::S().OpenUIDialog(UIDialogName::ResultDialog);
    // Shows that the type name in the template's JSON resolved to the registered class.
    ASSERT_NE(dialog->GetComponent<CountingDialog>(), nullptr);
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(CountingDialog::backPresses, 1);
    EXPECT_EQ(exitAsks, 0);
}

TEST_F(UIMgrTest, SlideBackFollowsTheRegistry) {
    EXPECT_FALSE(UIMgr::S().enableSlideBack);
    // It counts as an opened dialog but cannot answer a back press, so the gesture stays off.
    UIMgr::S().OpenUIDialog(UIDialogName::LoadingIndicator);  // no dialog component
    EXPECT_FALSE(UIMgr::S().enableSlideBack);
    UIMgr::S().OpenUIDialog(UIDialogName::ResultDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::HomeDialog);
    EXPECT_TRUE(UIMgr::S().enableSlideBack);
    // HomeDialog can still take the key, so the gesture goes off only with the second close.
    UIMgr::S().CloseUIDialog(UIDialogName::ResultDialog);
    EXPECT_TRUE(UIMgr::S().enableSlideBack);
    UIMgr::S().CloseUIDialog(UIDialogName::HomeDialog);
    EXPECT_FALSE(UIMgr::S().enableSlideBack);
    // The switch is told only when the state changes (plus once by the reset in SetUp).
    const auto calls = nexo.CallsOf("setEnableSlideBack");
    // Reset in SetUp, on with ResultDialog, off with the last close. Opening HomeDialog while the
    // gesture is already on adds no call.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].arguments, (std::vector<engine::NativeValue>{true}));
    EXPECT_EQ(calls[2].arguments, (std::vector<engine::NativeValue>{false}));
}

TEST_F(UIMgrTest, GlobalControlsAreCountedAndKept) {
    const auto name = UIGlobalControlName::ControlBlock;
    EXPECT_EQ(UIMgr::S().GetOpenedGlobalControl(name), nullptr);
    UIMgr::S().CloseGlobalControl(name);  // never opened: nothing
    engine::GameObject* control = UIMgr::S().OpenGlobalControl(name);
    ASSERT_NE(control, nullptr);
    // A second open returns the same instance and raises the count, so two closes are needed to
    // hide it.
    EXPECT_EQ(UIMgr::S().OpenGlobalControl(name), control);
    EXPECT_EQ(UIMgr::S().GetGlobalControlOpeningCount(name), 2);

    engine::GameObject* container = engine::GameObject::Find(UIMgr::kGlobalContainerName);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(control->parent(), container);
    EXPECT_EQ(container->GetComponent<engine::Canvas>()->sortingLayerName(), "SystemLayer");
    // The container's scaler turns with the screen.
    auto* turning = container->GetComponent<OrientatableCanvas>();
    ASSERT_NE(turning, nullptr);
    // The flag is true for portrait: false swaps the reference to 1920x1080 and true turns it
    // back.
    turning->OnOrientationChangeCallback(false);
    EXPECT_EQ(container->GetComponent<engine::CanvasScaler>()->referenceResolution(),
              (engine::Vector2{1920, 1080}));
    turning->OnOrientationChangeCallback(true);
    EXPECT_EQ(container->GetComponent<engine::CanvasScaler>()->referenceResolution(),
              (engine::Vector2{1080, 1920}));

    // The count goes 2, 1, 0, and the control is hidden when it reaches 0. The further close below
    // leaves it at 0, so the next open still shows the control.
    UIMgr::S().CloseGlobalControl(name);
    EXPECT_TRUE(control->activeSelf());
    UIMgr::S().CloseGlobalControl(name);
    EXPECT_FALSE(control->activeSelf());
    UIMgr::S().CloseGlobalControl(name);
    EXPECT_EQ(UIMgr::S().GetGlobalControlOpeningCount(name), 0);
    // Closing hides the control without destroying it, so a later open gets this instance back.
    EXPECT_EQ(UIMgr::S().GetOpenedGlobalControl(name), control);

    UIMgr::S().OpenGlobalControl(name);
    // Reset clears an outstanding count and hides the control, yet keeps the instance for reuse.
    UIMgr::S().Reset();
    EXPECT_FALSE(control->activeSelf());
    EXPECT_EQ(UIMgr::S().GetGlobalControlOpeningCount(name), 0);
    EXPECT_EQ(UIMgr::S().OpenGlobalControl(name), control);
}

TEST_F(UIMgrTest, ADialogTemplateNamesItsDisappearAnimation) {
    // Puts the given text between the braces of "fields", so an empty string leaves BaseDialog
    // with its defaults.
    const auto read = [](const std::string& fields) {
        const auto prefab = engine::Prefab::FromText(
            R"({"name": "D", "components": [{"type": "Animator"},
                {"type": "BaseDialog", "fields": {)" +
                fields + "}}]}",
            "D.json");
        EXPECT_NE(prefab, nullptr);
        return prefab->Instantiate();
    };
    const BaseDialog* plain = read("")->GetComponent<BaseDialog>();
    EXPECT_EQ(plain->m_dialogDisappearAniKey, "Disappear");
    EXPECT_EQ(plain->m_dialogAni.get(), nullptr);
    // The reference names the object itself, and the field ends up holding that object's Animator
    // component, not the object.
    engine::GameObject* animated =
        read(R"("m_dialogAni": {"ref": "D"}, "m_dialogDisappearAniKey": "Close")");
    const BaseDialog* dialog = animated->GetComponent<BaseDialog>();
    EXPECT_EQ(dialog->m_dialogDisappearAniKey, "Close");
    EXPECT_EQ(dialog->m_dialogAni.get(), animated->GetComponent<engine::Animator>());
}

TEST_F(UIMgrTest, PagesRunTheirHooksInOrder) {
    bool popped = false;
    // No page has been pushed yet, and the callback still has to run, or a caller waiting for it
    // would hang.
    UIMgr::S().PopUIPage(true, [&] { popped = true; });
    EXPECT_TRUE(popped);
    bool pushed = false;
    // HomePage has no record, so the push fails and its callback is not run.
    UIMgr::S().PushUIPage(UIPageName::HomePage, false, [&] { pushed = true; });
    EXPECT_FALSE(pushed);

    UIMgr::S().PushUIPage(UIPageName::GamePage, true, [&] { pushed = true; });
    EXPECT_TRUE(pushed);
    int finished = 0;
    UIMgr::S().ReplaceUIPage(UIPageName::GamePage, false, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    // The animated push gives willAppear and didAppear. The replacement without animation skips
    // both "will" hooks: the old page's didDisappear comes before the new page's didAppear.
    EXPECT_EQ(RecordingPage::calls,
              (std::vector<std::string>{"willAppear", "didAppear", "didDisappear", "didAppear"}));
}

TEST_F(UIMgrTest, AddCoinsOnlyAsksTheCoinBar) {
    std::vector<std::any> received;
    // The unary plus below turns the lambda into a plain function pointer, which cannot capture
    // anything, so the local list is reached through this static.
    static std::function<void(int, const Vorn::EventParams&)> forward;
    forward = [&](int, const Vorn::EventParams& param) { received = param; };
    Vorn::EventSystem::S().Register(
        UICommonMessage::RefreshCoins,
        Vorn::OnEvent(+[](int key, const Vorn::EventParams& param) { forward(key, param); }));
    UIMgr::S().AddCoins(-40, {1, 2, 3}, {}, true);
    // The four arguments of AddCoins arrive as four message parameters in the same order, a
    // negative amount included.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(std::any_cast<int>(received[0]), -40);
    EXPECT_TRUE(std::any_cast<bool>(received[3]));
}

TEST_F(UIMgrTest, FrameworkAlertsReachTheUIManager) {
    int errors = 0;
    const int listener = engine::Log::Subscribe([&](const engine::LogEntry& entry) {
        errors += entry.type == engine::LogType::Error ? 1 : 0;
    });
    // No alert template yet: logged, nothing opens.
    CommonUIMgr::S().ShowAlert("Notice", "No video", "", {}, false);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 0);
    engine::Log::Unsubscribe(listener);

    // Added while UIMgr is already in use: names are looked up on opening, so the new record works
    // without a reset.
    AddDialog(engine::GameObject::Find("GameDefines"), UIDialogName::CommonAlert, "BaseDialog",
              true);
    CommonUIMgr::S().ShowAlert("Notice", "No video", "", {}, false);
    EXPECT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert), nullptr);
    // The failed first alert sent no message, so there is just the one from the second.
    EXPECT_EQ(messages, std::vector<std::string>{"2001:CommonAlert"});
}

TEST_F(UIMgrTest, AdvertBreakBlocksTheBackKeyWhileItShows) {
    Add<UIGlobalControlNameGroup>(engine::GameObject::Find("GameDefines"),
                                  UIGlobalControlName::ADBreak,
                                  Template("Break", "ADBreak", false));
    UIMgr::S().OpenUIDialog(UIDialogName::ResultDialog);
    const int before = CountingDialog::backPresses;

    // Two shows need two hides, as with other global controls. After the first hide the overlay
    // stays and the key is still blocked.
    CommonUIMgr::S().ShowADBreak(true, 0.8f, {});
    CommonUIMgr::S().ShowADBreak(true, 0.8f, {});
    engine::GameObject* overlay = UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::ADBreak);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeSelf());
    UIMgr::S().OnBackKeyReleased();
    CommonUIMgr::S().ShowADBreak(false, 0, {});
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(CountingDialog::backPresses, before);
    EXPECT_TRUE(overlay->activeSelf());

    CommonUIMgr::S().ShowADBreak(false, 0, {});
    EXPECT_FALSE(overlay->activeSelf());
    // The key works again and goes to ResultDialog, which stayed open under the overlay, not to
    // the quit question.
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(CountingDialog::backPresses, before + 1);
    EXPECT_EQ(exitAsks, 0);
}

TEST_F(UIMgrTest, AdvertBreakWithoutATemplateLeavesTheBackKeyAlone) {
    // No ADBreak record exists in this test. If the key were blocked before the overlay is known
    // to exist, nothing visible would explain why it does not respond.
    CommonUIMgr::S().ShowADBreak(true, 0.8f, {});
    EXPECT_TRUE(UIMgr::S().enableExitBack);
    UIMgr::S().OnBackKeyReleased();
    EXPECT_EQ(exitAsks, 1);
}

}  // namespace
