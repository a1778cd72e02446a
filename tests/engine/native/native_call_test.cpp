/*
 * Checks calls by name into registered native classes. MakeEcho defines a class whose methods
 * cover the argument and result types in use, a registration object puts it into the registry, and
 * a handle looks it up by name and calls its methods with typed arguments. Wrong names, arities or
 * types, and exceptions thrown inside a method, come back to the caller as NativeError with a
 * kind. The last tests deal with lifetime: how long a registration lasts and what a handle keeps
 * alive.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/native/native_registry.h"

namespace engine {
namespace {

constexpr const char* kClass = "com.example.Echo";

std::shared_ptr<NativeClass> MakeEcho() {
    auto echo = std::make_shared<NativeClass>(kClass);
    echo->Define("flip", [](bool value) { return !value; });
    echo->Define("twice", [](std::int32_t value) { return value * 2; });
    echo->Define("twiceLong", [](std::int64_t value) { return value * 2; });
    echo->Define("half", [](float value) { return value / 2; });
    // An absent text is handed back as absent, which lets the tests follow a null through the call
    // in both directions.
    echo->Define("upper", [](NativeText text) -> NativeText {
        if (!text) {
            return std::nullopt;
        }
        for (char& c : *text) {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF, and char may be signed.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return text;
    });
    // Three methods share this name and differ in their number of arguments; each result shows
    // which one ran.
    echo->Define("count", []() { return std::int32_t{0}; });
    echo->Define("count", [](std::int32_t a) { return a; });
    echo->Define("count", [](std::int32_t a, std::int32_t b) { return a + b; });
    // Takes five different types at once, so a mixed-up argument would show in the text. The float
    // is printed by std::to_string with six decimals, hence 0.500000 for 0.5.
    echo->Define("join", [](std::string a, bool b, std::int32_t c, std::int64_t d, float e) {
        return a + "|" + (b ? "true" : "false") + "|" + std::to_string(c) + "|" +
               std::to_string(d) + "|" + std::to_string(e);
    });
    echo->Define("fail", []() { throw std::runtime_error("broken pipe"); });
    return echo;
}

class NativeCallTest : public ::testing::Test {
protected:
    // Has to precede echo_, because constructing a handle for a class that is not registered
    // throws.
    NativeClassRegistration registration_{MakeEcho()};
    NativeClassHandle echo_{kClass};
};

TEST_F(NativeCallTest, PassesTypedArgumentsAndReadsTypedResults) {
    EXPECT_FALSE(echo_.CallStatic<bool>("flip", true));
    EXPECT_EQ(echo_.CallStatic<std::int32_t>("twice", 21), 42);
    // Two to the 40th does not fit 32 bits, so a call that cut the argument or the result down
    // would not return two to the 41st.
    EXPECT_EQ(echo_.CallStatic<std::int64_t>("twiceLong", std::int64_t{1} << 40),
              std::int64_t{1} << 41);
    EXPECT_FLOAT_EQ(echo_.CallStatic<float>("half", 3.0f), 1.5f);
    EXPECT_EQ(echo_.CallStatic<NativeText>("upper", "abc"), NativeText("ABC"));
    EXPECT_EQ(echo_.CallStatic<NativeText>("upper", nullptr), std::nullopt);
    // The same absent result reads as an empty string when the caller asks for a plain
    // std::string, which cannot express absence.
    EXPECT_EQ(echo_.CallStatic<std::string>("upper", nullptr), "");
    EXPECT_EQ(
        echo_.CallStatic<std::string>("join", std::string("x"), false, 7, std::int64_t{-8}, 0.5f),
        "x|false|7|-8|0.500000");
}

TEST_F(NativeCallTest, PicksTheOverloadByArity) {
    EXPECT_EQ(echo_.CallStatic<std::int32_t>("count"), 0);
    EXPECT_EQ(echo_.CallStatic<std::int32_t>("count", 5), 5);
    EXPECT_EQ(echo_.CallStatic<std::int32_t>("count", 5, 6), 11);
}

TEST_F(NativeCallTest, MissingClassOrMethodReachesTheCaller) {
    // Runs the call and returns the kind of the NativeError it throws. If nothing is thrown it
    // records a failure and returns a kind that no comparison in this test expects.
    const auto kindOf = [](auto&& call) {
        try {
            call();
        } catch (const NativeError& error) {
            return error.Kind();
        }
        ADD_FAILURE() << "no NativeError";
        return NativeErrorKind::NativeException;
    };
    EXPECT_EQ(kindOf([] { NativeClassHandle("com.example.Missing"); }),
              NativeErrorKind::NoSuchClass);
    // Types must match exactly, with no conversion: the int 1 is not taken for a bool, and the
    // result type asked for is part of the match. A mismatch is reported the same way as an
    // unknown name.
    const struct {
        const char* name;
        std::function<void()> call;
    } wrongCalls[] = {
        {"unknown name", [&] { echo_.CallStatic("nothing"); }},
        {"too many arguments", [&] { echo_.CallStatic<std::int32_t>("count", 1, 2, 3); }},
        {"argument of another type", [&] { echo_.CallStatic<bool>("flip", 1); }},
        {"result of another type", [&] { echo_.CallStatic<std::int32_t>("flip", true); }},
        {"text for a number", [&] { echo_.CallStatic<std::int32_t>("twice", "2"); }},
    };
    for (const auto& wrong : wrongCalls) {
        EXPECT_EQ(kindOf(wrong.call), NativeErrorKind::NoSuchMethod) << wrong.name;
    }
}

TEST_F(NativeCallTest, NativeExceptionReachesTheCallerWithItsMessage) {
    try {
        echo_.CallStatic("fail");
        FAIL() << "no exception";
    } catch (const NativeError& error) {
        EXPECT_EQ(error.Kind(), NativeErrorKind::NativeException);
        // The message carries the text of the original exception as well as the class and method
        // that threw it.
        EXPECT_NE(std::string(error.what()).find("broken pipe"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("com.example.Echo.fail"), std::string::npos);
    }
}

TEST(NativeRegistryTest, RegistrationEndsWithItsOwnerAndSparesAReplacement) {
    {
        NativeClassRegistration first(std::make_shared<NativeClass>("com.example.Once"));
        EXPECT_NE(NativeRegistry::Find("com.example.Once"), nullptr);
    }
    EXPECT_EQ(NativeRegistry::Find("com.example.Once"), nullptr);

    auto replacement = std::make_shared<NativeClass>("com.example.Twice");
    {
        NativeClassRegistration first(std::make_shared<NativeClass>("com.example.Twice"));
        // Registering under a name already in use replaces the entry. When first then goes out of
        // scope it must remove its own class only; removal by name alone would take the
        // replacement out.
        NativeRegistry::Register(replacement);
    }
    EXPECT_EQ(NativeRegistry::Find("com.example.Twice"), replacement);
    // The replacement was registered without an owning object, so it has to be taken out of the
    // shared registry by hand.
    NativeRegistry::Unregister(*replacement);
}

TEST(NativeRegistryTest, OpenHandleOutlivesUnregistration) {
    auto nativeClass = std::make_shared<NativeClass>("com.example.Gone");
    nativeClass->Define("answer", [] { return std::int32_t{42}; });
    // The pointer is moved in, so the test keeps no reference of its own. After the reset, the
    // handle is what keeps the class alive for the call.
    std::optional<NativeClassRegistration> registration(std::move(nativeClass));
    const NativeClassHandle handle("com.example.Gone");
    registration.reset();
    EXPECT_EQ(handle.CallStatic<std::int32_t>("answer"), 42);
}

}  // namespace
}  // namespace engine
